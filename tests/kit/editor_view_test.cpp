// The editor view as the user meets it: typing, keys, selection with Shift
// and the mouse, the clipboard, undo through cmUndo, the full-buffer box,
// the indicator, and the drawing hooks a derived view colours lines with.
#include "kit_fixture.h"

#include <string>
#include <vector>

#include "kit/desktop.h"
#include "kit/edit_window.h"
#include "kit/editor.h"
#include "kit/indicator.h"
#include "kit/keys.h"
#include "kit/scroll_bar.h"

using namespace kit;
using kittest::KitTest;

namespace {

class EditorTest : public KitTest {
 protected:
  // The static clipboard pointer is cleared before the window it points to is deleted, so it does
  // not carry a freed window into the next test.
  void TearDown() override {
    TEditor::clipboard = nullptr;
    delete clip;
    KitTest::TearDown();
  }

  // An edit window filling the desktop (rows 1-23 of the screen): text rows
  // are screen rows 2-22, text columns screen columns 1-78.
  TEditWindow* open(std::string_view text = {}, std::size_t bufSize = 4096) {
    start();
    // Each test gets its own clipboard window, which the cut, copy and paste keys use.
    clip = TEditWindow::MakeClipboard(deskTop->getExtent(), 4096);
    auto* w = new TEditWindow(deskTop->getExtent(), "Test", 1, bufSize);
    deskTop->Insert(w);
    ed = w->editor;
    // Starting text goes in unselected and without undo. The cursor then moves to the start and
    // modified is cleared, so tests see only their own changes.
    if (!text.empty()) {
      ed->InsertBuffer(text, false, false);
      ed->SetCurPtr(0, false);
      ed->SetModified(false);
    }
    run();
    return w;
  }
  // Text row n of the editor on screen.
  std::string textRow(int n, int width = 20) const { return row(2 + n, 1, 1 + width); }
  // Every code in one call carries the same shift state, such as kbShift for selecting.
  void keys(std::initializer_list<std::uint16_t> codes, std::uint16_t shift = 0) {
    for (auto c : codes) backend.pushKey(c, shift);
  }

  TEditWindow* clip = nullptr;
  TEditor* ed = nullptr;
};

}  // namespace

TEST_F(EditorTest, TypingShowsTheTextAndMovesTheIndicator) {
  TEditWindow* w = open();
  backend.pushText("Hello");
  // Enter in an empty text has no line end to follow, so it inserts CR LF, as ed->Text() shows.
  keys({kbEnter});
  backend.pushText("world");
  run();
  EXPECT_EQ(textRow(0), "Hello               ");
  EXPECT_EQ(textRow(1), "world               ");
  EXPECT_EQ(ed->Text(), "Hello\r\nworld");
  EXPECT_EQ(w->indicator->Text(), " 2:6 ");
  // The indicator sits on the bottom frame line with the colon in its ninth
  // cell and the modified mark in its first.
  EXPECT_EQ(row(23, 2, 16), std::string("\x0F") + "\xCD\xCD\xCD\xCD\xCD 2:6 \xCD\xCD\xCD");
  EXPECT_TRUE(ed->Modified());
  // The screen cursor is at column 1 + 5 and row 2 + 1: just after "world" on the second text row.
  EXPECT_EQ(backend.shown().cursor, (TPoint{6, 3}));
}

TEST_F(EditorTest, LineEndsTabsAndControlCharactersOnScreen) {
  open(
      "a\tb\rc\r\nd\ne\x01"
      "f\r");
  EXPECT_EQ(textRow(0, 12), "a       b   ");
  EXPECT_EQ(textRow(1, 4), "c   ");
  // The lone LF does not end the line, so "d", LF, "e", Ctrl+A and "f" all share the third row.
  EXPECT_EQ(textRow(2, 6),
            "d\x0A"
            "e\x01"
            "f ");  // a lone LF and Ctrl+A are glyphs
  EXPECT_EQ(textRow(3, 4), "    ");
  // limit.y counts lines: three CRs plus the empty line after the last one.
  EXPECT_EQ(ed->limit.y, 4);
}

