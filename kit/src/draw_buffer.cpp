#include "kit/draw_buffer.h"

namespace kit {

void TDrawBuffer::moveChar(int indent, std::uint8_t c, std::uint8_t attr, int count) {
  for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
    if (i < 0) continue;
    if (c) cells_[i].ch = c;
    if (attr) cells_[i].attr = attr;
  }
}

int TDrawBuffer::moveStr(int indent, std::string_view str, std::uint8_t attr) {
  int n = 0;
  for (char ch : str) {
    const int i = indent + n;
    if (i >= maxViewWidth) break;
    if (i >= 0) {
      cells_[i].ch = static_cast<std::uint8_t>(ch);
      if (attr) cells_[i].attr = attr;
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
    if (i >= 0) {
      cells_[i].ch = static_cast<std::uint8_t>(ch);
      cells_[i].attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    }
    ++n;
  }
  return n;
}

void TDrawBuffer::moveBuf(int indent, const std::uint8_t* src, std::uint8_t attr, int count) {
  for (int k = 0; k < count; ++k) {
    const int i = indent + k;
    if (i >= maxViewWidth) break;
    if (i < 0) continue;
    cells_[i].ch = src[k];
    if (attr) cells_[i].attr = attr;
  }
}

void TDrawBuffer::putChar(int indent, std::uint8_t c) {
  if (indent >= 0 && indent < maxViewWidth) cells_[indent].ch = c;
}

void TDrawBuffer::putAttribute(int indent, std::uint8_t attr) {
  if (indent >= 0 && indent < maxViewWidth) cells_[indent].attr = attr;
}

int cstrLen(std::string_view str) {
  int n = 0;
  for (char ch : str)
    if (ch != '~') ++n;
  return n;
}

}  // namespace kit
