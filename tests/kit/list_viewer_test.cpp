// List viewer and list boxes: cells at given bounds, navigation with the
// scroll bar following, texts asked for only for visible rows, selection.
#include <string>
#include <vector>

#include "kit/dialog.h"
#include "kit/keys.h"
#include "kit/list_viewer.h"
#include "kit/scroll_bar.h"
#include "kit_fixture.h"

using namespace kit;
using kittest::KitTest;

namespace {

// A list of n numbered items that counts how often it is asked for a text.
class CountingList : public TListBox {
 public:
  // NewList sets the item count at construction, so the list has its range before it is inserted;
  // texts come only from GetText.
  CountingList(const TRect& r, int cols, TScrollBar* bar, int n) : TListBox(r, cols, bar) {
    NewList(n);
  }
  // Every request is recorded: calls counts them, asked keeps the item indices in order, and
  // lastMaxLen keeps the width of the latest one. Tests clear calls and asked after make() so the
  // first draw does not count.
  std::string GetText(int item, int maxLen) override {
    ++calls;
    asked.push_back(item);
    lastMaxLen = maxLen;
    return "item " + std::to_string(item);
  }
  int calls = 0;
  int lastMaxLen = 0;
  std::vector<int> asked;
};

// Records the list-item-selected broadcasts its dialog hears.
class ListDialog : public TDialog {
 public:
  using TDialog::TDialog;
  // The infoPtr is noted before TDialog handles the event, so a selection is recorded even if the
  // dialog's handling clears the event.
  void HandleEvent(TEvent& e) override {
    if (e.what == evBroadcast && e.message.command == cmListItemSelected)
      selections.push_back(e.message.infoPtr);
    TDialog::HandleEvent(e);
  }
  std::vector<void*> selections;
};

class ListTest : public KitTest {
 protected:
  // Dialog at desktop (0,0)-(40,12): list (1,1)-(30,11), bar (30,1)-(31,11).
  CountingList& make(int n, int cols = 1) {
    // The bar is inserted first and handed to the list at construction, which is how the list sets
    // the bar's range (100 items give maxVal 99). The final run() lets the first draw happen
    // before a test reads the screen.
    start();
    dialog = new ListDialog(TRect(0, 0, 40, 12), "L");
    bar = new TScrollBar(TRect(30, 1, 31, 11));
    dialog->Insert(bar);
    list = new CountingList(TRect(1, 1, 30, 11), cols, bar, n);
    dialog->Insert(list);
    deskTop->Insert(dialog);
    dialog->SelectNext(false);
    run();
    return *list;
  }
  // Screen row of list row i (desktop starts at screen row 1, dialog row 1).
  std::string listRow(int i) const { return row(2 + i, 1, 30); }
  // Maps a palette entry through the application palette, as the list does when it draws.
  std::uint8_t color(int entry) const { return app->AppColor(static_cast<std::uint8_t>(entry)); }

  ListDialog* dialog = nullptr;
  TScrollBar* bar = nullptr;
  CountingList* list = nullptr;
};

std::string padded(const std::string& s, int w) {
  // One leading blank, then s, then blanks up to width w; "item 0" with w 29 gives 1 + 6 + 22 = 29
  // columns. s must fit in w - 1 columns.
  return " " + s + std::string(static_cast<std::size_t>(w - 1) - s.size(), ' ');
}

}  // namespace

TEST_F(ListTest, DrawsItemsWithFocusedRowInFocusColour) {
  make(100);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(listRow(i), padded("item " + std::to_string(i), 29)) << i;
  // Gray dialog: list entries 26..29 are dialog entries 57..60.
  EXPECT_EQ(attr(1, 2), color(58));  // focused item 0
  EXPECT_EQ(attr(29, 2), color(58));
  EXPECT_EQ(attr(1, 3), color(57));  // normal, active
  EXPECT_EQ(color(58), 0x2F);
  EXPECT_EQ(color(57), 0x30);
  EXPECT_EQ(bar->maxVal, 99);
  EXPECT_EQ(bar->value, 0);
}

