#include "kit/screen.h"

#include <algorithm>

namespace kit {

void Screen::resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  cells_.assign(static_cast<std::size_t>(width_) * height_, TScreenCell{});
}

TScreenCell Screen::cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return cells_[static_cast<std::size_t>(y) * width_ + x];
}

void Screen::put(int x, int y, TScreenCell c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cells_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Screen::fill(TScreenCell c) {
  std::fill(cells_.begin(), cells_.end(), c);
}

std::string Screen::text(int y) const {
  std::string s;
  if (y < 0 || y >= height_) return s;
  s.reserve(width_);
  for (int x = 0; x < width_; ++x) s.push_back(static_cast<char>(cell(x, y).ch));
  return s;
}

}  // namespace kit
