// The colour dialog: its groups and items, the standard item lists, and the
// palette it edits, which changes only when the dialog ends with OK.
#include "kit_fixture.h"

#include <vector>

#include "kit/color_dialog.h"
#include "kit/keys.h"

using namespace kit;
using kittest::KitTest;

namespace {

// The three standard lists are mixed with an "Editor" group whose second item points at entry 132,
// one of the program's own entries past the kit's table.
std::vector<TColorGroup> groups() {
  return {
      {"Desktop", DesktopColorItems()},
      {"Menus", MenuColorItems()},
      {"Dialogs", DialogColorItems(dpGrayDialog)},
      {"Editor", {{"Normal text", 13}, {"Quoted text", 132}}},
  };
}

// The kit's standard entries and five of a program's own (128-132), as a
// program with colours of its own keeps them.
std::vector<std::uint8_t> palette() {
  // The dialog size argument is taken from a fresh call, so it always equals the length of this
  // vector.
  const auto p = AppPaletteWith(apColor, {0x70, 0x1E, 0x1B, 0x13, 0x1A});
  const auto& b = p.bytes();
  return {b.begin(), b.end()};
}

class ColorDialogTest : public KitTest {
 protected:
  void TearDown() override {
    // Restores colour mode so that the monochrome test does not carry over into later tests.
    TProgram::appPalette = apColor;
    KitTest::TearDown();
  }
  // Screen text of the snapshot, all rows.
  std::string snapText(std::size_t n) const {
    std::string s;
    // Each row is 80 columns plus a newline, so offset p in the result lies at column p % 81 of
    // row p / 81.
    for (int y = 0; y < 25; ++y) s += snapRow(n, y) + "\n";
    return s;
  }
};

}  // namespace

TEST(ColorItems, TheKitsStandardLists) {
  struct Case {
    const char* name;
    std::vector<TColorItem> items;
    std::size_t count;
    int first, last;
    const char* firstName;
    const char* lastName;
  };
  const Case cases[] = {
      {"desktop", DesktopColorItems(), 1, 1, 1, "Color", "Color"},
      {"menus", MenuColorItems(), 6, 2, 7, "Normal", "Shortcut selected"},
      {"gray dialogs", DialogColorItems(dpGrayDialog), 29, 33, 61, "Frame/background",
       "Information pane"},
      {"blue dialogs", DialogColorItems(dpBlueDialog), 29, 65, 93, "Frame/background",
       "Information pane"},
      {"cyan dialogs", DialogColorItems(dpCyanDialog), 29, 97, 125, "Frame/background",
       "Information pane"},
      {"blue windows", WindowColorItems(wpBlueWindow), 6, 8, 13, "Frame passive", "Normal text"},
      {"cyan windows", WindowColorItems(wpCyanWindow), 6, 16, 21, "Frame passive", "Normal text"},
      {"gray windows", WindowColorItems(wpGrayWindow), 6, 24, 29, "Frame passive", "Normal text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT stops the case before front() or back() can run on an empty list.
    ASSERT_EQ(c.items.size(), c.count);
    EXPECT_EQ(c.items.front().index, c.first);
    EXPECT_EQ(c.items.back().index, c.last);
    EXPECT_EQ(c.items.front().name, c.firstName);
    EXPECT_EQ(c.items.back().name, c.lastName);
    // Indexes must be consecutive, so each list covers one contiguous block of palette entries.
    for (std::size_t i = 1; i < c.items.size(); ++i)
      EXPECT_EQ(c.items[i].index, c.items[i - 1].index + 1);
  }
  EXPECT_EQ(DialogColorItems(dpGrayDialog)[24].name, "List normal");
}

TEST_F(ColorDialogTest, GroupsListTheirItemsAndTheSelectorsFollowTheEntry) {
  start();
  auto pal = palette();
  auto* d = new TColorDialog(groups(), palette().size());
  deskTop->Insert(d);
  d->SetData(pal.data());
  run();
  // The Desktop group has one item, entry 1. Entries are 1-based, so the foreground selector shows
  // pal[0].
  EXPECT_EQ(d->itemList->range, 1);
  EXPECT_EQ(d->entry(), 1);
  EXPECT_EQ(d->forSel->color, pal[0]);
  backend.pushKey(kbDown);  // Menus
  run();
  EXPECT_EQ(d->itemList->range, 6);
  EXPECT_EQ(d->itemList->GetText(5, 30), "Shortcut selected");
  EXPECT_EQ(d->entry(), 2);
  backend.pushKey(kbTab);
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);  // "Shortcut" = 4
  run();
  EXPECT_EQ(d->entry(), 4);
  EXPECT_EQ(d->forSel->color & 0x0F, pal[3] & 0x0F);
  // The background is compared in 3 bits: (pal[3] >> 4) & 7. The attribute's top bit is not part
  // of the background choice.
  EXPECT_EQ(d->bakSel->color >> 4, pal[3] >> 4 & 0x07);
  EXPECT_EQ(d->display->color, pal[3]);
  // Back to the first group and again to Menus: the item last in focus stays.
  backend.pushKey(kbShiftTab);
  backend.pushKey(kbUp);
  backend.pushKey(kbDown);
  run();
  EXPECT_EQ(d->entry(), 4);
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);  // "Editor": an entry of the program's own
  run();
  EXPECT_EQ(d->itemList->GetText(1, 30), "Quoted text");
  bool shown = false;
  for (int y = 0; y < 25; ++y) shown = shown || row(y).find("Normal text") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(ColorDialogTest, SelectingAColourChangesThePaletteOnlyOnOk) {
  start();
  const auto original = palette();
  // Menus / Disabled (entry 3): foreground one to the right, background one down.
  auto script = [&](std::uint16_t end) {
    backend.pushKey(kbDown);
    backend.pushKey(kbTab);
    backend.pushKey(kbDown);
    backend.pushKey(kbTab);
    backend.pushKey(kbRight);
    backend.pushKey(kbTab);
    backend.pushKey(kbDown);
    backend.pushSnapshot();
    backend.pushKey(end);
  };
  const std::uint8_t before = original[2];
  // Right moves the foreground one cell, adding 1 modulo 16. One row down in the background grid
  // adds 4 modulo 8. For example, 0x70 would become background (7+4)%8 = 3 and foreground 1,
  // giving 0x31.
  const auto expected =
      static_cast<std::uint8_t>((((before >> 4 & 7) + 4) % 8) << 4 | (((before & 0x0F) + 1) % 16));

  auto pal = original;
  script(kbEsc);
  // Esc ends with cmCancel, so pal keeps its original bytes even though the dialog edited its own
  // copy.
  EXPECT_EQ(app->ExecuteDialog(new TColorDialog(groups(), palette().size()), pal.data()), cmCancel);
  EXPECT_EQ(pal, original);
  // While it ran, the sample showed the new colour.
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const std::string text = snapText(0);
  const auto at = text.find("Text Text");
  ASSERT_NE(at, std::string::npos) << text;
  // Turns the flat offset of "Text Text" into screen column and row, using 81 characters per row.
  EXPECT_EQ(snapAttr(0, static_cast<int>(at % 81), static_cast<int>(at / 81)), expected);

  script(kbEnter);
  EXPECT_EQ(app->ExecuteDialog(new TColorDialog(groups(), palette().size()), pal.data()), cmOK);
  EXPECT_EQ(pal[2], expected);
  // Only index 2, entry 3, may differ after OK.
  for (std::size_t i = 0; i < pal.size(); ++i)
    if (i != 2) {
      EXPECT_EQ(pal[i], original[i]) << "entry " << i + 1;
    }
}

