#include "settings/palettes.h"

#include <gtest/gtest.h>

#include "kit/palette.h"

namespace {

// Spot checks against the shipped tables: the first and last entries of
// each mode and the program's own entries 128..132.
TEST(Palettes, DefaultTablesHoldTheShippedColours) {
  using editor::PaletteMode;
  const auto& color = editor::DefaultPalette(PaletteMode::Color);
  const auto& bw = editor::DefaultPalette(PaletteMode::BlackWhite);
  const auto& mono = editor::DefaultPalette(PaletteMode::Monochrome);
  EXPECT_EQ(color[0], 0x74);
  EXPECT_EQ(color[127], 0x78);
  EXPECT_EQ((std::vector<int>{color[128], color[129], color[130], color[131]}),
            (std::vector<int>{0x74, 0x87, 0x07, 0x8E}));
  EXPECT_EQ(bw[0], 0x70);
  EXPECT_EQ((std::vector<int>{bw[128], bw[129], bw[130], bw[131]}),
            (std::vector<int>{0x74, 0x07, 0x0F, 0x07}));
  EXPECT_EQ(mono[1], 0x07);
  EXPECT_EQ((std::vector<int>{mono[128], mono[129], mono[130], mono[131]}),
            (std::vector<int>{0x7F, 0x07, 0x0F, 0x70}));
}

// The kit's 127 standard entries, then the program's own five: one copy of
// the standard entries, the kit's.
TEST(Palettes, ShippedTablesAreTheKitsStandardEntriesAndTheProgramsOwn) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    const auto& table = editor::DefaultPalette(static_cast<editor::PaletteMode>(mode));
    const kit::TPalette& standard = kit::standardAppPalette(mode);
    ASSERT_EQ(standard.size(), 127);
    for (int i = 1; i <= 127; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i - 1)], standard[i]) << i;
  }
}

TEST(Palettes, InUseTablesChangeWithoutTouchingDefaults) {
  using editor::PaletteMode;
  editor::ResetPalettes();
  editor::PaletteInUse(PaletteMode::Color)[0] = 0x1F;
  EXPECT_EQ(editor::DefaultPalette(PaletteMode::Color)[0], 0x74);
  editor::ResetPalettes();
  EXPECT_EQ(editor::PaletteInUse(PaletteMode::Color)[0], 0x74);
}

}  // namespace
