/*
 * Keeps input-line histories in one process-wide store and shows them in a modal list window.
 * Every history id shares one newest-first deque under a byte budget, so entries of a busy list
 * can push out another list's old entries. THistory sits beside a TInputLine. On a click, or Down
 * while the line is focused, it records the line's text and opens a THistoryWindow whose
 * THistoryViewer lists that id's entries. It then copies the chosen entry back into the line. The
 * line's text is also recorded when the line releases focus or on a cmRecordHistory broadcast.
 */
#include "kit/history.h"

#include <algorithm>
#include <deque>

#include "kit/input_line.h"
#include "kit/keys.h"
#include "kit/scroll_bar.h"

namespace kit {

namespace {

struct Entry {
  std::uint8_t id;
  std::string text;
};

// Newest first, all lists together, so the oldest entries are at the back.
struct Store {
  std::deque<Entry> entries;
  std::size_t budget = defaultHistorySize;
  std::size_t used = 0;

  // Each entry costs its length plus two bytes, so "abc" costs 5.
  static std::size_t cost(const Entry& e) { return e.text.size() + 2; }
  void trim() {
    // Drops the oldest entries, of any id, until used fits the budget; a budget of 0 empties the
    // store.
    while (used > budget && !entries.empty()) {
      used -= cost(entries.back());
      entries.pop_back();
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view text) {
  if (text.empty()) return;
  Store& s = store();
  if (text.size() + 2 > s.budget) return;  // could never be kept
  // An equal entry with the same id is removed first, so the text moves to the front instead of
  // being listed twice; equal text under another id is left alone.
  for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
    if (it->id == id && it->text == text) {
      s.used -= Store::cost(*it);
      s.entries.erase(it);
      break;
    }
  }
  s.entries.push_front(Entry{id, std::string(text)});
  s.used += Store::cost(s.entries.front());
  s.trim();
}

int HistoryCount(std::uint8_t id) {
  return static_cast<int>(std::count_if(store().entries.begin(), store().entries.end(),
                                        [id](const Entry& e) { return e.id == id; }));
}

std::string HistoryStr(std::uint8_t id, int index) {
  if (index < 0) return {};
  for (const Entry& e : store().entries)
    if (e.id == id && index-- == 0) return e.text;
  return {};
}

void ClearHistory() {
  store().entries.clear();
  store().used = 0;
}

void SetHistorySize(std::size_t bytes) {
  // Shrinking the budget evicts the oldest entries at once; growing it keeps everything.
  store().budget = bytes;
  store().trim();
}

std::size_t HistorySize() {
  return store().budget;
}
std::size_t HistoryUsed() {
  return store().used;
}

// THistoryViewer

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                               TScrollBar* aVScrollBar, std::uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
  SetRange(HistoryCount(historyId));
  // The newest entry is what the line holds already; offer the one before.
  if (range > 1) FocusItem(1);
  // The range lets the widest entry scroll fully into view: a widest entry of 30 with size.x 20
  // gives 0..13.
  if (hScrollBar) hScrollBar->SetRange(0, std::max(HistoryWidth() - size.x + 3, 0));
}

const TPalette& THistoryViewer::GetPalette() const {
  static const TPalette p{6, 6, 7, 6, 6};
  return p;
}

std::string THistoryViewer::GetText(int item, int maxLen) {
  std::string s = HistoryStr(historyId, item);
  if (static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(std::max(maxLen, 0)));
  return s;
}

int THistoryViewer::HistoryWidth() const {
  int w = 0;
  for (int i = 0; i < range; ++i)
    w = std::max(w, static_cast<int>(HistoryStr(historyId, i).size()));
  return w;
}

// Picking an item only ends the modal run; the caller then reads the focused item through
// GetSelection.
void THistoryViewer::SelectItem(int) {
  EndModal(cmOK);
}

void THistoryViewer::HandleEvent(TEvent& event) {
  // Enter and Esc end the modal run here before the list sees them; other events go to the list.
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
    EndModal(cmOK);
    ClearEvent(event);
  } else if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
             (event.what == evCommand && event.message.command == cmCancel)) {
    EndModal(cmCancel);
    ClearEvent(event);
  } else {
    TListViewer::HandleEvent(event);
  }
}

// THistoryWindow

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
  // Only a close box; the window has no number and an empty title.
  flags = wfClose;
  TRect r = getExtent();
  r.grow(-1, -1);
  TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
  viewer = new THistoryViewer(r, h, v, historyId);
  Insert(viewer);
}

const TPalette& THistoryWindow::GetPalette() const {
  // Frame passive and active, icons, scroll bar page and icons, text, focus:
  // the dialog's history-window entries.
  static const TPalette p{19, 19, 21, 24, 23, 19, 20};
  return p;
}

std::string THistoryWindow::GetSelection() {
  // An empty history gives an empty string instead of reading item 0.
  if (!viewer || viewer->range == 0) return {};
  return viewer->GetText(viewer->focused, 255);
}

// THistory

THistory::THistory(const TRect& bounds, TInputLine* aLink, std::uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
  options |= ofPostProcess;
  // The broadcast mask lets HandleEvent see the focus-release and record-history broadcasts
  // handled at its end.
  eventMask |= evBroadcast;
}

const TPalette& THistory::GetPalette() const {
  // Arrow, sides.
  static const TPalette p{22, 23};
  return p;
}

void THistory::Draw() {
  TDrawBuffer b;
  b.moveCStr(0, "\xDE~\x19~\xDD", GetColor(0x0102));
  WriteLine(0, 0, size.x, size.y, b);
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
  auto* w = new THistoryWindow(bounds, historyId);
  w->helpCtx = link ? link->helpCtx : static_cast<std::uint16_t>(hcNoContext);
  return w;
}

void THistory::RecordHistory(std::string_view text) {
  HistoryAdd(historyId, text);
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!link) return;
  if (event.what == evMouseDown ||
      (event.what == evKeyDown && ctrlToArrow(event.keyDown.keyCode) == kbDown &&
       (link->state & sfFocused))) {
    // If the line cannot take focus, no window opens and the event is consumed.
    if (!link->Focus()) {
      ClearEvent(event);
      return;
    }
    // The current text is stored first, so it becomes the newest entry and the viewer starts on
    // the one before it.
    RecordHistory(link->data);
    // Below the line, as wide as it plus its frame, inside the owner.
    TRect r = link->getBounds();
    r.a.x--;
    r.b.x++;
    r.b.y += 7;
    r.a.y--;
    r.intersect(owner->getExtent());
    r.b.y--;
    THistoryWindow* w = InitHistoryWindow(r);
    if (w) {
      const std::uint16_t c = owner->ExecView(w);
      if (c == cmOK) {
        std::string s = w->GetSelection();
        // The chosen text is cut to the line's maxLen, stored, and fully selected.
        if (static_cast<int>(s.size()) > link->maxLen)
          s.resize(static_cast<std::size_t>(link->maxLen));
        link->data = s;
        link->SelectAll(true);
        link->DrawView();
      }
      // The window is destroyed after ExecView returns, whichever command ended the run.
      Destroy(w);
    }
    ClearEvent(event);
  } else if (event.what == evBroadcast) {
    if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
        event.message.command == cmRecordHistory)
      RecordHistory(link->data);
  }
}

}  // namespace kit