TEST_F(EditorTest, MovementKeys) {
  open("one two three\rfour\r\tfive\rsix");
  struct Case {
    std::uint16_t key;
    const char* indicator;
  };
  // The cases run in order on one editor, each starting where the previous one left the cursor.
  // Ctrl+PgDn and Ctrl+End both reach the end of "six" at 4:4.
  const Case cases[] = {
      {kbCtrlRight, " 1:5 "}, {kbCtrlRight, " 1:9 "}, {kbEnd, " 1:14 "},
      {kbDown, " 2:5 "},   // "four" is shorter
      {kbDown, " 3:13 "},  // the goal column reaches past "\tfive" (12 wide)
      {kbHome, " 3:1 "},      {kbCtrlLeft, " 2:1 "},  {kbCtrlPgDn, " 4:4 "},
      {kbCtrlHome, " 1:1 "},  {kbCtrlEnd, " 4:4 "},   {kbCtrlPgUp, " 1:1 "},
      {kbRight, " 1:2 "},     {kbLeft, " 1:1 "},      {kbCtrlF, " 1:5 "},  // WordStar keys
      {kbCtrlX, " 2:5 "},     {kbCtrlE, " 1:5 "},     {kbCtrlD, " 1:6 "},
      {kbCtrlS, " 1:5 "},
  };
  for (const Case& c : cases) {
    backend.pushKey(c.key);
    run();
    EXPECT_EQ(ed->indicator->Text(), c.indicator) << "key 0x" << std::hex << c.key;
  }
}

TEST_F(EditorTest, EditingKeys) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<TEvent> events;
    const char* result;
  };
  // TEvent::key builds a key event with an optional shift state; the default 0 means no shift.
  auto k = [](std::uint16_t code, std::uint16_t shift = 0) { return TEvent::key(code, shift); };
  const Case cases[] = {
      {"backspace and del", "abcd", {k(kbRight), k(kbRight), k(kbBack), k(kbDel)}, "ad"},
      {"Ctrl+T deletes a word", "foo bar", {k(kbCtrlT)}, "bar"},
      {"Ctrl+Backspace deletes the word left", "foo bar", {k(kbEnd), k(kbCtrlBack)}, "foo "},
      {"Ctrl+Y deletes the line", "one\rtwo\rthree", {k(kbDown), k(kbCtrlY)}, "one\rthree"},
      {"Ctrl+Q Y deletes to the line end",
       "one two\rx",
       {k(kbCtrlRight), k(kbCtrlQ), k('y')},
       "one \rx"},
      {"Ctrl+Q H deletes to the line start",
       "one two",
       {k(kbCtrlRight), k(kbCtrlQ), k(kbCtrlH)},
       "two"},
      {"Ins toggles overwrite", "abc", {k(kbIns), k('X'), k(kbIns), k('Y')}, "XYbc"},
      {"Tab inserts a tab", "ab", {k(kbRight), k(kbTab)}, "a\tb"},
      {"Enter follows the text's CR line ends", "ab\rc", {k(kbRight), k(kbEnter)}, "a\rb\rc"},
      {"Shift+Del cuts, Shift+Ins pastes",
       "abc",
       {k(kbRight, kbShift), k(kbShiftDel), k(kbEnd), k(kbShiftIns)},
       "bca"},
      {"Ctrl+Ins copies",
       "abc",
       {k(kbEnd, kbShift), k(kbCtrlIns), k(kbShiftIns), k(kbShiftIns)},
       "abcabc"},
      {"Ctrl+Del clears", "abc", {k(kbRight), k(kbRight, kbShift), k(kbCtrlDel)}, "ac"},
      {"Ctrl+K B ... K marks a block, Ctrl+K Y cuts it",
       "abcd",
       {k(kbRight), k(kbCtrlK), k('b'), k(kbRight), k(kbRight), k(kbCtrlK), k('k'), k(kbCtrlK),
        k(kbCtrlY)},
       "ad"},
      {"Ctrl+K C pastes",
       "ab",
       {k(kbRight, kbShift), k(kbCtrlIns), k(kbEnd), k(kbCtrlK), k('c')},
       "aba"},
      {"Ctrl+K H hides the block", "ab", {k(kbRight, kbShift), k(kbCtrlK), k('h'), k('x')}, "axb"},
      {"Ctrl+U undoes", "ab", {k('x'), k('y'), k(kbCtrlU)}, "ab"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Selecting everything and inserting replaces the previous case's text, and overwrite is reset
    // so no case starts in it. The clipboard is not reset between cases.
    ed->model().selectAll();
    ed->InsertBuffer(c.text, false, false);
    ed->SetCurPtr(0, false);
    ed->SetOverwrite(false);
    for (const TEvent& e : c.events) backend.push(e);
    run();
    EXPECT_EQ(ed->Text(), c.result);
  }
}

