// Palettes: a view's palette is a string of indices into its owner's palette;
// the chain ends at the application, whose palette holds the attributes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kit {

class TPalette {
 public:
  TPalette() = default;
  TPalette(std::initializer_list<std::uint8_t> entries) : data_(entries.begin(), entries.end()) {}
  TPalette(const std::uint8_t* entries, std::size_t n) : data_(entries, entries + n) {}
  static TPalette range(std::uint8_t first, std::size_t n);   // first, first+1, ...

  int size() const { return static_cast<int>(data_.size()); }
  bool empty() const { return data_.empty(); }
  // Entries are numbered from 1, as colour indices are.
  std::uint8_t operator[](int index) const { return data_[static_cast<std::size_t>(index - 1)]; }
  std::uint8_t& operator[](int index) { return data_[static_cast<std::size_t>(index - 1)]; }
  const std::basic_string<std::uint8_t>& bytes() const { return data_; }
  std::basic_string<std::uint8_t>& bytes() { return data_; }
  friend bool operator==(const TPalette&, const TPalette&) = default;

 private:
  std::basic_string<std::uint8_t> data_;
};

// Attribute shown where a colour index cannot be mapped.
inline constexpr std::uint8_t errorAttr = 0xCF;
// Attribute of the cells under a view's shadow.
inline constexpr std::uint8_t shadowAttr = 0x08;

// Two attributes in one word: low byte normal, high byte highlight (hotkeys).
using TAttrPair = std::uint16_t;

// Application palette modes.
enum : int { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };

inline constexpr int appPaletteSize = 132;

// The default application palettes (entries 1-127 keep the classic kit's
// meaning, 128-132 are the program's). Programs may replace them at run time.
const TPalette& defaultAppPalette(int mode);

// Window palette choices (TWindow::palette) and dialog palette choices.
enum : int { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };
enum : int { dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2 };

}  // namespace kit
