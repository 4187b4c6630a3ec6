/*
 * Shows a window onto content of size `limit`, offset by `delta`, and takes the offset from the
 * attached scroll bars when they exist. `drawLock_` counts nested updates, and `drawFlag_` records
 * a redraw that was put off. `checkDraw` draws once when the last lock is released, so changing
 * both bars costs one draw. The bars' change broadcasts reach `HandleEvent` and are turned into
 * `ScrollDraw`.
 */
#include "kit/scroller.h"

#include <algorithm>

#include "kit/scroll_bar.h"

namespace kit {

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
  options |= ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
}

const TPalette& TScroller::GetPalette() const {
  // Normal and highlighted text of the window.
  static const TPalette p{6, 7};
  return p;
}

void TScroller::checkDraw() {
  if (drawLock_ == 0 && drawFlag_) {
    drawFlag_ = false;
    DrawView();
  }
}

void TScroller::ScrollDraw() {
  TPoint d = delta;
  if (hScrollBar) d.x = hScrollBar->value;
  if (vScrollBar) d.y = vScrollBar->value;
  if (d == delta) return;
  // The cursor is moved opposite to the scroll so it stays on the same content. For example, when
  // `delta.y` goes from 0 to 5, a cursor at row 7 moves to row 2.
  SetCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
  delta = d;
  if (drawLock_ != 0)
    drawFlag_ = true;
  else
    DrawView();
}

void TScroller::ScrollTo(int x, int y) {
  ++drawLock_;
  if (hScrollBar)
    hScrollBar->SetValue(x);
  else if (x != delta.x) {
    // Without a bar, the offset is clamped to the overhang. A limit of 80 on a view 20 wide allows
    // 0 to 60.
    delta.x = std::clamp(x, 0, std::max(limit.x - size.x, 0));
    drawFlag_ = true;
  }
  if (vScrollBar)
    vScrollBar->SetValue(y);
  else if (y != delta.y) {
    delta.y = std::clamp(y, 0, std::max(limit.y - size.y, 0));
    drawFlag_ = true;
  }
  ScrollDraw();
  --drawLock_;
  checkDraw();
}

void TScroller::SetLimit(int x, int y) {
  limit = {x, y};
  ++drawLock_;
  if (hScrollBar)
    hScrollBar->SetParams(hScrollBar->value, 0, std::max(x - size.x, 0), std::max(size.x - 1, 1),
                          hScrollBar->arStep);
  if (vScrollBar)
    vScrollBar->SetParams(vScrollBar->value, 0, std::max(y - size.y, 0), std::max(size.y - 1, 1),
                          vScrollBar->arStep);
  ScrollDraw();
  --drawLock_;
  checkDraw();
}

void TScroller::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
      ((hScrollBar && event.message.infoPtr == hScrollBar) ||
       (vScrollBar && event.message.infoPtr == vScrollBar))) {
    ScrollDraw();
  } else if (event.what == evMouseWheel && vScrollBar &&
             (event.mouse.eventFlags & (meWheelUp | meWheelDown))) {
    // The wheel over the text turns it as over its scroll bar.
    vScrollBar->HandleEvent(event);
  }
}

void TScroller::showSBar(TScrollBar* bar) {
  if (!bar) return;
  // Each bar is shown or hidden to follow the scroller's active and selected state.
  if (GetState(sfActive | sfSelected))
    bar->Show();
  else
    bar->Hide();
}

void TScroller::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfSelected)) {
    showSBar(hScrollBar);
    showSBar(vScrollBar);
  }
}

void TScroller::ChangeBounds(const TRect& bounds) {
  setBounds(bounds);
  // The outer lock keeps SetLimit's own `checkDraw` from drawing. The pending flag is then
  // dropped, because one `DrawView` follows anyway.
  ++drawLock_;
  SetLimit(limit.x, limit.y);
  --drawLock_;
  drawFlag_ = false;
  DrawView();
}

}  // namespace kit