TEST_F(ColorDialogTest, ClickingAColourCellChoosesIt) {
  start();
  auto pal = palette();
  auto* d = new TColorDialog(groups(), palette().size());
  deskTop->Insert(d);
  d->SetData(pal.data());
  run();
  // Colour cells are three columns wide, so x 7 is the middle of column 2. With four colours per
  // row, row 3 column 2 is colour 3*4+2 = 14.
  const TPoint cell = d->forSel->MakeGlobal({3 * 2 + 1, 3});  // row 3, column 2: colour 14
  backend.pushClick(cell);
  run();
  // The click changes the dialog's working palette at once, and GetData copies that palette out.
  EXPECT_EQ(d->palette()[0] & 0x0F, 14);
  EXPECT_EQ(d->forSel->color & 0x0F, 14);
  std::vector<std::uint8_t> out(pal.size());
  d->GetData(out.data());
  EXPECT_EQ(out[0] & 0x0F, 14);
}

TEST_F(ColorDialogTest, MonochromeModeOffersTheFourMonochromeAttributes) {
  TProgram::appPalette = apMonochrome;
  start();
  auto pal = palette();
  pal[0] = 0x07;
  backend.pushKey(kbTab);
  backend.pushKey(kbTab);  // the monochrome selector
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);  // Inverse
  backend.pushKey(kbEnter);
  auto* d = new TColorDialog(groups(), palette().size());
  // In monochrome mode the dialog builds monoSel instead of the colour selectors, so forSel is
  // null.
  EXPECT_EQ(d->forSel, nullptr);
  ASSERT_NE(d->monoSel, nullptr);
  EXPECT_EQ(app->ExecuteDialog(d, pal.data()), cmOK);
  // The queued keys run inside ExecuteDialog: three Downs reach the fourth choice, and Enter
  // returns cmOK with byte 0 set to 0x70.
  EXPECT_EQ(pal[0], 0x70);
}