TEST_F(ListTest, EmptyListSaysSo) {
  make(0);
  EXPECT_EQ(listRow(0), padded("<empty>", 29));
  EXPECT_EQ(listRow(1), std::string(29, ' '));
}

TEST_F(ListTest, KeysMoveFocusAndScrollBarFollows) {
  struct Case {
    std::vector<std::uint16_t> keys;
    int focused, top;
  };
  // Each case starts at item 0 with ten visible rows. PgDn moves the focus ten items to 10 and
  // scrolls one row (top 1) so it stays visible. End goes to the last visible row, 9, without
  // scrolling. Ctrl+PgDn goes to item 99 with top 90.
  const Case cases[] = {
      {{kbDown}, 1, 0},
      {{kbDown, kbUp, kbUp}, 0, 0},
      {{kbPgDn}, 10, 1},
      {{kbPgDn, kbPgDn, kbPgUp}, 10, 10},
      {{kbEnd}, 9, 0},
      {{kbPgDn, kbHome}, 1, 1},
      {{kbCtrlPgDn}, 99, 90},
      {{kbCtrlPgDn, kbDown, kbPgDn}, 99, 90},
      {{kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
      {{kbCtrlX, kbCtrlX, kbCtrlE}, 1, 0},  // WordStar arrows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    make(100);
    for (auto k : c.keys) backend.pushKey(k);
    run();
    EXPECT_EQ(list->focused, c.focused);
    EXPECT_EQ(list->topItem, c.top);
    EXPECT_EQ(bar->value, c.focused);
    EXPECT_EQ(listRow(0), padded("item " + std::to_string(c.top), 29));
    // Destroying the application lets the next make() build a fresh one for the next case.
    app.reset();
  }
}

TEST_F(ListTest, ScrollBarMovesTheFocus) {
  make(100);
  bar->SetValue(50);
  run();
  EXPECT_EQ(list->focused, 50);
  EXPECT_EQ(listRow(9), padded("item 50", 29));
}

TEST_F(ListTest, OnlyVisibleRowsAreAskedFor) {
  auto& l = make(100000);
  l.calls = 0;
  l.asked.clear();
  // Ctrl+PgDn on 100000 items puts topItem at 99990, so only items 99990 to 99999 should be asked
  // for.
  backend.pushKey(kbCtrlPgDn);
  run();
  ASSERT_FALSE(l.asked.empty());
  for (int item : l.asked) EXPECT_GE(item, 99990);
  EXPECT_EQ(l.calls, 10);       // one redraw of the ten rows
  EXPECT_EQ(l.lastMaxLen, 28);  // the row less the blank in front
  EXPECT_EQ(listRow(9), padded("item 99999", 29));
  l.calls = 0;
  list->DrawView();
  EXPECT_EQ(l.calls, 10);
}

TEST_F(ListTest, LongTextsAreCutToTheColumn) {
  class Wide : public TListBox {
   public:
    using TListBox::TListBox;
    // Returns far more text than any row holds, so only the cutting decides what is drawn: a
    // 10-column list shows nine characters after its leading blank.
    std::string GetText(int, int) override { return std::string(200, 'x'); }
  };
  start();
  auto* d = new TDialog(TRect(0, 0, 20, 5), "W");
  auto* l = new Wide(TRect(1, 1, 11, 3), 1, nullptr);
  d->Insert(l);
  l->NewList(2);
  deskTop->Insert(d);
  run();
  EXPECT_EQ(row(2, 1, 12), " " + std::string(9, 'x') + " ");
}

TEST_F(ListTest, SpaceAndDoubleClickSelectClickFocuses) {
  make(100);
  backend.pushKey(kbDown);
  backend.pushText(" ");
  run();
  ASSERT_EQ(dialog->selections.size(), 1u);
  EXPECT_EQ(dialog->selections[0], list);
  // A single click only moves the focus; the double click further down both focuses and broadcasts
  // a selection.
  backend.pushClick({5, 2 + 4});
  run();
  EXPECT_EQ(list->focused, 4);
  EXPECT_EQ(dialog->selections.size(), 1u);
  backend.push(TEvent::mouseEvent(evMouseDown, {5, 2 + 6}, mbLeftButton, meDoubleClick));
  backend.push(TEvent::mouseEvent(evMouseUp, {5, 2 + 6}, 0));
  run();
  EXPECT_EQ(list->focused, 6);
  EXPECT_EQ(dialog->selections.size(), 2u);
  // A click below the last item of a short list keeps the last one.
  app.reset();
  make(3);
  backend.pushClick({5, 2 + 8});
  run();
  EXPECT_EQ(list->focused, 2);
}

TEST_F(ListTest, WheelMovesByThree) {
  make(100);
  // Each wheel step moves the focus by three items, so two steps down and one up end on 3 - 3 + 6
  // = 3.
  backend.push(TEvent::mouseEvent(evMouseWheel, {5, 4}, 0, meWheelDown));
  backend.push(TEvent::mouseEvent(evMouseWheel, {5, 4}, 0, meWheelDown));
  backend.push(TEvent::mouseEvent(evMouseWheel, {5, 4}, 0, meWheelUp));
  run();
  EXPECT_EQ(list->focused, 3);
}

TEST_F(ListTest, ColumnsFillTopToBottomWithDividers) {
  make(25, 2);
  // Two columns of 15 cells each (29 / 2 + 1), the divider in the last one.
  EXPECT_EQ(listRow(0), " item 0       \xB3 item 10      ");
  EXPECT_EQ(static_cast<unsigned char>(listRow(0)[14]), 0xB3);
  EXPECT_EQ(attr(1 + 14, 2), color(60));
  // Right moves by a column's ten rows, 0 to 10 to 20. Item 20 would be in a third column, so the
  // view scrolls by ten and topItem becomes 10.
  backend.pushKey(kbRight);
  backend.pushKey(kbRight);
  run();
  EXPECT_EQ(list->focused, 20);
  EXPECT_EQ(list->topItem, 10);
  EXPECT_EQ(listRow(0), " item 10      \xB3 item 20      ");
  backend.pushKey(kbLeft);
  run();
  EXPECT_EQ(list->focused, 10);
  // One arrow step on the bar is one column of items, and a page is both columns.
  EXPECT_EQ(bar->arStep, 10);
  EXPECT_EQ(bar->pgStep, 20);
}

TEST_F(ListTest, StringListBoxTransfersListAndSelection) {
  start();
  auto* d = new TDialog(TRect(0, 0, 30, 8), "S");
  auto* l = new TStringListBox(TRect(1, 1, 20, 6), 1, nullptr);
  d->Insert(l);
  deskTop->Insert(d);
  const std::vector<std::string> items{"alpha", "beta", "gamma"};
  // The record sets the items and focuses item 2, drawn on screen row 4 (desktop row 1, dialog row
  // 1, list row 2).
  TStringListRec in{&items, 2};
  d->SetData(&in);
  run();
  EXPECT_EQ(l->focused, 2);
  EXPECT_EQ(row(4, 1, 8), " gamma ");
  TStringListRec out{&items, 0};
  backend.pushKey(kbUp);
  run();
  d->GetData(&out);
  EXPECT_EQ(out.selection, 1);
  EXPECT_EQ(out.items, &items);

  // Seven items with a selection of 9, which lies past the last index.
  TListBoxRec counts{7, 9};
  auto* plain = new TListBox(TRect(1, 1, 20, 6), 1, nullptr);
  d->Insert(plain);
  plain->SetData(&counts);
  EXPECT_EQ(plain->range, 7);
  EXPECT_EQ(plain->focused, 6);  // clamped to the last item
}
