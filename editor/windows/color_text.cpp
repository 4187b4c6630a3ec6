/*
 * Draws one-line texts in a chosen colour, decoding the bytes through a character set when one is
 * attached, and falls back to the kit's error attribute when there is no application.
 */
#include "windows/color_text.h"

#include <algorithm>

#include "kit/draw_buffer.h"
#include "kit/program.h"

namespace editor {

TColorText::TColorText(const kit::TRect& bounds, std::string_view text, std::uint8_t entry)
    : kit::TView(bounds), Text(text.substr(0, kMaxText)), Entry(entry) {}

void TColorText::Draw() {
  const std::uint8_t color = AppColor(Entry);
  kit::TDrawBuffer b;
  // The width is capped at maxViewWidth, the most the draw buffer is filled with.
  const int width = std::min(size.x, kit::maxViewWidth);
  b.moveChar(0, ' ', color, width);
  const std::string_view shown = std::string_view(Text).substr(0, kMaxText);
  // With a set the decoded text is written whole; without one the raw bytes are cut to the width.
  if (set)
    b.moveText(0, set->decode(shown), color);
  else
    b.moveStr(0, shown.substr(0, static_cast<std::size_t>(std::max(width, 0))), color);
  WriteLine(0, 0, width, 1, b);
}

TPaletteText::TPaletteText(const kit::TRect& bounds, std::uint8_t paletteIndex,
                           std::string_view text)
    : kit::TStaticText(bounds, text), palette_{paletteIndex} {}

const kit::TPalette& TPaletteText::GetPalette() const {
  // palette_ holds only paletteIndex, so colour 1 of this view maps to that entry of its owner.
  return palette_;
}

void TMsgDataText::Draw() {
  // Without a set the text is drawn by TPaletteText as plain static text.
  if (!set) {
    TPaletteText::Draw();
    return;
  }
  const std::uint8_t color = MapColor(1);
  const int width = std::min(size.x, kit::maxViewWidth);
  kit::TDrawBuffer b;
  b.moveChar(0, ' ', color, width);
  b.moveText(0, set->decode(text), color);
  WriteLine(0, 0, width, 1, b);
}

std::uint8_t AppColor(std::uint8_t n) {
  // Without an application, as in tests, every entry gives kit::errorAttr.
  return kit::application ? kit::application->AppColor(n) : kit::errorAttr;
}

}  // namespace editor
