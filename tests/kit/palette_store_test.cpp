// The kit's palette store: the standard entries of each mode, entries a
// program appends behind them, and views that map their colour indices each
// time they draw, so a changed palette shows everywhere at the next redraw.
#include <gtest/gtest.h>

#include "kit/dialog.h"
#include "kit/palette.h"
#include "kit_fixture.h"

using namespace kit;

namespace {

TEST(PaletteStore, TheKitKnowsItsStandardEntriesOfEachMode) {
  const struct {
    int mode;
    std::uint8_t first, last;
  } cases[] = {{apColor, 0x74, 0x00}, {apBlackWhite, 0x70, 0x00}, {apMonochrome, 0x70, 0x00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const TPalette& p = standardAppPalette(c.mode);
    EXPECT_EQ(p.size(), standardPaletteSize);
    EXPECT_EQ(p[1], c.first);
    EXPECT_EQ(p[standardPaletteSize], c.last);
  }
  EXPECT_EQ(standardAppPalette(7), standardAppPalette(apColor));  // an unknown mode is colour
}

TEST(PaletteStore, AProgramAppendsItsOwnEntries) {
  const TPalette p = AppPaletteWith(apBlackWhite, {0x11, 0x22, 0x33});
  ASSERT_EQ(p.size(), standardPaletteSize + 3);
  for (int i = 1; i <= standardPaletteSize; ++i)
    EXPECT_EQ(p[i], standardAppPalette(apBlackWhite)[i]) << i;
  EXPECT_EQ(p[128], 0x11);
  EXPECT_EQ(p[130], 0x33);
}

// A program that keeps its palette as data it may change at run time.
class OwnPaletteApp : public kittest::TestApp {
 public:
  using kittest::TestApp::TestApp;
  const TPalette& GetPalette() const override { return palette; }
  TPalette palette = AppPaletteWith(apColor, {0x5A});
};

class PaletteStoreTest : public kittest::KitTest {};

TEST_F(PaletteStoreTest, TheStandardPaletteIsWhatAProgramDrawsWithUnlessItHasItsOwn) {
  start();
  EXPECT_EQ(app->GetPalette(), standardAppPalette(apColor));
  EXPECT_EQ(app->AppColor(standardPaletteSize + 1), errorAttr);  // no entry of its own
}

TEST_F(PaletteStoreTest, AChangedEntryShowsInEveryViewAtTheNextRedraw) {
  auto own = std::make_unique<OwnPaletteApp>(backend);
  own->Init();
  own->RedrawAll();
  auto* d = new TDialog(TRect(0, 0, 20, 5), "X");
  deskTop->Insert(d);
  own->RunPending();
  EXPECT_EQ(attr(40, 10), 0x74);  // the desktop: entry 1
  EXPECT_EQ(own->AppColor(128), 0x5A);
  own->palette[1] = 0x1E;
  own->palette[33] = 0x2F;  // the gray dialog's active frame
  own->RedrawAll();
  EXPECT_EQ(attr(40, 10), 0x1E);
  EXPECT_EQ(attr(0, 1), 0x2F);
}

}  // namespace
