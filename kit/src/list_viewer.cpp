/*
 * Shows a list of items in one or more columns, filled top to bottom and then left to right, and
 * moves a focus through it by mouse, wheel, keys and scroll bars. The shared state is focused,
 * topItem and range. FocusItem scrolls topItem so the focused item stays inside the window,
 * FocusItemNum clamps into the range first, and SetRange clamps focused and topItem when the count
 * shrinks. Draw reads the same state and asks GetText for each visible item. TListBox holds only a
 * count, TStringListBox keeps the strings, and both exchange a record through GetData and SetData.
 */
#include "kit/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "kit/group.h"
#include "kit/keys.h"
#include "kit/scroll_bar.h"

namespace kit {

namespace {
constexpr std::uint8_t kDivider = 0xB3;  // │
// Items moved per wheel notch with one column; with several columns a notch moves a whole column
// of size.y items instead.
constexpr int kWheelStep = 3;
}  // namespace

// numCols is kept at 1 or more, since updateScrollSteps divides the width by it.
TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar),
      numCols(std::max(aNumCols, 1)) {
  options |= ofFirstClick | ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
  updateScrollSteps();
}

// Gives each bar two steps from the view size, each at least 1 so a tiny view still scrolls. With
// one column the vertical bar gets size.y - 1 and 1, so 10 rows give 9 and 1. With several columns
// it gets pageSize() and one whole column of size.y. The horizontal bar's first step is one
// column's width.
void TListViewer::updateScrollSteps() {
  if (vScrollBar) {
    if (numCols == 1)
      vScrollBar->SetStep(std::max(size.y - 1, 1), 1);
    else
      vScrollBar->SetStep(std::max(pageSize(), 1), std::max(size.y, 1));
  }
  if (hScrollBar) hScrollBar->SetStep(std::max(size.x / numCols, 1), 1);
}

// Resizing changes how many items fit, so the steps are recomputed and FocusItem runs again to
// bring the focused item back into the new window; an empty list is skipped.
void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  updateScrollSteps();
  if (range > 0) FocusItem(focused);
}

const TPalette& TListViewer::GetPalette() const {
  // Active, inactive, focused, selected, divider.
  static const TPalette p{26, 26, 27, 28, 29};
  return p;
}

// Draw asks this for every real item; here only the focused item counts as selected.
bool TListViewer::IsSelected(int item) {
  return item == focused;
}

// The item is ignored; only cmListItemSelected is broadcast to the owner with this view as info,
// on a double click or Space.
void TListViewer::SelectItem(int) {
  Message(owner, evBroadcast, cmListItemSelected, this);
}

// Sets focused without clamping, moves the vertical bar and scrolls topItem just enough. With one
// column, scrolling up puts the item on the top row and scrolling down puts it on the bottom row:
// 10 rows, topItem 0 and item 12 give topItem 3. With several columns it scrolls by whole columns:
// 10 rows, 3 columns, topItem 0 and item 35 give 35 - 5 - 20 = 10, so items 10..39 show.
void TListViewer::FocusItem(int item) {
  focused = item;
  if (vScrollBar) vScrollBar->SetValue(item);
  const int rows = std::max(size.y, 1);
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % rows;
  } else if (item >= topItem + rows * numCols) {
    topItem = numCols == 1 ? item - rows + 1 : item - item % rows - rows * (numCols - 1);
  }
  // Keeps topItem non-negative whatever item was passed.
  topItem = std::max(topItem, 0);
}

// Every user move goes through here. It does nothing on an empty list and otherwise clamps to
// 0..range-1, so callers may compute targets past either end.
void TListViewer::FocusItemNum(int item) {
  if (range <= 0) return;
  FocusItem(std::clamp(item, 0, range - 1));
}

// Negative counts become 0. focused drops to the last item, or to 0 on an empty list, so focused
// can be 0 while range is 0. topItem never stays past focused, and the bar's limits become
// 0..range-1 with its steps kept.
void TListViewer::SetRange(int aRange) {
  range = std::max(aRange, 0);
  if (focused >= range) focused = std::max(range - 1, 0);
  if (topItem > focused) topItem = focused;
  if (vScrollBar)
    vScrollBar->SetParams(focused, 0, std::max(range - 1, 0), vScrollBar->pgStep,
                          vScrollBar->arStep);
  DrawView();
}

