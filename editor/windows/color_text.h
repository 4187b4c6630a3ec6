// Two small text views shared by the message windows and the Product Codes
// dialog: TColorText, one line in the colour of an application palette
// entry, and TPaletteText, a static text drawn through one chosen index of
// its owner's palette (TMsgDataText, one for message data). Both map their index each time they
// draw, so a palette change recolours them at the next redraw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/palette.h"
#include "kit/static_text.h"
#include "kit/view.h"
#include "packet/charset.h"

namespace editor {

class TColorText : public kit::TView {
 public:
  static constexpr std::size_t kMaxText = 255;

  // `entry` is an application palette entry (1-based, e.g. 128 for
  // "Context"), not an attribute.
  TColorText(const kit::TRect& bounds, std::string_view text, std::uint8_t entry);

  // Blanks over the whole width, the text from column 0, all in the
  // attribute the application palette holds for Entry now.
  void Draw() override;

  // Changed directly by the windows; they redraw the view afterwards.
  std::string Text;
  std::uint8_t Entry;
  // The set Text is written in when it is message data; null: the program's own text.
  const packet::Charset* set = nullptr;
};

class TPaletteText : public kit::TStaticText {
 public:
  TPaletteText(const kit::TRect& bounds, std::uint8_t paletteIndex, std::string_view text);
  const kit::TPalette& GetPalette() const override;

 private:
  kit::TPalette palette_;
};

// A TPaletteText whose text is message data: with a set, its bytes are drawn as the
// characters of that set on one line from column 0; without one, as the program's own
// text.
class TMsgDataText : public TPaletteText {
 public:
  using TPaletteText::TPaletteText;
  void Draw() override;

  const packet::Charset* set = nullptr;
};

// The attribute of application palette entry n in the palette now in use
// (the error attribute when no application runs).
std::uint8_t AppColor(std::uint8_t n);

}  // namespace editor
