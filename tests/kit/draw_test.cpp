// Screens drawn by frames, windows, dialogs and the desktop, compared cell by
// cell: characters as OEM bytes, attributes through the palette chain.
#include "kit_fixture.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/frame.h"
#include "kit/static_text.h"
#include "kit/window.h"

using namespace kit;
using kittest::KitTest;

TEST_F(KitTest, DesktopShowsPatternInEntryOne) {
  start();
  EXPECT_EQ(row(1), std::string(80, '\xB0'));
  EXPECT_EQ(row(23), std::string(80, '\xB0'));
  EXPECT_EQ(attr(0, 1), 0x74);
  EXPECT_EQ(attr(79, 23), 0x74);
}

TEST_F(KitTest, ActiveDialogHasDoubleFrameTitleAndCloseBox) {
  start();
  auto* d = new TDialog(TRect(0, 0, 20, 5), "Hi");
  deskTop->Insert(d);
  run();
  // Screen row 1 is desktop row 0.
  EXPECT_EQ(row(1, 0, 20), "\xC9\xCD[\xFE]\xCD\xCD\xCD Hi \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(row(2, 0, 20), "\xBA" + std::string(18, ' ') + "\xBA");
  EXPECT_EQ(row(5, 0, 20), "\xC8" + std::string(18, '\xCD') + "\xBC");
  // Gray dialog: active frame entry 33, icons 34 (the ■), title 33.
  EXPECT_EQ(attr(0, 1), 0x7F);
  EXPECT_EQ(attr(2, 1), 0x7F);
  EXPECT_EQ(attr(3, 1), 0x7A);
  EXPECT_EQ(attr(9, 1), 0x7F);
  EXPECT_EQ(attr(5, 3), 0x7F);  // interior in the frame colour
}

TEST_F(KitTest, PassiveWindowHasSingleFrameWithoutIcons) {
  start();
  auto* back = new TWindow(TRect(0, 0, 20, 6), "Back", 1);
  auto* front = new TWindow(TRect(40, 0, 60, 6), "Front", 2);
  deskTop->Insert(back);
  deskTop->Insert(front);
  run();
  // The back window lost the selection: single lines, no close box, its
  // number left of where the zoom icon would be, passive frame colour (entry 8).
  EXPECT_EQ(row(1, 0, 20),
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4 Back "
            "1\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(static_cast<unsigned char>(row(1)[0]), 0xDA);

  EXPECT_EQ(attr(0, 1), 0x87);
  // The front one: double lines, close box, zoom icon, number, active colour.
  EXPECT_EQ(row(1, 40, 45), "\xC9\xCD[\xFE]");
  EXPECT_EQ(row(1, 53, 60), "2\xCD[\x18]\xCD\xBB");
  EXPECT_EQ(attr(40, 1), 0x8F);
  EXPECT_EQ(attr(56, 1), 0x8E);  // icon colour, entry 10
  // Resize corner of an active growable window.
  EXPECT_EQ(row(6, 58, 60), "\xC4\xD9");
}

TEST_F(KitTest, ShadowDarkensTwoColumnsRightAndOneRowBelow) {
  start();
  deskTop->Insert(new TWindow(TRect(10, 5, 30, 10), "W", wnNoNumber));
  run();
  // Window rows 6..10 on screen; shadow: columns 30,31 from row 7 to 11, row 11 from column 12.
  EXPECT_EQ(attr(30, 6), 0x74);  // first row has no shadow
  for (int y = 7; y <= 11; ++y) {
    EXPECT_EQ(attr(30, y), shadowAttr) << y;
    EXPECT_EQ(attr(31, y), shadowAttr) << y;
    EXPECT_EQ(attr(32, y), 0x74) << y;
  }
  EXPECT_EQ(attr(11, 11), 0x74);
  EXPECT_EQ(attr(12, 11), shadowAttr);
  EXPECT_EQ(static_cast<unsigned char>(row(11)[12]), 0xB0);  // the character stays
}

TEST_F(KitTest, FrontViewsClipTheOnesBehind) {
  start();
  auto* back = new TDialog(TRect(0, 0, 30, 6), "Back");
  back->Insert(new TStaticText(TRect(1, 1, 29, 2), std::string(28, 'b')));
  deskTop->Insert(back);
  deskTop->Insert(new TDialog(TRect(10, 0, 20, 6), "F"));
  run();
  back->DrawView();  // redrawing the back one must not paint over the front one
  app->FlushScreen();
  EXPECT_EQ(row(2, 1, 10), std::string(9, 'b'));
  EXPECT_EQ(static_cast<unsigned char>(row(2)[10]), 0xBA);
  EXPECT_EQ(row(2, 11, 19), std::string(8, ' '));
  EXPECT_EQ(row(2, 22, 29), std::string(7, 'b'));  // right of the front one's shadow
  EXPECT_EQ(attr(20, 2), shadowAttr);
  EXPECT_EQ(row(2)[20], 'b');
}

TEST_F(KitTest, ViewsOnFrameLinesDrawOverTheFrame) {
  start();
  auto* d = new TDialog(TRect(0, 0, 80, 15), "Messages");
  d->Insert(new TStaticText(TRect(15, 0, 22, 1), " From: "));
  d->Insert(new TStaticText(TRect(65, 0, 70, 1), " 1/3"));
  deskTop->Insert(d);
  run();
  EXPECT_EQ(row(1, 15, 22), " From: ");
  EXPECT_EQ(row(1, 65, 70), " 1/3 ");
  EXPECT_EQ(row(1, 35, 45), " Messages ");
  EXPECT_EQ(attr(16, 1), 0x70);  // static text colour, entry 37
}

TEST_F(KitTest, PaletteChainMapsByDialogAndWindowKind) {
  start();
  const struct {
    int palette;
    std::uint8_t staticText;   // dialog index 6
    std::uint8_t activeFrame;  // dialog index 2
  } cases[] = {
      {dpGrayDialog, 0x70, 0x7F},  // entries 37, 33
      {dpBlueDialog, 0x1E, 0x1F},  // entries 69, 65
      {dpCyanDialog, 0x3E, 0x3F},  // entries 101, 97
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.palette);
    auto* d = new TDialog(TRect(0, 0, 20, 5), "X");
    d->palette = c.palette;
    auto* t = new TStaticText(TRect(1, 1, 5, 2), "t");
    d->Insert(t);
    deskTop->Insert(d);
    EXPECT_EQ(t->MapColor(1), c.staticText);
    EXPECT_EQ(d->frame->MapColor(3), c.activeFrame);
    Destroy(d);
  }
  const struct {
    int palette;
    std::uint8_t passive, active;
  } windows[] = {
      {wpBlueWindow, 0x87, 0x8F}, {wpCyanWindow, 0x37, 0x3F}, {wpGrayWindow, 0x70, 0x7F}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.palette);
    TWindow win(TRect(0, 0, 20, 5), "w", 0);
    win.palette = w.palette;
    deskTop->Insert(&win);
    EXPECT_EQ(win.frame->MapColor(1), w.passive);
    EXPECT_EQ(win.frame->MapColor(3), w.active);
    deskTop->Remove(&win);
  }
  // An index beyond a palette maps to the error attribute.
  TStaticText lone(TRect(0, 0, 1, 1), "");
  EXPECT_EQ(lone.MapColor(2), errorAttr);
}

TEST_F(KitTest, PaletteModeSwitchRedrawsEverything) {
  start();
  deskTop->Insert(new TDialog(TRect(0, 0, 20, 5), "X"));
  run();
  EXPECT_EQ(attr(40, 10), 0x74);
  app->SetPaletteMode(apMonochrome);
  EXPECT_EQ(attr(40, 10), 0x70);
  EXPECT_EQ(attr(0, 1), 0x70);  // mono entry 33
  app->SetPaletteMode(apColor);
  EXPECT_EQ(attr(40, 10), 0x74);
}
