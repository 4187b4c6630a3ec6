// Two small text views shared by the message windows and the Product Codes
// dialog: TColorText, one line in an attribute fixed when it is built, and
// TPaletteText, a static text drawn through one chosen index of its owner's
// palette.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/palette.h"
#include "kit/static_text.h"
#include "kit/view.h"

namespace editor {

class TColorText : public kit::TView {
 public:
  static constexpr std::size_t kMaxText = 255;

  // `color` is an attribute, not a palette index: callers pass the
  // application's colour of an entry (see AppColor) as it is now.
  TColorText(const kit::TRect& bounds, std::string_view text, std::uint8_t color);

  // Blanks over the whole width, the text from column 0, all in Color.
  void Draw() override;

  // Changed directly by the windows; they redraw the view afterwards.
  std::string Text;
  std::uint8_t Color;
};

class TPaletteText : public kit::TStaticText {
 public:
  TPaletteText(const kit::TRect& bounds, std::uint8_t paletteIndex, std::string_view text);
  const kit::TPalette& GetPalette() const override;

 private:
  kit::TPalette palette_;
};

// The attribute of application palette entry n in the palette now in use
// (the error attribute when no application runs).
std::uint8_t AppColor(std::uint8_t n);

}  // namespace editor
