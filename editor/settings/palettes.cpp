#include "settings/palettes.h"

#include <algorithm>

#include "kit/palette.h"

namespace editor {
namespace {

static_assert(kAppPaletteSize == kit::appPaletteSize);

// The shipped tables are the kit's default application palettes.
AppPalette fromKit(PaletteMode mode) {
  AppPalette p{};
  const auto& bytes = kit::defaultAppPalette(static_cast<int>(mode)).bytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), p.size()), p.begin());
  return p;
}

const AppPalette kDefaults[3] = {fromKit(PaletteMode::Color), fromKit(PaletteMode::BlackWhite),
                                 fromKit(PaletteMode::Monochrome)};

AppPalette g_in_use[3] = {kDefaults[0], kDefaults[1], kDefaults[2]};

}  // namespace

const AppPalette& DefaultPalette(PaletteMode mode) { return kDefaults[static_cast<int>(mode)]; }

AppPalette& PaletteInUse(PaletteMode mode) { return g_in_use[static_cast<int>(mode)]; }

void ResetPalettes() {
  for (int i = 0; i < 3; ++i) g_in_use[i] = kDefaults[i];
}

}  // namespace editor
