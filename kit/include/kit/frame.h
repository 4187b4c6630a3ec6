// TFrame: the border of a window, with title, close box, zoom icon, number and
// resize corner. It is the window's backmost subview, so views placed on the
// border lines draw over it.
#pragma once

#include "kit/view.h"

namespace kit {

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  const TPalette& GetPalette() const override;
};

}  // namespace kit
