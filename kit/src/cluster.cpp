/*
 * Base for check-box and radio-button groups: labels are laid out column by column, size.y rows
 * high. sel is the item under the cursor; value holds the 32-bit state that GetData and SetData
 * copy; enableMask turns items 0-31 on and off. HandleEvent turns mouse clicks, arrow keys,
 * hotkeys and space into moveSel and Press calls. Subclasses decide what Press and Mark do with
 * value, and whether moving the selection (MovedTo) changes it.
 */
#include "kit/cluster.h"

#include <cctype>
#include <cstring>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

TCluster::TCluster(const TRect& bounds, std::vector<std::string> aStrings)
    : TView(bounds), strings(std::move(aStrings)) {
  // Pre- and post-processing let the group see hotkeys while another view in the owner has focus.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  state |= sfCursorVis;
}

const TPalette& TCluster::GetPalette() const {
  static const TPalette p{16, 17, 18, 18, 31};
  return p;
}

bool TCluster::ButtonState(int item) const {
  // Negative items are never enabled; items from 32 on have no mask bit and are always enabled.
  if (item < 0 || item >= 32) return item >= 0;
  return (enableMask & (1u << item)) != 0;
}

void TCluster::SetButtonState(std::uint32_t mask, bool enable) {
  if (enable)
    enableMask |= mask;
  else
    enableMask &= ~mask;
  DrawView();
}

void TCluster::GetData(void* rec) {
  // rec must provide 4 bytes; value is copied raw.
  std::memcpy(rec, &value, 4);
}

void TCluster::SetData(const void* rec) {
  std::memcpy(&value, rec, 4);
  DrawView();
}

// A column starts 6 past the previous column's start plus its widest label. With size.y 2 and
// label widths 3 and 5 in the first column, item 2 starts at x = 11.
int TCluster::column(int item) const {
  if (item < size.y) return 0;
  int width = 0, col = -6;
  for (int i = 0; i <= item; ++i) {
    if (i % size.y == 0) {
      col += width + 6;
      width = 0;
    }
    if (i < static_cast<int>(strings.size()))
      width = std::max(width, cstrLen(strings[static_cast<std::size_t>(i)]));
  }
  return col;
}

// Steps a column to the right while p.x is at or past the next column's start, then adds the row;
// -1 means outside the view or an empty slot.
int TCluster::findSel(TPoint p) const {
  if (!getExtent().contains(p) || size.y <= 0) return -1;
  int i = 0;
  while (p.x >= column(i + size.y) && i + size.y < static_cast<int>(strings.size())) i += size.y;
  const int s = i + p.y;
  return s < static_cast<int>(strings.size()) ? s : -1;
}

// Each item is 5 cells of icon, with the marker at offset 2, then its label. A disabled item's
// colour wins over the focused-selection colour.
void TCluster::drawBox(const char* icon, char marker) {
  const TAttrPair cNorm = GetColor(0x0301), cSel = GetColor(0x0402), cDis = GetColor(0x0505);
  const int n = static_cast<int>(strings.size());
  TDrawBuffer b;
  for (int i = 0; i < size.y; ++i) {
    b.moveChar(0, ' ', static_cast<std::uint8_t>(cNorm), size.x);
    for (int j = 0; j <= (n - 1) / std::max(size.y, 1); ++j) {
      const int cur = j * size.y + i;
      if (cur >= n) continue;
      const int col = column(cur);
      if (col >= size.x) continue;
      TAttrPair color = cNorm;
      if (!ButtonState(cur))
        color = cDis;
      else if (cur == sel && (state & sfFocused))
        color = cSel;
      // Paints from the item's column to the line's end in its colour; any later column overwrites
      // its own part.
      b.moveChar(col, ' ', static_cast<std::uint8_t>(color), size.x - col);
      b.moveStr(col, icon, static_cast<std::uint8_t>(color));
      if (Mark(cur)) b.putChar(col + 2, static_cast<std::uint8_t>(marker));
      b.moveCStr(col + 5, strings[static_cast<std::size_t>(cur)], color);
    }
    WriteLine(0, i, size.x, 1, b);
  }
  // The cursor sits on the selected item's marker.
  SetCursor(column(sel) + 2, row(sel));
}