// Fills every cell of the grid; column j, row i shows item j*size.y + i + topItem. Only a view
// that is both selected and active shows the focus colour and puts the cursor there. Each column
// is blanked to its full width, the text starts one cell in and is cut to room, and the divider
// goes in the column's last cell when that is inside the view.
void TListViewer::Draw() {
  const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
  const std::uint8_t normalColor = MapColor(active ? 1 : 2);
  const std::uint8_t focusedColor = MapColor(3);
  const std::uint8_t selectedColor = MapColor(4);
  const std::uint8_t dividerColor = MapColor(5);
  const int cw = colWidth();
  // Horizontal scrolling works only with one column; the bar's value is how many leading
  // characters of each text are skipped.
  const int indent = (hScrollBar && numCols == 1) ? hScrollBar->value : 0;
  const int room = cw - 2;  // a blank before the text, the divider after it
  TDrawBuffer b;
  for (int i = 0; i < size.y; ++i) {
    for (int j = 0; j < numCols; ++j) {
      const int item = j * size.y + i + topItem;
      const int curCol = j * cw;
      std::uint8_t color = normalColor;
      // The range check matters because focused is 0 even on an empty list, which must not show a
      // focused row.
      if (active && item == focused && range > 0) {
        color = focusedColor;
        SetCursor(curCol + 1, i);
      } else if (item < range && IsSelected(item)) {
        color = selectedColor;
      }
      b.moveChar(curCol, ' ', color, cw);
      if (item < range) {
        DrawItemText(b, item, curCol + 1, indent, room, color);
      } else if (i == 0 && j == 0 && range == 0) {
        b.moveStr(curCol + 1, "<empty>", MapColor(1));
      }
      if (curCol + cw - 1 < size.x) b.moveChar(curCol + cw - 1, kDivider, dividerColor, 1);
    }
    WriteLine(0, i, size.x, 1, b);
  }
}

// Asks for room + indent characters so that room remain after indent are dropped: indent 4 and
// room 18 ask for 22 and show characters 4..21. A text no longer than indent draws nothing and
// leaves the blanked cells.
void TListViewer::DrawItemText(TDrawBuffer& b, int item, int x, int indent, int room,
                               std::uint8_t color) {
  const std::string text = GetText(item, room + indent);
  if (static_cast<int>(text.size()) > indent)
    b.moveStr(x,
              std::string_view(text).substr(static_cast<std::size_t>(indent),
                                            static_cast<std::size_t>(std::max(room, 0))),
              color);
}

// Maps a local point to an item by column and row. It gives -1 left of or above the view, below
// it, or right of the last column. The result may be range or more, and callers clamp it.
int TListViewer::itemAt(TPoint p) const {
  const int col = p.x / colWidth();
  if (p.x < 0 || p.y < 0 || p.y >= size.y || col >= numCols) return -1;
  return p.y + size.y * col + topItem;
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // A press tracks the mouse until release. Inside the view, the item under the mouse takes focus.
  // Dragged outside, the focus steps toward that edge once per move or auto event, so holding the
  // button outside keeps scrolling. The last target is focused on release, and a double click also
  // selects it.
  if (event.what == evMouseDown) {
    const bool twice = (event.mouse.eventFlags & meDoubleClick) != 0;
    int newItem = focused;
    do {
      const TPoint p = MakeLocal(event.mouse.where);
      if (MouseInView(event.mouse.where)) {
        const int at = itemAt(p);
        if (at >= 0) newItem = at;
      } else if (event.what == evMouseAuto || event.what == evMouseMove) {
        // Dragging past an edge keeps scrolling.
        if (numCols == 1) {
          if (p.y < 0)
            newItem = focused - 1;
          else if (p.y >= size.y)
            newItem = focused + 1;
        } else {
          // With several columns, going past a side steps a whole column; going above or below
          // jumps to the top or bottom row of the focused item's column.
          if (p.x < 0)
            newItem = focused - size.y;
          else if (p.x >= size.x)
            newItem = focused + size.y;
          else if (p.y < 0)
            newItem = focused - focused % size.y;
          else if (p.y >= size.y)
            newItem = focused - focused % size.y + size.y - 1;
        }
      }
      // Redraws only on a change; the range check keeps an empty list untouched.
      if (newItem != focused && range > 0) {
        FocusItemNum(newItem);
        DrawView();
      }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    FocusItemNum(newItem);
    DrawView();
    // newItem may still lie past the list here, so it is checked against range before selecting.
    if (twice && newItem >= 0 && newItem < range) SelectItem(newItem);
    ClearEvent(event);
  } else if (event.what == evMouseWheel) {
    // Wheel events outside the view are left for other views.
    if (!MouseInView(event.mouse.where)) return;
    const int step = numCols == 1 ? kWheelStep : size.y;
    // Up or left moves back and down or right moves forward; each move is clamped on its own.
    if (event.mouse.eventFlags & (meWheelUp | meWheelLeft)) FocusItemNum(focused - step);
    if (event.mouse.eventFlags & (meWheelDown | meWheelRight)) FocusItemNum(focused + step);
    DrawView();
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    // Space selects only when focused names a real item; an empty list has focused 0 and range 0.
    if (event.keyDown.charCode == ' ' && focused < range) {
      SelectItem(focused);
      ClearEvent(event);
      return;
    }
    int newItem;
    // Keys not listed return without clearing the event, so the owner still gets them; Left and
    // Right do the same with one column.
    switch (ctrlToArrow(event.keyDown.keyCode)) {
      case kbUp:
        newItem = focused - 1;
        break;
      case kbDown:
        newItem = focused + 1;
        break;
      case kbRight:
        if (numCols == 1) return;
        newItem = focused + size.y;
        break;
      case kbLeft:
        if (numCols == 1) return;
        newItem = focused - size.y;
        break;
      case kbPgDn:
        newItem = focused + pageSize();
        break;
      case kbPgUp:
        newItem = focused - pageSize();
        break;
      // Home and End go to the first and last visible slot, not to the ends of the list, which
      // Ctrl+PgUp and Ctrl+PgDn reach; End is clamped when the window runs past range.
      case kbHome:
        newItem = topItem;
        break;
      case kbEnd:
        newItem = topItem + pageSize() - 1;
        break;
      case kbCtrlPgDn:
        newItem = range - 1;
        break;
      case kbCtrlPgUp:
        newItem = 0;
        break;
      default:
        return;
    }
    FocusItemNum(newItem);
    DrawView();
    ClearEvent(event);
  } else if (event.what == evBroadcast && (options & ofSelectable)) {
    if (event.message.command == cmScrollBarClicked &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
      Focus();
    } else if (event.message.command == cmScrollBarChanged) {
      if (vScrollBar && event.message.infoPtr == vScrollBar) {
        // FocusItem moves the bar too; only a move of the bar itself counts.
        if (vScrollBar->value != focused) {
          FocusItemNum(vScrollBar->value);
          DrawView();
        }
      } else if (hScrollBar && event.message.infoPtr == hScrollBar) {
        DrawView();
      }
    }
  }
}

// Both bars are shown only while the view is active and visible. A change of sfSelected also
// redraws, because the focus colour depends on it.
void TListViewer::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfSelected | sfActive | sfVisible)) {
    const bool show = GetState(sfActive) && GetState(sfVisible);
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
      if (!bar) continue;
      if (show)
        bar->Show();
      else
        bar->Hide();
    }
    DrawView();
  }
}

