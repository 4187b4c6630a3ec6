/*
 * Draws a one-line scroll bar and keeps its value inside the range from `minVal` to `maxVal`.
 * Mouse clicks, drags, the wheel and keys all change the value through `SetValue`. Whenever the
 * value changes, `ScrollDraw` broadcasts `cmScrollBarChanged` to the owner, which is how attached
 * views find out.
 */
#include "kit/scroll_bar.h"

#include <algorithm>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

namespace {

// Arrows, page area, thumb, and the page area of a bar with nothing to scroll.
constexpr std::uint8_t kVChars[5] = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr std::uint8_t kHChars[5] = {0x11, 0x10, 0xB1, 0xFE, 0xB2};

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  eventMask |= evMouseWheel;
  growMode = vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                        : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

const TPalette& TScrollBar::GetPalette() const {
  static const TPalette p{4, 5, 5};
  return p;
}

// The bar is treated as at least 3 cells long (two arrows and one page cell), even when the view
// is shorter.
int TScrollBar::GetSize() const {
  return std::max(3, vertical() ? size.y : size.x);
}

// The value is mapped onto the track cells 1 to GetSize()-2, rounding to the nearest cell. For
// example, with a range of 0 to 100, a value of 50 and a size of 12: (50*9+50)/100 = 5, plus 1
// gives cell 6. A value of 100 gives cell 10, the last track cell. An empty range puts the thumb
// on cell 1.
int TScrollBar::GetPos() const {
  const int r = maxVal - minVal;
  if (r == 0) return 1;
  return static_cast<int>((static_cast<long long>(value - minVal) * (GetSize() - 3) + (r >> 1)) /
                          r) +
         1;
}

// Palette entry 2 colours the arrows, 1 the track and 3 the thumb. When there is nothing to
// scroll, the thumb is left out and the track uses the other character.
void TScrollBar::Draw() {
  const std::uint8_t* chars = vertical() ? kVChars : kHChars;
  const int s = GetSize() - 1;
  TDrawBuffer b;
  b.moveChar(0, chars[0], MapColor(2), 1);
  if (maxVal == minVal) {
    b.moveChar(1, chars[4], MapColor(1), s - 1);
  } else {
    b.moveChar(1, chars[2], MapColor(1), s - 1);
    b.moveChar(GetPos(), chars[3], MapColor(3), 1);
  }
  b.moveChar(s, chars[1], MapColor(2), 1);
  WriteBuf(0, 0, size.x, size.y, b);
}

void TScrollBar::ScrollDraw() {
  Message(owner, evBroadcast, cmScrollBarChanged, this);
}

// Bit 2 of the part chooses the page step over the arrow step, and bit 1 chooses the positive
// direction.
int TScrollBar::ScrollStep(int part) {
  const int step = (part & 2) ? pgStep : arStep;
  return (part & 1) ? step : -step;
}

// A maximum below the minimum is raised to it, and the value is clamped into the range. The bar
// redraws only if the value or range changed, and the owner is notified only if the value changed.
// A change to the steps alone does neither.
void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
  aMax = std::max(aMax, aMin);
  aValue = std::clamp(aValue, aMin, aMax);
  const int oldValue = value;
  const bool redraw = oldValue != aValue || minVal != aMin || maxVal != aMax;
  value = aValue;
  minVal = aMin;
  maxVal = aMax;
  pgStep = aPgStep;
  arStep = aArStep;
  if (redraw) DrawView();
  if (oldValue != aValue) ScrollDraw();
}

int TScrollBar::partAt(TPoint p) const {
  const int along = vertical() ? p.y : p.x;
  const int s = GetSize() - 1;
  int part;
  if (along == 0)
    part = sbLeftArrow;
  else if (along == s)
    part = sbRightArrow;
  else if (along == GetPos())
    part = sbIndicator;
  else
    part = along < GetPos() ? sbPageLeft : sbPageRight;
  // A vertical bar reports the same parts shifted by 4, except for the thumb.
  if (vertical() && part != sbIndicator) part += 4;
  return part;
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    Message(owner, evBroadcast, cmScrollBarClicked, this);
    const TPoint p = MakeLocal(event.mouse.where);
    const int part = partAt(p);
    if (part != sbIndicator) {
      // Arrow or page area: step now and again while the button is held.
      do {
        // The bar steps only while the pointer is still over the part first pressed, so dragging
        // off an arrow pauses the repeat.
        if (partAt(MakeLocal(event.mouse.where)) == part) SetValue(value + ScrollStep(part));
      } while (MouseEvent(event, evMouseAuto));
    } else {
      // Thumb: follow the mouse along the bar.
      const int s = GetSize() - 3;
      while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        const TPoint q = MakeLocal(event.mouse.where);
        int along = std::clamp((vertical() ? q.y : q.x), 1, s + 1);
        // The drag position is mapped back to a value, rounded. With a range of 0 to 100 and a
        // track of 9 cells, cell 6 gives (5*100+4)/9 = 56, which GetPos puts back on cell 6. A
        // 3-cell bar has no track, so the value stays put.
        if (s > 0) SetValue(minVal + ((along - 1) * (maxVal - minVal) + (s >> 1)) / s);
      }
    }
    ClearEvent(event);
  } else if (event.what == evMouseWheel && vertical()) {
    if (event.mouse.eventFlags & meWheelUp) SetValue(value - 3 * arStep);
    if (event.mouse.eventFlags & meWheelDown) SetValue(value + 3 * arStep);
    ClearEvent(event);
  } else if (event.what == evKeyDown && (state & sfVisible)) {
    int v = value;
    const std::uint16_t k = ctrlToArrow(event.keyDown.keyCode);
    if (vertical()) {
      switch (k) {
        case kbUp:
          v -= arStep;
          break;
        case kbDown:
          v += arStep;
          break;
        case kbPgUp:
          v -= pgStep;
          break;
        case kbPgDn:
          v += pgStep;
          break;
        case kbCtrlPgUp:
          v = minVal;
          break;
        case kbCtrlPgDn:
          v = maxVal;
          break;
        default:
          // A key the bar does not use returns here with the event still set, so other views can
          // handle it.
          return;
      }
    } else {
      switch (k) {
        case kbLeft:
          v -= arStep;
          break;
        case kbRight:
          v += arStep;
          break;
        case kbCtrlLeft:
          v -= pgStep;
          break;
        case kbCtrlRight:
          v += pgStep;
          break;
        case kbHome:
          v = minVal;
          break;
        case kbEnd:
          v = maxVal;
          break;
        default:
          return;
      }
    }
    Message(owner, evBroadcast, cmScrollBarClicked, this);
    SetValue(v);
    ClearEvent(event);
  }
}

}  // namespace kit
