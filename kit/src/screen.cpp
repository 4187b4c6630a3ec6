/*
 * Holds a grid of screen cells, width times height, that is always at least one cell each way, and
 * turns rows back into text. Wide characters take a lead cell and a trail cell; `shown` accepts
 * the pair only when both halves line up, so that `utf8` can skip the trail cell and print stray
 * halves as blanks.
 */
#include "kit/screen.h"

#include <algorithm>

namespace kit {

// NUL shows as a blank. Control codes, surrogates and values past the Unicode range show as '?'.
char32_t ShownChar(char32_t c) {
  if (c == 0) return U' ';
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return U'?';
  return c;
}

const std::shared_ptr<const CodePage>& DefaultCodePage() {
  static const std::shared_ptr<const CodePage> cp437 = std::make_shared<const CodePage>("CP437");
  return cp437;
}

// Every cell is reset to its default, so the old contents are lost. The caller must draw again
// after a resize.
void Screen::resize(int width, int height) {
  if (!codePage_) setCodePage(DefaultCodePage());
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  cells_.assign(static_cast<std::size_t>(width_) * height_, TScreenCell{});
}

// A null page falls back to the default, so `codePage_` and `oemChars_` are never left unset.
void Screen::setCodePage(std::shared_ptr<const CodePage> codePage) {
  codePage_ = codePage ? std::move(codePage) : DefaultCodePage();
  oemChars_ = codePage_->screenChars().data();
}

TScreenCell Screen::cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return TScreenCell{};
  return cells_[static_cast<std::size_t>(y) * width_ + x];
}

// Cells marked as OEM are converted once here, so every cell in the grid holds the same form.
void Screen::fill(TScreenCell c) {
  std::fill(cells_.begin(), cells_.end(), c.oem ? fromOem(c) : c);
}

bool Screen::wholeWide(int x, int y) const {
  return cell(x, y).wide == cwLead && x + 1 < width_ && cell(x + 1, y).wide == cwTrail &&
         charWidth(cell(x, y).ch) == 2;
}

// A lead cell gives the character with width 2 and its trail gives width 0. A lead or trail that
// is missing its partner becomes a blank of width 1.
Screen::Shown Screen::shown(int x, int y) const {
  const TScreenCell c = cell(x, y);
  if (c.wide == cwLead) return wholeWide(x, y) ? Shown{c.ch, 2} : Shown{U' ', 1};
  if (c.wide == cwTrail) return x > 0 && wholeWide(x - 1, y) ? Shown{U' ', 0} : Shown{U' ', 1};
  const char32_t u = ShownChar(c.ch);
  // Only what takes one column here: a combining mark would join the cell before it.
  if (u == c.ch && u >= 0x300 && charWidth(u) != 1) return {U'?', 1};
  return {u, 1};
}

std::string Screen::text(int y) const {
  std::string s;
  if (y < 0 || y >= height_) return s;
  s.reserve(width_);
  for (int x = 0; x < width_; ++x) {
    const TScreenCell c = cell(x, y);
    // Only narrow cells are mapped through the code page. A trail cell gives a space, and a lead
    // cell or a character with no byte gives '?', so a wide character comes out as "? ".
    const auto b = c.wide == cwNarrow ? codePage_->fromUnicode(c.ch) : std::nullopt;
    s.push_back(b ? static_cast<char>(*b) : c.wide == cwTrail ? ' ' : '?');
  }
  return s;
}

std::string Screen::utf8(int y) const {
  std::string s;
  if (y < 0 || y >= height_) return s;
  for (int x = 0; x < width_; ++x) {
    const Shown c = shown(x, y);
    // A width of 0 marks the trail of a whole wide pair, which was already printed with its lead.
    if (c.width > 0) appendUtf8(s, c.ch);
  }
  return s;
}

}  // namespace kit
