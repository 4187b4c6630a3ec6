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
  static TPalette range(std::uint8_t first, std::size_t n);  // first, first+1, ...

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

// The kit's standard application palette of each mode: 127 entries (1
// desktop; 2-7 menus; 8-15 blue windows; 16-23 cyan windows; 24-31 gray
// windows; 32-63 gray dialogs; 64-95 blue dialogs; 96-127 cyan dialogs).
// It is what TProgram::GetPalette answers. A program with colours of its
// own appends entries behind these (AppPaletteWith), keeps the result as
// its data and answers it from its GetPalette; views keep palette indices
// and map them when they draw, so a changed entry shows at the next redraw.
inline constexpr int standardPaletteSize = 127;
const TPalette& standardAppPalette(int mode);
TPalette AppPaletteWith(int mode, std::initializer_list<std::uint8_t> own);

// Window palette choices (TWindow::palette) and dialog palette choices.
enum : int { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };
enum : int { dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2 };

}  // namespace kit
