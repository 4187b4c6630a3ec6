#include "kit/draw_buffer.h"

namespace kit {

void TDrawBuffer::moveChar(int indent, std::uint8_t c, std::uint8_t attr, int count) {
  for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
    if (i < 0) continue;
    TScreenCell& cell = cells_[i];
    if (c) cell = TScreenCell::oemChar(c, static_cast<std::uint8_t>(cell.attr));
    if (attr) cell.attr = attr;
  }
}

int TDrawBuffer::moveStr(int indent, std::string_view str, std::uint8_t attr) {
  int n = 0;
  for (char ch : str) {
    const int i = indent + n;
    if (i >= maxViewWidth) break;
    if (i >= 0) {
      TScreenCell& cell = cells_[i];
      cell = TScreenCell::oemChar(static_cast<std::uint8_t>(ch),
                                  attr ? attr : static_cast<std::uint8_t>(cell.attr));
    }
    ++n;
  }
  return n;
}

int TDrawBuffer::moveCStr(int indent, std::string_view str, TAttrPair attrs) {
  bool high = false;
  int n = 0;
  for (char ch : str) {
    if (ch == '~') {
      high = !high;
      continue;
    }
    const int i = indent + n;
    if (i >= maxViewWidth) break;
    if (i >= 0)
      cells_[i] = TScreenCell::oemChar(static_cast<std::uint8_t>(ch),
                                       static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF));
    ++n;
  }
  return n;
}

void TDrawBuffer::moveBuf(int indent, const std::uint8_t* src, std::uint8_t attr, int count) {
  for (int k = 0; k < count; ++k) {
    const int i = indent + k;
    if (i >= maxViewWidth) break;
    if (i < 0) continue;
    TScreenCell& cell = cells_[i];
    cell = TScreenCell::oemChar(src[k], attr ? attr : static_cast<std::uint8_t>(cell.attr));
  }
}

void TDrawBuffer::putChar(int indent, std::uint8_t c) {
  if (indent >= 0 && indent < maxViewWidth)
    cells_[indent] = TScreenCell::oemChar(c, static_cast<std::uint8_t>(cells_[indent].attr));
}

void TDrawBuffer::putAttribute(int indent, std::uint8_t attr) {
  if (indent >= 0 && indent < maxViewWidth) cells_[indent].attr = attr;
}

int cellWidth(char32_t c) {
  if (c < 0x20 || c == 0x7F) return 1;  // shown through the code page
  const int w = charWidth(c);
  return w < 0 ? 1 : w;  // U+FFFD stands in
}

int textWidth(std::u32string_view text) {
  int n = 0;
  for (const char32_t c : text) n += cellWidth(c);
  return n;
}

int TDrawBuffer::moveText(int indent, std::u32string_view text, std::uint8_t attr) {
  int x = indent;
  for (const char32_t c : text) {
    if (x >= maxViewWidth) break;
    TScreenCell cell;
    if (c < 0x20 || c == 0x7F) {
      put(x++, TScreenCell::oemChar(static_cast<std::uint8_t>(c), 0), attr);
      continue;
    }
    const int w = charWidth(c);
    if (w == 0) continue;
    cell.ch = w < 0 ? 0xFFFD : c;
    if (w == 2) {
      if (x < 0 || x + 1 >= maxViewWidth) {
        // Half of it would fall outside: the half inside is a blank.
        put(x, TScreenCell{}, attr);
        put(x + 1, TScreenCell{}, attr);
      } else {
        cell.wide = cwLead;
        put(x, cell, attr);
        cell.wide = cwTrail;
        put(x + 1, cell, attr);
      }
      x += 2;
      continue;
    }
    put(x++, cell, attr);
  }
  return x - indent;
}

int TDrawBuffer::moveUtf8(int indent, std::string_view utf8, std::uint8_t attr) {
  std::u32string text;
  text.reserve(utf8.size());
  while (!utf8.empty()) {
    // A bad sequence is one U+FFFD per byte.
    std::size_t used = 0;
    const auto c = decodeUtf8(utf8, used);
    if (!c) used = 1;
    text += c ? *c : U'\uFFFD';
    utf8.remove_prefix(used);
  }
  return moveText(indent, text, attr);
}

int cstrLen(std::string_view str) {
  int n = 0;
  for (char ch : str)
    if (ch != '~') ++n;
  return n;
}

}  // namespace kit
