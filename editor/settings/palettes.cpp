#include "settings/palettes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kit/palette.h"
#include "settings/regular_file.h"

namespace editor {
namespace {

static_assert(kAppPaletteSize == kit::standardPaletteSize + 5);

// The shipped tables: the kit's standard entries of the mode, then the
// program's own 128 to 132 (Context, Infolist AddrLine, Origin line,
// Kludges, Quoted text).
AppPalette shipped(PaletteMode mode) {
  static constexpr std::uint8_t kOwn[3][5] = {
      {0x78, 0x74, 0x87, 0x07, 0x8E},  // colour
      {0x70, 0x74, 0x07, 0x0F, 0x07},  // black and white
      {0x70, 0x7F, 0x07, 0x0F, 0x70},  // monochrome
  };
  const std::uint8_t* own = kOwn[static_cast<int>(mode)];
  const kit::TPalette p =
      kit::AppPaletteWith(static_cast<int>(mode), {own[0], own[1], own[2], own[3], own[4]});
  AppPalette out{};
  std::copy_n(p.bytes().begin(), std::min(p.bytes().size(), out.size()), out.begin());
  return out;
}

}  // namespace

const AppPalette& DefaultPalette(PaletteMode mode) {
  static const AppPalette kDefaults[3] = {shipped(PaletteMode::Color),
                                          shipped(PaletteMode::BlackWhite),
                                          shipped(PaletteMode::Monochrome)};
  return kDefaults[static_cast<int>(mode)];
}

bool ReadPaletteFile(const std::string& path, AppPalette& pal, std::size_t* got) {
  if (got) *got = 0;
  std::vector<std::uint8_t> bytes;
  if (ReadRegularFile(path, bytes, pal.size()) != FileReadStatus::Ok) return false;
  // A short file changes only the entries its bytes reach.
  std::copy(bytes.begin(), bytes.end(), pal.begin());
  if (got) *got = bytes.size();
  return true;
}

}  // namespace editor
