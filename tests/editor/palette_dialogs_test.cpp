// The Colors commands on the headless backend: the colour dialog's groups,
// the palette after OK and after Cancel, palette files, and the palette's
// way into QUAVERN.INI and back.
#include "dialogs/palette_dialogs.h"

#include <sys/stat.h>

#include <numeric>

#include "shell_app_fixture.h"

namespace {

using namespace shelltest;
using namespace editor;

// The groups in their order; the kit's lists by their first and last entry,
// the program's own lists item by item.
TEST(ColorGroups, NineGroupsInTheirOrder) {
  // One expected row: the group's title, how many items it lists, and the palette entry numbers of
  // its first and last item. Entries count from 1, which is why later lookups subtract one.
  struct Group {
    const char* name;
    std::size_t count;
    int first, last;
  };
  const Group expected[] = {
      {"Desktop", 1, 1, 1},          {"Menus", 6, 2, 7},           {"Dialogs", 29, 33, 61},
      {"Editor/Viewer", 11, 8, 131}, {"Gray Windows", 6, 24, 29},  {"Cyan Windows", 6, 16, 21},
      {"Cyan Dialogs", 29, 97, 125}, {"Blue Dialogs", 29, 65, 93}, {"Other", 2, 128, 129},
  };
  // The size is asserted first so the loop below never indexes past the nine expected rows.
  const std::vector<kit::TColorGroup> groups = EditorColorGroups();
  ASSERT_EQ(groups.size(), std::size(expected));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE(expected[g].name);
    EXPECT_EQ(groups[g].name, expected[g].name);
    // This is an ASSERT so that a wrong count stops the group before front() and back(), which an
    // empty list could not give.
    ASSERT_EQ(groups[g].items.size(), expected[g].count);
    EXPECT_EQ(groups[g].items.front().index, expected[g].first);
    EXPECT_EQ(groups[g].items.back().index, expected[g].last);
  }
  // Where the kit's meaning holds, the kit's own lists.
  const auto same = [](const std::vector<kit::TColorItem>& a,
                       const std::vector<kit::TColorItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].name != b[i].name || a[i].index != b[i].index) return false;
    return true;
  };
  // Groups 3 and 8 (Editor/Viewer and Other) are left out here because they mix in the program's
  // own entries 128..132. They are checked item by item below.
  EXPECT_TRUE(same(groups[0].items, kit::DesktopColorItems()));
  EXPECT_TRUE(same(groups[1].items, kit::MenuColorItems()));
  EXPECT_TRUE(same(groups[2].items, kit::DialogColorItems(kit::dpGrayDialog)));
  EXPECT_TRUE(same(groups[4].items, kit::WindowColorItems(kit::wpGrayWindow)));
  EXPECT_TRUE(same(groups[5].items, kit::WindowColorItems(kit::wpCyanWindow)));
  EXPECT_TRUE(same(groups[6].items, kit::DialogColorItems(kit::dpCyanDialog)));
  EXPECT_TRUE(same(groups[7].items, kit::DialogColorItems(kit::dpBlueDialog)));

  // Kit entries 8..15 are interleaved with the program's 130..132, so Quoted text (132) is the
  // eighth item. editOne reaches it with 7 Downs.
  const std::vector<std::pair<std::string, int>> editorViewer = {
      {"Frame passive", 8},    {"Frame active", 9},      {"Frame icons", 10},
      {"Scroll bar page", 11}, {"Scroll bar icons", 12}, {"Normal text", 13},
      {"Selected text", 14},   {"Quoted text", 132},     {"Tear line", 15},
      {"Origin line", 130},    {"Kludges", 131},
  };
  const std::vector<std::pair<std::string, int>> other = {{"Context", 128},
                                                          {"Infolist AddrLine", 129}};
  // Turns a group into name/entry pairs so EXPECT_EQ can print both whole lists on a mismatch.
  const auto listed = [](const kit::TColorGroup& g) {
    std::vector<std::pair<std::string, int>> out;
    for (const kit::TColorItem& i : g.items) out.emplace_back(i.name, i.index);
    return out;
  };
  EXPECT_EQ(listed(groups[3]), editorViewer);
  EXPECT_EQ(listed(groups[8]), other);
}

