/*
 * Shows a cursor position as 1-based row:column on a frame-style line, with a mark in the first
 * cell while the text is modified. It switches line character and color while dragging. SetValue
 * and SetState redraw only when something shown changes.
 */
#include "kit/indicator.h"

namespace kit {

TIndicator::TIndicator(const TRect& bounds) : TView(bounds) {}

const TPalette& TIndicator::GetPalette() const {
  // The window's active frame, and its icons while the window is dragged.
  static const TPalette p{2, 3};
  return p;
}

std::string TIndicator::Text() const {
  return " " + std::to_string(location.y + 1) + ":" + std::to_string(location.x + 1) + " ";
}

void TIndicator::Draw() {
  const bool dragging = (state & sfDragging) != 0;
  const std::uint8_t color = MapColor(dragging ? 2 : 1);
  TDrawBuffer b;
  b.moveChar(0, dragging ? 0xC4 : 0xCD, color, size.x);
  if (modified) b.putChar(0, modifiedMark);
  const std::string s = Text();
  const int colon = static_cast<int>(s.find(':'));
  // The colon lands at column 8: row 12, column 5 gives " 12:5 ", colon at index 3, so drawing
  // starts at column 5.
  b.moveStr(std::max(0, 8 - colon), s, color);
  WriteBuf(0, 0, size.x, 1, b);
}

void TIndicator::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState == sfDragging) DrawView();
}

void TIndicator::SetValue(TPoint aLocation, bool aModified) {
  if (location == aLocation && modified == aModified) return;
  location = aLocation;
  modified = aModified;
  DrawView();
}

}  // namespace kit
