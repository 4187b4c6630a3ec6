/*
 * Draws and handles the border of a window: a top line with title, number, close box and zoom
 * icon, the sides, and a bottom line with a resize corner. It reads the owner window's flags,
 * title, number and size limits; with no window owner only the box is drawn. Mouse presses on the
 * top line close, zoom or move the window, and a press in the bottom-right corner resizes it; all
 * but moving need the frame to be active. Changes to the active or dragging state redraw it with
 * double or single lines.
 */
#include "kit/frame.h"

#include <algorithm>

#include "kit/window.h"

namespace kit {

namespace {

// Box characters of the OEM code page: corners, sides.
struct FrameChars {
  std::uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  // The frame follows the owner's right and bottom edges when the owner is resized.
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evBroadcast | evMouseUp;
}

const TPalette& TFrame::GetPalette() const {
  static const TPalette p{1, 1, 2, 2, 3};
  return p;
}

void TFrame::Draw() {
  auto* w = dynamic_cast<TWindow*>(owner);
  std::uint16_t cFrame, cTitle;
  // Dragging takes precedence over an inactive state, which takes precedence over the active look.
  if (state & sfDragging) {
    cFrame = 0x0505;
    cTitle = 0x0005;
  } else if (!(state & sfActive)) {
    cFrame = 0x0101;
    cTitle = 0x0002;
  } else {
    cFrame = 0x0503;
    cTitle = 0x0004;
  }
  const TAttrPair frameAttrs = GetColor(cFrame);
  // The low byte colours the lines; the full pair goes to the icons so their ~-marked parts get
  // the second colour.
  const std::uint8_t frameAttr = static_cast<std::uint8_t>(frameAttrs & 0xFF);
  const std::uint8_t titleAttr = static_cast<std::uint8_t>(GetColor(cTitle) & 0xFF);
  // Double lines only when the frame is active and not being dragged.
  const FrameChars& fc = (state & sfActive) && !(state & sfDragging) ? kDouble : kSingle;
  const int width = std::min(size.x, maxViewWidth);
  const std::uint8_t flags = w ? w->flags : 0;
  const bool active = (state & sfActive) != 0;
  TDrawBuffer b;

  // Top line: corners, title, number, close box and zoom icon.
  b.moveChar(0, fc.h, frameAttr, width);
  b.putChar(0, fc.tl);
  b.putChar(width - 1, fc.tr);
  if (w) {
    // Ten columns are kept for the corners and margins, six more when a close box or zoom icon is
    // present: width 40 with a close box leaves 24.
    int room = width - 10;
    if (flags & (wfClose | wfZoom)) room -= 6;
    if (room > 0) {
      std::string title = w->GetTitle(room);
      if (static_cast<int>(title.size()) > room) title.resize(static_cast<std::size_t>(room));
      if (!title.empty()) {
        const int len = static_cast<int>(title.size());
        // The title is centred with one blank on each side: width 40 and a 5-character title put
        // it at columns 17..21, with blanks at 16 and 22.
        const int i = (width - len) / 2;
        b.moveChar(i - 1, ' ', titleAttr, 1);
        b.moveStr(i, title, titleAttr);
        b.moveChar(i + len, ' ', titleAttr, 1);
      }
    }
    // Only numbers 0..9 are shown, placed further left when the zoom icon takes the right end.
    if (w->number != wnNoNumber && w->number < 10) {
      const int at = width - ((flags & wfZoom) ? 7 : 3);
      if (at > 0) b.putChar(at, static_cast<std::uint8_t>('0' + w->number));
    }
    if (active) {
      // Columns 2..4, the same range HandleEvent checks for the close box.
      if (flags & wfClose) b.moveCStr(2, "[~\xFE~]", frameAttrs);
      if ((flags & wfZoom) && width >= 8) {
        TPoint minS, maxS;
        w->SizeLimits(minS, maxS);
        // The icon depends on whether the window already has its maximum size.
        b.moveCStr(width - 5, w->size == maxS ? "[~\x12~]" : "[~\x18~]", frameAttrs);
      }
    }
  }
  WriteLine(0, 0, width, 1, b);

  // Sides with the interior blank.
  if (size.y > 2) {
    b.moveChar(0, ' ', frameAttr, width);
    b.putChar(0, fc.v);
    b.putChar(width - 1, fc.v);
    // One call writes the same side row into every interior row.
    WriteLine(0, 1, width, size.y - 2, b);
  }

  // Bottom line, with the resize corner of an active growable window.
  if (size.y > 1) {
    b.moveChar(0, fc.h, frameAttr, width);
    b.putChar(0, fc.bl);
    b.putChar(width - 1, fc.br);
    // The resize mark takes the last two columns, the same cells HandleEvent treats as the corner.
    if (active && (flags & wfGrow) && width >= 2) b.moveCStr(width - 2, "~\xC4\xD9~", frameAttrs);
    WriteLine(0, size.y - 1, width, 1, b);
  }
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto* w = dynamic_cast<TWindow*>(owner);
  // Only mouse presses on a frame owned by a window are handled.
  if (!w || event.what != evMouseDown) return;
  const TPoint m = MakeLocal(event.mouse.where);
  if (m.y == 0) {
    if ((w->flags & wfClose) && (state & sfActive) && m.x >= 2 && m.x <= 4) {
      // The close box acts when the button is let go over it.
      TEvent e = event;
      // Mouse moves are followed until the button is released; the window closes only if it is
      // released on the exact cell where it was pressed.
      while (MouseEvent(e, evMouseMove)) {
      }
      if (e.what == evMouseUp && MakeLocal(e.mouse.where) == m) {
        PutEvent(TEvent::command(cmClose, w));
      }
      ClearEvent(event);
      return;
    }
    // The zoom icon spans columns size.x-5..size.x-3; a double-click anywhere on the top line
    // outside the close box zooms as well.
    if ((w->flags & wfZoom) && (state & sfActive) &&
        ((m.x >= size.x - 5 && m.x <= size.x - 3) || (event.mouse.eventFlags & meDoubleClick))) {
      PutEvent(TEvent::command(cmZoom, w));
      ClearEvent(event);
      return;
    }
    // Any other press on the top line moves the window within its owner's extent, or within its
    // own bounds when it has no owner.
    if (w->flags & wfMove) {
      TRect limits = w->owner ? w->owner->getExtent() : w->getBounds();
      TPoint minS, maxS;
      w->SizeLimits(minS, maxS);
      w->DragView(event, static_cast<std::uint8_t>(w->dragMode | dmDragMove), limits, minS, maxS);
      ClearEvent(event);
    }
  } else if ((w->flags & wfGrow) && (state & sfActive) && m.y == size.y - 1 && m.x >= size.x - 2) {
    TRect limits = w->owner ? w->owner->getExtent() : w->getBounds();
    TPoint minS, maxS;
    w->SizeLimits(minS, maxS);
    w->DragView(event, static_cast<std::uint8_t>(w->dragMode | dmDragGrow), limits, minS, maxS);
    ClearEvent(event);
  }
}

void TFrame::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  // Both states change the line style and colours, so the frame is redrawn.
  if (aState & (sfActive | sfDragging)) DrawView();
}

}  // namespace kit