class PaletteCommandsTest : public ShellTest {
 protected:
  // This is a reference into settings, so each call sees whatever the last command left in the
  // colour palette in use.
  AppPalette& colour() { return settings().palettes.inUse(PaletteMode::Color); }
  // Alt+C, then: `groupDowns` in the group list, Tab, `itemDowns` in the
  // item list, Tab, the foreground one to the right, and `end` (Enter: OK).
  void editOne(int groupDowns, int itemDowns, std::uint16_t end) {
    // The keys work only if the dialog opens with focus on the group list and Tab moves to the
    // item list and then to the colour choice. snap() keeps a picture of the dialog while it is
    // still open, before `end` closes it.
    key(kit::kbAltC);
    for (int i = 0; i < groupDowns; ++i) key(kit::kbDown);
    key(kit::kbTab);
    for (int i = 0; i < itemDowns; ++i) key(kit::kbDown);
    key(kit::kbTab);
    key(kit::kbRight);
    snap();
    key(end);
    run();
  }
  // Keeps the background nibble and adds one to the foreground nibble, wrapping 15 to 0. For
  // example, 0x74 becomes 0x75 and 0x7F becomes 0x70. One Right in the foreground choice should
  // give exactly this.
  static std::uint8_t nextForeground(std::uint8_t a) {
    return static_cast<std::uint8_t>((a & 0xF0) | ((a & 0x0F) + 1) % 16);
  }
};

TEST_F(PaletteCommandsTest, OkChangesTheChosenEntryOfThePaletteInUse) {
  // The item label, the Downs pressed in each list, and the 1-based palette entry that the item
  // edits.
  struct Case {
    const char* item;
    int groupDowns, itemDowns;
    int entry;
  };
  // For example, 3 group Downs reach Editor/Viewer and 7 item Downs reach Quoted text, entry 132,
  // which is stored at index 131.
  const Case cases[] = {
      {"Desktop / Color", 0, 0, 1},
      {"Editor/Viewer / Quoted text", 3, 7, 132},
      {"Editor/Viewer / Tear line", 3, 8, 15},
      {"Other / Infolist AddrLine", 8, 1, 129},
  };
  startOn("netmail.pkt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Palettes are reset to the defaults in every case, so `before` never carries an edit from an
    // earlier row.
    settings().palettes = Palettes{};
    const AppPalette before = colour();
    editOne(c.groupDowns, c.itemDowns, kit::kbEnter);
    AppPalette want = before;
    // Only the chosen entry may differ from `before`, and it differs by one foreground step.
    want[c.entry - 1] = nextForeground(before[c.entry - 1]);
    EXPECT_EQ(colour(), want);
  }
  // The screen was drawn anew in the new colours: the desktop's background.
  settings().palettes = Palettes{};
  // The palette is reset and the screen redrawn so the checked cell shows the default entry 1
  // before the edit.
  program->RedrawAll();
  ASSERT_EQ(backend.attr(0, 23), colour()[0]);
  editOne(0, 0, kit::kbEnter);
  // The newest snapshot is the one editOne took with the dialog open. It proves the dialog really
  // ran.
  EXPECT_TRUE(Contains(snapText(backend.snapshots().size() - 1), "Editor/Viewer"));
  // The expected value comes from the shipped table: 0x74 becomes 0x75 after one step.
  EXPECT_EQ(backend.attr(0, 23), nextForeground(DefaultPalette(PaletteMode::Color)[0]));
}

TEST_F(PaletteCommandsTest, CancelLeavesThePaletteAndTheScreen) {
  startOn("netmail.pkt");
  const AppPalette before = colour();
  // Read before any dialog opens, so Cancel can be compared against the untouched screen.
  const std::uint8_t desktop = backend.attr(0, 23);
  // Two dialogs are closed with Esc: the first has Desktop chosen, the second Quoted text.
  editOne(0, 0, kit::kbEsc);
  editOne(3, 7, kit::kbEsc);
  EXPECT_EQ(colour(), before);
  EXPECT_EQ(backend.attr(0, 23), desktop);
  EXPECT_FALSE(Contains(screenText(), "Editor/Viewer"));
}

TEST_F(PaletteCommandsTest, MonochromeModeRunsNeitherCommand) {
  // "/M" starts the program in monochrome mode, where both commands must do nothing.
  ASSERT_TRUE(start({"/M"}));
  run();
  const AppPalette mono = settings().palettes.inUse(PaletteMode::Monochrome);
  command(cmEditPalette);
  command(cmLoadPalette);
  snap();
  key(kit::kbEsc);
  run();
  // This is the only snapshot, taken after both commands were sent. Neither dialog title may
  // appear in it.
  const std::string shown = snapText(0);
  EXPECT_FALSE(Contains(shown, "Editor/Viewer"));
  EXPECT_FALSE(Contains(shown, "External Palette"));
  EXPECT_EQ(settings().palettes.inUse(PaletteMode::Monochrome), mono);
}

