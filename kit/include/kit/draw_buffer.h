// One line of cells built by a view's Draw before it is written out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/palette.h"
#include "kit/screen.h"

namespace kit {

inline constexpr int maxViewWidth = 1024;

// The OEM calls (moveChar, moveStr, moveCStr, moveBuf, putChar) take the program's own
// text, bytes of the screen code page; moveText and moveUtf8 take characters, for text of
// any set (message data).
class TDrawBuffer {
 public:
  // Every cell a blank.
  TDrawBuffer();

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

  // Characters from indent (which may be negative: the cells before 0 are left out);
  // attr 0 keeps each cell's attribute. Returns the columns the text takes (textWidth).
  // A wide character takes two cells; where only one of them is in the buffer, that one
  // is a blank. A character of no width (a combining mark) is left out, a control
  // character shows as the screen code page shows that byte (as moveStr would), and a
  // character the terminal cannot show as U+FFFD.
  int moveText(int indent, std::u32string_view text, std::uint8_t attr);
  // The same for UTF-8, each byte of a malformed sequence one U+FFFD.
  int moveUtf8(int indent, std::string_view utf8, std::uint8_t attr);

  TDrawBuffer(const TDrawBuffer&) = delete;
  TDrawBuffer& operator=(const TDrawBuffer&) = delete;

  TScreenCell& operator[](int i) { return cells_[i]; }
  const TScreenCell& operator[](int i) const { return cells_[i]; }
  const TScreenCell* data() const { return cells_; }

 private:
  void put(int i, TScreenCell c, std::uint8_t attr) {
    if (i < 0 || i >= maxViewWidth) return;
    if (attr)
      c.attr = attr;
    else
      c.attr = cells_[static_cast<std::size_t>(i)].attr;
    cells_[static_cast<std::size_t>(i)] = c;
  }

  // The cells live in plain storage that the constructor fills by copying: an array of
  // cells would first set each to its default, one by one.
  alignas(TScreenCell) unsigned char storage_[maxViewWidth * sizeof(TScreenCell)];
  TScreenCell* cells_ = nullptr;
};

// Width of a text on screen with its ~ marks left out.
int cstrLen(std::string_view str);
// The columns moveText gives a character (0, 1 or 2) and a text.
int cellWidth(char32_t c);
int textWidth(std::u32string_view text);

}  // namespace kit