void TCluster::moveSel(int s) {
  if (s == sel) return;
  sel = s;
  // MovedTo runs before the redraw, so a subclass that selects on move draws the new mark straight
  // away.
  MovedTo(sel);
  DrawView();
}

void TCluster::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // The highlight depends on sfFocused, so a change of focus needs a redraw.
  if (aState & (sfSelected | sfFocused)) DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(options & ofSelectable)) return;
  const int n = static_cast<int>(strings.size());
  if (n == 0) return;
  if (event.what == evMouseDown) {
    TEvent e = event;
    int i = findSel(MakeLocal(e.mouse.where));
    if (i >= 0 && ButtonState(i)) moveSel(i);
    while (MouseEvent(e, evMouseMove)) {
    }
    if (e.what == evMouseUp) i = findSel(MakeLocal(e.mouse.where));
    // The press counts only if the button is released over the item chosen on the press, and that
    // item is still enabled.
    if (i >= 0 && i == sel && ButtonState(sel)) {
      Press(sel);
      DrawView();
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  const std::uint16_t k = ctrlToArrow(event.keyDown.keyCode);
  if ((state & sfFocused) && (k == kbUp || k == kbDown || k == kbLeft || k == kbRight)) {
    int s = sel;
    // At most n steps, skipping disabled items; if all are disabled the selection stays. Right
    // past the last column wraps to the first: n 5, size.y 2, s 3 gives 3 % 2 = 1. Left in the
    // first column stays.
    for (int tries = 0; tries < n; ++tries) {
      if (k == kbUp)
        s = (s + n - 1) % n;
      else if (k == kbDown)
        s = (s + 1) % n;
      else if (k == kbRight)
        s = (s + size.y < n) ? s + size.y : s % size.y;
      else
        s = (s - size.y >= 0) ? s - size.y : s;
      if (ButtonState(s)) break;
    }
    if (ButtonState(s)) moveSel(s);
    ClearEvent(event);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const char c = hotKey(strings[static_cast<std::size_t>(i)]);
    if (!c) continue;
    // Alt+letter works anytime; the plain letter works only when focused or during the owner's
    // post-process pass.
    if (getAltCode(c) == event.keyDown.keyCode ||
        (((owner && owner->phase == phPostProcess) || (state & sfFocused)) &&
         std::toupper(event.keyDown.charCode) == static_cast<unsigned char>(c))) {
      // The event is consumed even when the item is disabled or focus is refused.
      if (ButtonState(i) && Focus()) {
        sel = i;
        MovedTo(sel);
        Press(sel);
        DrawView();
      }
      ClearEvent(event);
      return;
    }
  }
  if (event.keyDown.charCode == ' ' && (state & sfFocused)) {
    if (ButtonState(sel)) {
      Press(sel);
      DrawView();
    }
    ClearEvent(event);
  }
}

void TCheckBoxes::Draw() {
  drawBox(" [ ] ", 'X');
}
bool TCheckBoxes::Mark(int item) {
  // Only items 0-31 have a bit in value.
  return item >= 0 && item < 32 && (value & (1u << item)) != 0;
}
void TCheckBoxes::Press(int item) {
  // Toggles the item's bit, so each press flips the check.
  if (item >= 0 && item < 32) value ^= 1u << item;
}

void TRadioButtons::Draw() {
  drawBox(" ( ) ", 0x07);
}
bool TRadioButtons::Mark(int item) {
  // value holds the chosen index rather than a bit set.
  return static_cast<std::uint32_t>(item) == value;
}
void TRadioButtons::Press(int item) {
  value = static_cast<std::uint32_t>(item);
}
void TRadioButtons::MovedTo(int item) {
  // Moving the cursor also chooses the button.
  value = static_cast<std::uint32_t>(item);
}
void TRadioButtons::SetData(const void* rec) {
  TCluster::SetData(rec);
  // Puts the cursor on the button that the new value chooses.
  sel = static_cast<int>(value);
}

}  // namespace kit