TEST_F(PaletteCommandsTest, LoadingAPaletteFile) {
  startOn("netmail.pkt");
  AppPalette fileBytes{};
  // Entry n of the file gets 0x1F + n: 0x20, 0x21, and so on, one value per entry.
  std::iota(fileBytes.begin(), fileBytes.end(), std::uint8_t{0x20});
  // The FIFO has no writer. Loading must report it rather than wait on it.
  ASSERT_EQ(::mkfifo((dir / "FIFO.PAL").c_str(), 0600), 0);
  constexpr std::size_t kNoFile = SIZE_MAX;  // nothing to read: missing, or a FIFO
  struct Case {
    const char* name;
    std::size_t size;  // bytes written
  };
  // FULL.PAL replaces all 132 entries. SHORT.PAL replaces only entries 1..7. The last two cases
  // give the error box instead.
  const Case cases[] = {
      {"FULL.PAL", 132}, {"SHORT.PAL", 7}, {"NONE.PAL", kNoFile}, {"FIFO.PAL", kNoFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().palettes = Palettes{};
    const fs::path p = dir / c.name;
    if (c.size != kNoFile)
      testutil::writeFile(p, std::span<const std::uint8_t>(fileBytes.data(), c.size));
    // Counting snapshots first makes snapText(shots) this case's file dialog and snapText(shots +
    // 1) its error box.
    const std::size_t shots = backend.snapshots().size();
    command(cmLoadPalette);
    snap();
    // Types the path into the dialog's file name field before Enter opens it.
    backend.pushText(p.string());
    key(kit::kbEnter);
    snap();
    // The error box, when there is one (without it the key would reach the
    // message list and view a message).
    if (c.size == kNoFile) key(kit::kbEnter);
    run();
    const std::string dialog = snapText(shots);
    EXPECT_TRUE(Contains(dialog, "External Palette"));
    EXPECT_TRUE(Contains(dialog, "Palette File"));
    EXPECT_TRUE(Contains(dialog, "*.PAL"));
    EXPECT_TRUE(Contains(dialog, "Open"));
    const AppPalette& defaults = DefaultPalette(PaletteMode::Color);
    if (c.size == kNoFile) {
      EXPECT_TRUE(Contains(snapText(shots + 1), "Error opening")) << snapText(shots + 1);
      EXPECT_TRUE(Contains(snapText(shots + 1), c.name));
      EXPECT_EQ(colour(), defaults);
      continue;
    }
    // Entry i + 1 comes from the file when i < size and from the defaults otherwise. SHORT.PAL
    // therefore gives 0x20..0x26, then the shipped colours.
    for (std::size_t i = 0; i < colour().size(); ++i)
      ASSERT_EQ(colour()[i], i < c.size ? fileBytes[i] : defaults[i]) << "entry " << i + 1;
    // The screen is redrawn with the loaded table, so the checked cell takes file byte 0, which is
    // 0x20.
    EXPECT_EQ(backend.attr(0, 23), fileBytes[0]);
  }
}

// Shift+F9 stores the edited palette in QUAVERN.INI at offset 26; a palette
// file made of those bytes brings the colours back.
TEST_F(PaletteCommandsTest, ASavedPaletteIsInTheIniAndAPaletteFileOfItRestoresIt) {
  startOn("netmail.pkt");
  // Quoted text is edited so the saved palette differs from the defaults, which the next assert
  // confirms.
  editOne(3, 7, kit::kbEnter);
  const AppPalette edited = colour();
  ASSERT_NE(edited, DefaultPalette(PaletteMode::Color));
  command(cmSaveConfig);
  key('y');
  run();
  const testutil::Bytes ini = testutil::readFile(dir / "QUAVERN.INI");
  // The INI file has a fixed size of 475 bytes. The palette is bytes 26 up to 158, all 132
  // entries.
  ASSERT_EQ(ini.size(), 475u);
  const std::vector<std::uint8_t> stored(ini.begin() + 26, ini.begin() + 158);
  EXPECT_EQ(stored, std::vector<std::uint8_t>(edited.begin(), edited.end()));

  // The file is made of exactly those 132 bytes and loaded over fresh defaults. This must restore
  // every edited entry.
  testutil::writeFile(dir / "SAVED.PAL", stored);
  settings().palettes = Palettes{};
  command(cmLoadPalette);
  backend.pushText((dir / "SAVED.PAL").string());
  key(kit::kbEnter);
  run();
  EXPECT_EQ(colour(), edited);
}

}  // namespace
