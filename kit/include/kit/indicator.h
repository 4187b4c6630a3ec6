// TIndicator: the cursor's line and column on a window's frame, with a mark
// while the text is modified. Placed over the frame by the edit window; the
// colon sits in the indicator's ninth cell, so the numbers stay in place.
#pragma once

#include <string>

#include "kit/view.h"

namespace kit {

class TIndicator : public TView {
 public:
  explicit TIndicator(const TRect& bounds);

  // location: column and line, 0-based; shown 1-based.
  virtual void SetValue(TPoint aLocation, bool aModified);
  // The line:column text as drawn, " 12:5 ".
  std::string Text() const;

  void Draw() override;
  const TPalette& GetPalette() const override;
  void SetState(std::uint16_t aState, bool enable) override;

  TPoint location;
  bool modified = false;

  static constexpr std::uint8_t modifiedMark = 0x0F;  // the sun glyph
};

}  // namespace kit
