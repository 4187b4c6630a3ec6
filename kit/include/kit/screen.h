// The screen as the kit sees it: a grid of cells, each an OEM character byte
// and a DOS text attribute (low nibble foreground, high nibble background).
// Backends show it; tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/geometry.h"

namespace kit {

struct TScreenCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

class Screen {
 public:
  Screen(int width = 80, int height = 25) { resize(width, height); }

  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  TPoint size() const { return {width_, height_}; }

  // Out-of-range reads give a blank cell; out-of-range writes are dropped.
  TScreenCell cell(int x, int y) const;
  void put(int x, int y, TScreenCell c);
  void fill(TScreenCell c);
  const TScreenCell* row(int y) const { return &cells_[static_cast<std::size_t>(y) * width_]; }

  // The characters of one row as bytes, for tests and dumps.
  std::string text(int y) const;
  std::uint8_t attr(int x, int y) const { return cell(x, y).attr; }

  // Hardware cursor wanted by the views.
  TPoint cursor;
  bool cursorVisible = false;
  bool cursorInsert = false;  // block shape for overwrite-off (insert) mode

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TScreenCell> cells_;
};

}  // namespace kit