// 60 lines, each ending in CR, leave an empty 61st line.
TEST_F(EditorTest, AutoIndentAndPageKeys) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "  line " + std::to_string(i) + "\r";
  open(text);
  ed->SetAutoIndent(true);
  keys({kbPgDn});
  run();
  // The view has 21 text rows and a page keeps one row of overlap, so PgDn moves 20 lines.
  EXPECT_EQ(ed->indicator->Text(), " 21:1 ");  // 21 rows: a page is 20 lines
  EXPECT_EQ(ed->delta.y, 20);
  EXPECT_EQ(textRow(0, 10), "  line 21 ");
  keys({kbEnd, kbEnter});
  backend.pushText("x");
  run();
  EXPECT_EQ(textRow(1, 10), "  x       ");
  keys({kbCtrlPgDn});
  run();
  // The auto-indented line makes 62 lines, and Ctrl+PgDn goes to the empty last one. PgUp then
  // moves back 20 lines, to 42.
  EXPECT_EQ(ed->indicator->Text(), " 62:1 ");
  EXPECT_EQ(textRow(20, 4), "    ");  // the empty last line at the bottom
  keys({kbPgUp});
  run();
  EXPECT_EQ(ed->indicator->Text(), " 42:1 ");
}

TEST_F(EditorTest, ShiftArrowsSelectAndTheSelectionIsDrawn) {
  open("abcdef\rghij");
  keys({kbRight});
  keys({kbRight, kbRight, kbDown}, kbShift);
  run();
  EXPECT_EQ(ed->SelectedText(), "bcdef\rghi");
  // Per this test's use, the low byte of the pair is the normal attribute and the high byte the
  // selection's.
  const TAttrPair colors = ed->GetColor(0x0201);
  const auto normal = static_cast<std::uint8_t>(colors & 0xFF),
             selected = static_cast<std::uint8_t>(colors >> 8);
  ASSERT_NE(normal, selected);
  // attr takes screen column, then screen row. Row 2 column 1 is the unselected 'a'; row 3 column
  // 3 is the selected 'i', and column 4 is the unselected 'j'.
  EXPECT_EQ(attr(1, 2), normal);
  EXPECT_EQ(attr(2, 2), selected);
  EXPECT_EQ(attr(30, 2), selected);  // the selected line end: the rest of the row too
  EXPECT_EQ(attr(3, 3), selected);
  EXPECT_EQ(attr(4, 3), normal);
  keys({kbLeft});
  run();
  EXPECT_FALSE(ed->HasSelection());
}

TEST_F(EditorTest, MouseClickDragAndDoubleClick) {
  open("alpha beta gamma\rdelta");
  // Screen column 7 is text column 6, the 'b' of "beta".
  backend.pushClick({7, 2});  // on "beta" (column 6)
  run();
  EXPECT_EQ(ed->model().cursor(), 6u);
  backend.push(TEvent::mouseEvent(evMouseDown, {2, 2}));
  backend.push(TEvent::mouseEvent(evMouseMove, {5, 3}));
  backend.push(TEvent::mouseEvent(evMouseUp, {5, 3}, 0));
  run();
  EXPECT_EQ(ed->SelectedText(), "lpha beta gamma\rdelt");
  // The double click at text column 13 is inside "gamma" (11-15) and selects the whole word.
  backend.push(TEvent::mouseEvent(evMouseDown, {14, 2}, mbLeftButton, meDoubleClick));
  backend.push(TEvent::mouseEvent(evMouseUp, {14, 2}, 0));
  run();
  EXPECT_EQ(ed->SelectedText(), "gamma");
  TEvent shiftClick = TEvent::mouseEvent(evMouseDown, {3, 3});
  shiftClick.mouse.controlKeyState = kbShift;
  backend.push(shiftClick);
  backend.push(TEvent::mouseEvent(evMouseUp, {3, 3}, 0));
  run();
  EXPECT_EQ(ed->SelectedText(), "gamma\rde");
}

