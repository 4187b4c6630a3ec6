#include "settings/palettes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <numeric>

#include "kit/palette.h"
#include "test_util.h"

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
    for (int i = 1; i <= 127; ++i)
      EXPECT_EQ(table[static_cast<std::size_t>(i - 1)], standard[i]) << i;
  }
}

TEST(Palettes, InUseTablesChangeWithoutTouchingDefaults) {
  using editor::PaletteMode;
  editor::Palettes palettes;
  palettes.inUse(PaletteMode::Color)[0] = 0x1F;
  EXPECT_EQ(editor::DefaultPalette(PaletteMode::Color)[0], 0x74);
  EXPECT_EQ(editor::Palettes{}.inUse(PaletteMode::Color)[0], 0x74);
}

// A palette file is raw entries from 1 on: a full file replaces every
// entry, a short one only those its bytes reach (stored palettes may rely
// on that), a longer one gives its first 132 bytes. What is not a regular
// file is refused at once (a FIFO without a writer must not hold the
// program), and a refused file leaves the palette as it was.
TEST(Palettes, PaletteFilesFillThePaletteFromEntryOne) {
  testutil::TempDir dir;
  editor::AppPalette fileBytes{};
  std::iota(fileBytes.begin(), fileBytes.end(), std::uint8_t{0x10});
  const auto write = [&](const char* name, std::size_t n) {
    testutil::writeFile(dir / name, std::span<const std::uint8_t>(fileBytes.data(), n));
    return (dir / name).string();
  };
  std::vector<std::uint8_t> longer(fileBytes.begin(), fileBytes.end());
  longer.insert(longer.end(), {0xEE, 0xEE});
  testutil::writeFile(dir / "LONG.PAL", longer);
  ASSERT_EQ(::mkfifo((dir / "FIFO.PAL").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "DIR.PAL");

  struct Case {
    const char* what;
    std::string path;
    bool opens;
    std::size_t used;
  };
  const Case cases[] = {
      {"full", write("FULL.PAL", 132), true, 132},
      {"short", write("SHORT.PAL", 10), true, 10},
      {"empty", write("EMPTY.PAL", 0), true, 0},
      {"longer", (dir / "LONG.PAL").string(), true, 132},
      {"missing", (dir / "NONE.PAL").string(), false, 0},
      {"directory", (dir / "DIR.PAL").string(), false, 0},
      {"fifo", (dir / "FIFO.PAL").string(), false, 0},
  };
  const editor::AppPalette& defaults = editor::DefaultPalette(editor::PaletteMode::Color);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor::AppPalette pal = defaults;
    std::size_t used = 99;
    EXPECT_EQ(editor::ReadPaletteFile(c.path, pal, &used), c.opens);
    EXPECT_EQ(used, c.used);
    for (std::size_t i = 0; i < pal.size(); ++i)
      ASSERT_EQ(pal[i], i < c.used ? fileBytes[i] : defaults[i]) << "entry " << i + 1;
  }
}

}  // namespace
