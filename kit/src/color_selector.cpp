// The colour dialog's selectors, sample and lists.
#include <algorithm>

#include "kit/color_dialog.h"
#include "kit/keys.h"

namespace kit {

// ---- TColorSelector ------------------------------------------------------

TColorSelector::TColorSelector(const TRect& bounds, Kind aKind) : TView(bounds), kind(aKind) {
  options |= ofSelectable | ofFirstClick | ofPostProcess;
  // Broadcasts are let in so cmColorSet can hand this selector the whole attribute.
  eventMask |= evBroadcast;
  ShowCursor();  // on the marked cell while the selector has the focus
}

const TPalette& TColorSelector::GetPalette() const {
  // The dialog's background behind the cells.
  static const TPalette p{1};
  return p;
}

// Cells run four to a row, each three columns wide: cell c sits at row c / 4, columns 3 * (c % 4)
// to 3 * (c % 4) + 2, so cell 6 fills columns 6 to 8 of row 1.
void TColorSelector::Draw() {
  TDrawBuffer b;
  const std::uint8_t frame = MapColor(1);
  for (int y = 0; y < size.y; ++y) {
    // Each row is first blanked in the frame colour, so columns past the fourth cell and cells
    // past count() show the background.
    b.moveChar(0, ' ', frame, size.x);
    for (int x = 0; x < 4; ++x) {
      const int c = y * 4 + x;
      if (c >= count()) break;
      // A block drawn in attribute c shows colour c on black, as c stays below 16.
      b.moveChar(x * 3, 0xDB, static_cast<std::uint8_t>(c), 3);
      // The foreground selector marks the low four bits of color; the background one marks bits 4
      // to 6.
      if (c == (kind == foreground ? color & 0x0F : (color >> 4) & 0x07)) {
        b.putChar(x * 3 + 1, 0x08);
        SetCursor(x * 3 + 1, y);
        if (c == 0) b.putAttribute(x * 3 + 1, 0x70);  // the mark on black
      }
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

void TColorSelector::choose(int c) {
  // Wraps any step into 0 to count() - 1, negative ones too: with 16 cells, Up from cell 1 gives
  // -3 and then 13.
  c = ((c % count()) + count()) % count();
  // Only this selector's half of the attribute changes; the other half is kept.
  if (kind == foreground)
    color = static_cast<std::uint8_t>((color & 0xF0) | c);
  else
    color = static_cast<std::uint8_t>((color & 0x0F) | c << 4);
  DrawView();
  TEvent e = TEvent::broadcast(
      kind == foreground ? cmColorForegroundChanged : cmColorBackgroundChanged, this);
  // The new cell number goes out in infoLong, which TColorDisplay merges into its own attribute.
  e.message.infoLong = c;
  if (owner) owner->HandleEvent(e);
}

void TColorSelector::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const int current = kind == foreground ? color & 0x0F : (color >> 4) & 0x07;
  switch (event.what) {
    case evMouseDown:
      // The loop follows the mouse until MouseEvent reports no further move, so dragging across
      // cells picks each one it crosses.
      do {
        if (MouseInView(event.mouse.where)) {
          const TPoint p = MakeLocal(event.mouse.where);
          // Local (7, 2) is column 7 / 3 = 2 of row 2, cell 10.
          const int c = p.y * 4 + p.x / 3;
          // Points right of the fourth column are dropped, as they would otherwise map into the
          // next row, and the marked cell is skipped so no broadcast repeats the same colour.
          if (p.x / 3 < 4 && c < count() &&
              c != (kind == foreground ? color & 0x0F : (color >> 4) & 0x07))
            choose(c);
        }
      } while (MouseEvent(event, evMouseMove));
      ClearEvent(event);
      break;
    case evKeyDown:
      // Arrow keys act only on the focused selector, as both may see the key.
      if (!GetState(sfFocused)) break;
      switch (ctrlToArrow(event.keyDown.keyCode)) {
        case kbLeft:
          choose(current - 1);
          break;
        case kbRight:
          choose(current + 1);
          break;
        case kbUp:
          choose(current - 4);
          break;
        case kbDown:
          choose(current + 4);
          break;
        default:
          // Other keys return uncleared so they can pass on.
          return;
      }
      ClearEvent(event);
      break;
    case evBroadcast:
      if (event.message.command == cmColorSet) {
        // cmColorSet carries the whole attribute, so both selectors take both halves from it.
        color = static_cast<std::uint8_t>(event.message.infoLong);
        DrawView();
      }
      break;
    default:
      break;
  }
}

// ---- TMonoSelector -----------------------------------------------------

const std::uint8_t TMonoSelector::monoColors[4] = {0x07, 0x0F, 0x01, 0x70};

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TRadioButtons(bounds, {"Normal", "Highlight", "Underline", "Inverse"}) {
  eventMask |= evBroadcast;
}

void TMonoSelector::HandleEvent(TEvent& event) {
  TRadioButtons::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmColorSet) {
    const auto c = static_cast<std::uint8_t>(event.message.infoLong);
    // Starting from 99 and searching, the last matching entry sets the button; the four entries
    // differ, so at most one matches.
    value = 99;  // none marked unless the attribute is one of the four
    for (int i = 0; i < 4; ++i)
      if (monoColors[i] == c) value = static_cast<std::uint32_t>(i);
    DrawView();
  }
}

void TMonoSelector::Press(int item) {
  TRadioButtons::Press(item);
  TEvent e = TEvent::broadcast(cmColorSet, this);
  // The clamp keeps the table read within its four entries for any item.
  e.message.infoLong = monoColors[std::clamp(item, 0, 3)];
  if (owner) owner->HandleEvent(e);
}

void TMonoSelector::MovedTo(int item) {
  TRadioButtons::MovedTo(item);
  // Moving between buttons presses the new one, so the attribute changes as the focus moves.
  Press(item);
}

// ---- TColorDisplay -------------------------------------------------------

TColorDisplay::TColorDisplay(const TRect& bounds, std::string aText)
    : TView(bounds), text(std::move(aText)) {
  eventMask |= evBroadcast;
}

void TColorDisplay::Draw() {
  TDrawBuffer b;
  // The attribute fills the whole row before the text is laid on it.
  b.moveChar(0, ' ', color, size.x);
  // Only whole copies of the text that fit are drawn: "Text " in 12 cells goes at 0 and 5, the
  // last two cells left blank; an empty text is skipped, as a zero step would never end.
  for (int x = 0; x + static_cast<int>(text.size()) <= size.x && !text.empty();
       x += static_cast<int>(text.size()))
    b.moveStr(x, text, color);
  WriteLine(0, 0, size.x, size.y, b);
}

void TColorDisplay::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what != evBroadcast) return;
  const long v = event.message.infoLong;
  switch (event.message.command) {
    case cmColorSet:
      color = static_cast<std::uint8_t>(v);
      break;
    case cmColorForegroundChanged:
      // A foreground change replaces the low four bits; a background change puts the low four bits
      // of v into the high half.
      color = static_cast<std::uint8_t>((color & 0xF0) | (v & 0x0F));
      break;
    case cmColorBackgroundChanged:
      color = static_cast<std::uint8_t>((color & 0x0F) | (v & 0x0F) << 4);
      break;
    default:
      // Other broadcasts return here without a redraw.
      return;
  }
  DrawView();
}