TEST_F(EditorTest, UndoComesAsTheKitsCommand) {
  open("abc");
  keys({kbEnd});
  backend.pushText("xyz");
  run();
  EXPECT_TRUE(CommandEnabled(cmUndo));
  backend.push(TEvent::command(cmUndo));
  run();
  EXPECT_EQ(ed->Text(), "abc");
  EXPECT_FALSE(CommandEnabled(cmUndo));
}

TEST_F(EditorTest, CutAndCopyFillTheClipboardEditorAndPasteReadsIt) {
  open("one two");
  EXPECT_FALSE(CommandEnabled(cmCopy));
  EXPECT_FALSE(CommandEnabled(cmPaste));
  // Shift+Ctrl+Right selects "one " including the blank, which is what the cut then takes.
  keys({kbCtrlRight}, kbShift);
  run();
  EXPECT_TRUE(CommandEnabled(cmCut));
  backend.push(TEvent::command(cmCut));
  run();
  EXPECT_EQ(ed->Text(), "two");
  EXPECT_EQ(clip->editor->Text(), "one ");
  EXPECT_EQ(clip->editor->SelectedText(), "one ");
  EXPECT_TRUE(CommandEnabled(cmPaste));
  // The clipboard holds the last copy only.
  keys({kbEnd, kbLeft});
  keys({kbRight}, kbShift);
  backend.push(TEvent::command(cmCopy));
  keys({kbHome});
  backend.push(TEvent::command(cmPaste));
  run();
  EXPECT_EQ(clip->editor->Text(), "o");
  EXPECT_EQ(ed->Text(), "otwo");
  EXPECT_EQ(clip->GetTitle(80), "Clipboard");
  EXPECT_FALSE(clip->GetState(sfVisible));
}

TEST_F(EditorTest, AFullBufferRefusesTheInsertionAndSaysSo) {
  // Capacity 12 with 10 bytes: "ab" fills it and "c" is refused with the out-of-memory box. Enter
  // closes the box after the snapshot is taken.
  open("0123456789", 12);
  keys({kbEnd});
  backend.pushText("ab");
  backend.pushText("c");  // one too many
  backend.pushSnapshot();
  keys({kbEnter});  // OK in the box
  run();
  EXPECT_EQ(ed->Text(), "0123456789ab");
  ASSERT_EQ(backend.snapshots().size(), 1u);
  bool said = false;
  for (int y = 0; y < 25; ++y)
    said = said || backend.snapshots()[0].text(y).find("Not enough memory") != std::string::npos;
  EXPECT_TRUE(said);
  // A paste that does not fit is refused whole too.
  std::vector<int> dialogs;
  // The recorder replaces the box. Copying "012" and pasting with no selection would need 15
  // bytes, so the paste is refused whole.
  TEditor::editorDialog = [&](int d) { dialogs.push_back(d); };
  ed->SetSelect(0, 3, false);
  ed->ClipCopy();
  ed->SetCurPtr(0, false);
  ed->ClipPaste();
  EXPECT_EQ(ed->Text(), "0123456789ab");
  EXPECT_EQ(dialogs, std::vector<int>{edOutOfMemory});
  EXPECT_FALSE(ed->InsertText("xyz", false));
  EXPECT_EQ(dialogs.size(), 2u);
  // The recorder captures the local vector by reference, so it is replaced before the vector goes
  // out of scope.
  TEditor::editorDialog = [](int) {};
}

