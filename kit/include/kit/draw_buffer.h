// One line of cells built by a view's Draw before it is written out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/palette.h"
#include "kit/screen.h"

namespace kit {

inline constexpr int maxViewWidth = 1024;

class TDrawBuffer {
 public:
  TDrawBuffer() { cells_.fill(TScreenCell{' ', 0x07}); }

  // count cells of c from indent; attr 0 keeps each cell's attribute, c 0
  // keeps each cell's character.
  void moveChar(int indent, std::uint8_t c, std::uint8_t attr, int count);
  // Text from indent; returns the number of cells written.
  int moveStr(int indent, std::string_view str, std::uint8_t attr);
  // Text with ~hotkey~ marks: text between tildes takes the high byte of
  // attrs, the rest the low byte; the tildes take no room.
  int moveCStr(int indent, std::string_view str, TAttrPair attrs);
  // Raw bytes; attr 0 keeps each cell's attribute.
  void moveBuf(int indent, const std::uint8_t* src, std::uint8_t attr, int count);
  void putChar(int indent, std::uint8_t c);
  void putAttribute(int indent, std::uint8_t attr);

  TScreenCell& operator[](int i) { return cells_[static_cast<std::size_t>(i)]; }
  const TScreenCell& operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }
  const TScreenCell* data() const { return cells_.data(); }

 private:
  std::array<TScreenCell, maxViewWidth> cells_;
};

// Width of a text on screen with its ~ marks left out.
int cstrLen(std::string_view str);

}  // namespace kit
