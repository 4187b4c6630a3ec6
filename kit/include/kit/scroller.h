// TScroller: a view onto a larger virtual area of limit.x by limit.y cells,
// shown from the offset delta. Optional scroll bars move the offset and
// follow it.
#pragma once

#include "kit/view.h"

namespace kit {

class TScrollBar;

class TScroller : public TView {
 public:
  TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

  // Moves the offset: through the scroll bars where there are any (which
  // clamp it), straight into delta on an axis without one.
  void ScrollTo(int x, int y);
  // The size of the virtual area; the bars' ranges follow.
  void SetLimit(int x, int y);
  // Takes the offset from the bars and redraws when it changed.
  virtual void ScrollDraw();

  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  const TPalette& GetPalette() const override;

  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;
  TPoint delta;
  TPoint limit;

 protected:
  // While drawLock_ > 0 changes only mark the view for a redraw.
  void checkDraw();
  int drawLock_ = 0;
  bool drawFlag_ = false;

 private:
  void showSBar(TScrollBar* bar);
};

}  // namespace kit