namespace {

// A derived view in the way a message editor colours its lines: lines that
// start with '>' take the window's entry 8 instead of the normal text, and
// selected characters keep their line's foreground on the selection's
// background (black when the two would be the same).
class QuoteEditor : public TEditor {
 public:
  using TEditor::TEditor;
  // This counts the hook's calls, to show the base drawing really goes through FormatLine.
  int formatted = 0;

  void FormatLine(TDrawBuffer& b, std::size_t linePtr, int width, TAttrPair colors) override {
    ++formatted;
    const auto lo = static_cast<std::uint8_t>(colors & 0xFF);
    const auto hi = static_cast<std::uint8_t>(colors >> 8);
    // The selection attribute takes the high byte's background and the line's own foreground: lo
    // 0x1E and hi 0x71 give 0x7E. If both nibbles match, as with lo 0x17 and hi 0x71 giving 0x77,
    // the foreground is cleared to 0, which gives 0x70.
    std::uint8_t sel = static_cast<std::uint8_t>((hi & 0xF0) | (lo & 0x0F));
    if ((sel & 0x0F) == (sel >> 4)) sel &= 0xF0;
    TEditor::FormatLine(b, linePtr, width, static_cast<TAttrPair>(lo | sel << 8));
  }
  void DrawLines(int y, int count, std::size_t linePtr) override {
    const TAttrPair normal = GetColor(0x0201);
    // Quoted lines swap the low byte for 0x4E and keep the normal selection byte, which FormatLine
    // rebuilds anyway.
    const TAttrPair quote = static_cast<TAttrPair>(0x4E | (normal & 0xFF00));
    TDrawBuffer b;
    for (; count > 0; --count, ++y) {
      // A line is quoted when its first byte is '>'. The empty last line that starts at the text's
      // end is never quoted.
      const bool quoted = linePtr < BufLen() && BufChar(linePtr) == '>';
      // The buffer is filled from column 0 out to delta.x + size.x, and WriteBuf copies from
      // delta.x on, so columns scrolled off to the left are skipped.
      FormatLine(b, linePtr, delta.x + size.x, quoted ? quote : normal);
      WriteBuf(0, y, size.x, 1, &b[delta.x]);
      linePtr = model().buffer().nextLine(linePtr);
    }
  }
};

}  // namespace

TEST_F(EditorTest, ADerivedViewColoursLinesThroughTheDrawingHooks) {
  start();
  auto* w = new TWindow(deskTop->getExtent(), "Q", 1);
  // The fourth argument, the indicator, is null here, so this editor has none.
  auto* q = new QuoteEditor(TRect(1, 1, 79, 22), nullptr, nullptr, nullptr, 1024);
  w->Insert(q);
  deskTop->Insert(w);
  q->InsertBuffer("plain\r> quoted\r", false, false);
  // The selection [3, 9) covers "in", the CR, "> " and "q"; the 'u' at 9 is outside it.
  q->SetSelect(3, 9, false);
  run();
  const TAttrPair normal = q->GetColor(0x0201);
  const auto lo = static_cast<std::uint8_t>(normal & 0xFF),
             hi = static_cast<std::uint8_t>(normal >> 8);
  EXPECT_GT(q->formatted, 0);
  EXPECT_EQ(row(3, 1, 9), "> quoted");
  EXPECT_EQ(attr(1, 2), lo);
  // This is the same derivation as FormatLine's, with the foreground cleared when it equals the
  // selection's background.
  EXPECT_EQ(attr(4, 2), static_cast<std::uint8_t>((hi & 0xF0) | (lo & 0x0F)) &
                            ((hi >> 4) == (lo & 0x0F) ? 0xF0 : 0xFF));
  EXPECT_EQ(attr(1, 3),
            static_cast<std::uint8_t>((hi & 0xF0) | 0x0E));  // selected quote: yellow on selection
  EXPECT_EQ(attr(4, 3), 0x4E);                               // the rest of the quote
}

