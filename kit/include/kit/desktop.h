// The desktop: a background and the windows above it.
#pragma once

#include "kit/group.h"

namespace kit {

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, std::uint8_t pattern);
  void Draw() override;
  const TPalette& GetPalette() const override;
  std::uint8_t pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);
  void HandleEvent(TEvent& event) override;
  // Arranges the tileable windows side by side within r, or overlapping.
  void Tile(const TRect& r);
  void Cascade(const TRect& r);

  TBackground* background = nullptr;
  static std::uint8_t defaultBkgrnd;
};

}  // namespace kit