// TListBox

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar) {
  // Starts empty; this list has a count only, and GetText gives empty strings.
  SetRange(0);
}

// focused and topItem go back to 0 before SetRange so its clamps start from the top; FocusItem(0)
// then moves the bar.
void TListBox::NewList(int count) {
  focused = 0;
  topItem = 0;
  SetRange(count);
  if (range > 0) FocusItem(0);
  DrawView();
}

std::string TListBox::GetText(int, int) {
  return {};
}

std::size_t TListBox::DataSize() {
  return sizeof(TListBoxRec);
}

// The caller's record must hold at least DataSize() bytes.
void TListBox::GetData(void* rec) {
  TListBoxRec r;
  r.count = range;
  r.selection = focused;
  std::memcpy(rec, &r, sizeof r);
}

// Rebuilds from the record's count, then restores the focus, clamped into the new count.
void TListBox::SetData(const void* rec) {
  TListBoxRec r;
  std::memcpy(&r, rec, sizeof r);
  NewList(r.count);
  FocusItemNum(r.selection);
  DrawView();
}

// TStringListBox

TStringListBox::TStringListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar)
    : TListBox(bounds, aNumCols, aScrollBar) {}

void TStringListBox::NewList(std::vector<std::string> list) {
  items_ = std::move(list);
  // Counts beyond the int range are capped, and items past the cap are never shown.
  TListBox::NewList(static_cast<int>(std::min<std::size_t>(items_.size(), 0x7FFFFFFF)));
}

// Items outside the list give an empty string, and a negative maxLen counts as 0.
std::string TStringListBox::GetText(int item, int maxLen) {
  if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return {};
  const std::string& s = items_[static_cast<std::size_t>(item)];
  return s.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
}

std::size_t TStringListBox::DataSize() {
  return sizeof(TStringListRec);
}

// The whole record is read first so its items field is written back unchanged; only the selection
// changes.
void TStringListBox::GetData(void* rec) {
  TStringListRec r;
  std::memcpy(&r, rec, sizeof r);
  r.selection = focused;
  std::memcpy(rec, &r, sizeof r);
}

void TStringListBox::SetData(const void* rec) {
  TStringListRec r;
  std::memcpy(&r, rec, sizeof r);
  // A null items pointer means an empty list; a non-null one is copied into the by-value
  // parameter, so the caller keeps its own vector.
  NewList(r.items ? *r.items : std::vector<std::string>{});
  FocusItemNum(r.selection);
  DrawView();
}

}  // namespace kit