TEST_F(EditorTest, TheIndicatorShowsLineColumnAndTheModifiedMark) {
  TIndicator ind(TRect(0, 0, 14, 1));
  struct Case {
    TPoint at;
    const char* text;
  };
  // The point is column then line, 0-based, and the text shows line:column 1-based: {4, 11}
  // becomes " 12:5 ". Large values are not cut short.
  const Case cases[] = {{{0, 0}, " 1:1 "}, {{4, 11}, " 12:5 "}, {{122, 60000}, " 60001:123 "}};
  for (const Case& c : cases) {
    ind.SetValue(c.at, false);
    EXPECT_EQ(ind.Text(), c.text);
  }
  TEditWindow* w = open("abc");
  EXPECT_EQ(row(23, 2, 16), "\xCD\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD");
  backend.pushText("x");
  run();
  // The first indicator cell of the bottom frame row holds the modified mark once typing changes
  // the text. It goes back to the frame character after SetModified(false).
  EXPECT_EQ(row(23, 2, 3), "\x0F");
  ed->SetModified(false);
  run();
  EXPECT_EQ(row(23, 2, 3), "\xCD");
  EXPECT_FALSE(w->indicator->modified);
}

TEST_F(EditorTest, TheViewFollowsTheCursorAndTheScrollBars) {
  std::string text(120, 'a');
  text[100] = 'Z';
  text += "\r";
  for (int i = 2; i <= 40; ++i) text += "line " + std::to_string(i) + "\r";
  TEditWindow* w = open(text);
  // Along a long line the view scrolls sideways.
  for (int i = 0; i < 100; ++i) backend.pushKey(kbRight);
  run();
  // The text area is 78 columns wide. For the cursor at column 100 to sit in the last one, delta.x
  // = 100 - 78 + 1 = 23.
  EXPECT_EQ(ed->delta.x, 100 - 78 + 1);
  EXPECT_EQ(w->hScrollBar->value, ed->delta.x);
  EXPECT_EQ(backend.shown().cursor, (TPoint{78, 2}));
  EXPECT_EQ(row(2, 78, 79), "Z");
  keys({kbHome});
  run();
  EXPECT_EQ(ed->delta.x, 0);
  // The vertical bar moves the view and leaves the cursor where it was.
  w->vScrollBar->SetValue(10);
  run();
  EXPECT_EQ(ed->delta.y, 10);
  EXPECT_EQ(textRow(0, 8), "line 11 ");
  EXPECT_EQ(ed->model().cursor(), 0u);
  // The wheel scrolls three lines; typing brings the cursor back into view.
  backend.push(TEvent::mouseEvent(evMouseWheel, {10, 10}, 0, meWheelDown));
  run();
  EXPECT_EQ(ed->delta.y, 13);
  EXPECT_EQ(w->vScrollBar->value, 13);
  backend.pushText("x");
  run();
  EXPECT_EQ(ed->delta.y, 0);
  EXPECT_EQ(textRow(0, 3), "xaa");
}

TEST_F(EditorTest, AnIndicatorOnTheTopFrameLineAndTheCharacterAtTheCursor) {
  // The way a message window places it: over its top frame line.
  start();
  // The desktop starts on screen row 1, so this window's top frame line, at desktop row 1, is
  // screen row 2, where the indicator is then checked.
  auto* w = new TWindow(TRect(0, 1, 80, 20), "", wnNoNumber);
  auto* ind = new TIndicator(TRect(6, 0, 25, 1));
  w->Insert(ind);
  auto* e = new TEditor(TRect(1, 1, 79, 18), nullptr, nullptr, ind, 256);
  w->Insert(e);
  deskTop->Insert(w);
  e->InsertText("A\rbc", false);
  run();
  EXPECT_EQ(row(2, 6, 25), "\x0F\xCD\xCD\xCD\xCD\xCD 2:3 \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD");
  // At the end of the text, BufChar returns 0 rather than a character.
  EXPECT_EQ(e->BufChar(e->model().cursor()), 0);  // at the end of the text
  e->SetCurPtr(0, false);
  EXPECT_EQ(e->BufChar(e->model().cursor()), 'A');
}
