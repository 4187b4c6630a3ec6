// The screen as the kit sees it: a grid of cells, each a Unicode character and a DOS text
// attribute (low nibble foreground, high nibble background). Views draw the program's own
// text as OEM bytes of the screen code page, which the screen turns into the characters
// that code page shows there; text of other sets (message data) is drawn as characters.
// A wide character takes two cells. Backends show the screen; tests read it.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/codepage.h"
#include "kit/geometry.h"

namespace kit {

// Cell::wide.
enum : std::uint8_t {
  cwNarrow = 0,
  cwLead = 1,   // the left half of a wide character
  cwTrail = 2,  // its right half
};

struct TScreenCell {
  // A code point; with `oem` set, an OEM byte of the screen code page instead (as views
  // draw the program's own text), which the screen turns into a code point when the cell
  // is put on it. TScreenCell{' ', 0x07} is a blank either way.
  std::uint32_t ch : 21 = ' ';
  std::uint32_t attr : 8 = 0x07;
  std::uint32_t oem : 1 = 0;
  std::uint32_t wide : 2 = cwNarrow;

  static constexpr TScreenCell oemChar(std::uint8_t byte, std::uint8_t attr) {
    return TScreenCell{byte, attr, 1, cwNarrow};
  }
  friend bool operator==(const TScreenCell& a, const TScreenCell& b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }
};
static_assert(sizeof(TScreenCell) == 4);

// What a terminal shows for a character of a cell: a blank for U+0000, a question mark for
// the other control characters and for what is no character, else the character itself.
char32_t ShownChar(char32_t c);

class Screen {
 public:
  Screen(int width = 80, int height = 25) { resize(width, height); }

  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  TPoint size() const { return {width_, height_}; }

  // The code page of the OEM bytes views draw (CP437 unless set).
  void setCodePage(std::shared_ptr<const CodePage> codePage);
  const CodePage& codePage() const { return *codePage_; }

  // Out-of-range reads give a blank cell; out-of-range writes are dropped. A cell put
  // with an OEM byte holds the character the code page shows for it.
  TScreenCell cell(int x, int y) const;
  void put(int x, int y, TScreenCell c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cells_[static_cast<std::size_t>(y) * width_ + x] = c.oem ? fromOem(c) : c;
  }
  void fill(TScreenCell c);
  const TScreenCell* row(int y) const { return &cells_[static_cast<std::size_t>(y) * width_]; }

  // The character shown in a cell and the columns it takes: 2 for a whole wide
  // character's left half, 0 for its right half, 1 else. Half of a wide character whose
  // other half was drawn over shows as a blank; a character that would not take exactly
  // its cells (a combining mark in a cell of its own) as "?"; controls as ShownChar.
  struct Shown {
    char32_t ch = ' ';
    int width = 1;
  };
  Shown shown(int x, int y) const;

  // The characters of one row as OEM bytes of the code page, one per cell (a character
  // the code page lacks as "?", the right half of a wide character as a blank), for tests
  // and dumps of the program's own text.
  std::string text(int y) const;
  // One row as the user sees it, in UTF-8: a wide character once.
  std::string utf8(int y) const;
  std::uint8_t attr(int x, int y) const { return static_cast<std::uint8_t>(cell(x, y).attr); }

  // Hardware cursor wanted by the views.
  TPoint cursor;
  bool cursorVisible = false;
  bool cursorInsert = false;  // block shape for overwrite-off (insert) mode

 private:
  bool wholeWide(int x, int y) const;
  TScreenCell fromOem(TScreenCell c) const {
    c.ch = oemChars_[c.ch & 0xFF];
    c.oem = 0;
    c.wide = cwNarrow;
    return c;
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<TScreenCell> cells_;
  std::shared_ptr<const CodePage> codePage_;
  const char32_t* oemChars_ = nullptr;  // the code page's screen characters
};

// The CP437 code page, shared by every screen that is given no other.
const std::shared_ptr<const CodePage>& DefaultCodePage();

}  // namespace kit