// ---- Lists ---------------------------------------------------------------

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* aScrollBar,
                                 std::vector<TColorGroup>& groups)
    : TListViewer(bounds, 1, nullptr, aScrollBar), groups_(groups) {
  SetRange(static_cast<int>(groups_.size()));
}

std::string TColorGroupList::GetText(int item, int) {
  // at() throws for an item outside the groups.
  return groups_.at(static_cast<std::size_t>(item)).name;
}

void TColorGroupList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  if (item < 0 || item >= range || !owner) return;
  // Broadcast with the group's address, which TColorItemList stores and lists.
  TEvent e = TEvent::broadcast(cmNewColorItem, &groups_[static_cast<std::size_t>(item)]);
  owner->HandleEvent(e);
}

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* aScrollBar)
    : TListViewer(bounds, 1, nullptr, aScrollBar) {
  eventMask |= evBroadcast;
}

std::string TColorItemList::GetText(int item, int) {
  // With no group every line is empty.
  return group ? group->items.at(static_cast<std::size_t>(item)).name : std::string();
}

void TColorItemList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  if (!group || item < 0 || item >= range || !owner) return;
  // The group remembers its focused item so a later return to it focuses the same item.
  group->focused = item;
  TEvent e = TEvent::broadcast(cmNewColorIndex, this);
  // The item's palette index goes out so the selectors and sample can show that entry.
  e.message.infoLong = group->items[static_cast<std::size_t>(item)].index;
  owner->HandleEvent(e);
}

void TColorItemList::HandleEvent(TEvent& event) {
  TListViewer::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmNewColorItem) {
    group = static_cast<TColorGroup*>(event.message.infoPtr);
    // Scroll and focus reset before the new range, so neither points past a shorter list.
    topItem = 0;
    focused = 0;
    SetRange(group ? static_cast<int>(group->items.size()) : 0);
    // Refocusing the group's remembered item, clamped to its size, sends cmNewColorIndex for it.
    if (range > 0) FocusItem(std::clamp(group->focused, 0, range - 1));
    DrawView();
  }
}

}  // namespace kit
