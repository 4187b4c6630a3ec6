// Windows: close box, zoom, dragging, numbers, next-window, keyboard moving;
// scroll bars; giving the terminal away for a shell.
#include "kit_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kit/dialog.h"
#include "kit/keys.h"
#include "kit/scroll_bar.h"
#include "kit/window.h"

using namespace kit;
using kittest::KitTest;

namespace {

// Subviews of the desktop less one, so an empty desktop counts 0. The tests insert only windows.
int windowCount() {
  return static_cast<int>(deskTop->views().size()) - 1;
}

}  // namespace

// Desktop row 0 is screen row 1, so the click at (3,1) lands on column 3 of the window's top line.
TEST_F(KitTest, CloseBoxClosesTheWindow) {
  start();
  deskTop->Insert(new TWindow(TRect(0, 0, 30, 8), "W", 1));
  backend.pushClick({3, 1});
  run();
  EXPECT_EQ(windowCount(), 0);
}

// F5 zooms the current window to the whole 80x23 desktop, and a click on the zoom icon of the
// zoomed window restores the bounds it had before.
TEST_F(KitTest, ZoomFillsTheDesktopAndRestores) {
  start();
  auto* w = new TWindow(TRect(5, 5, 35, 13), "W", 1);
  deskTop->Insert(w);
  backend.pushKey(kbF5);
  run();
  EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
  EXPECT_EQ(row(1, 75, 78), "[\x12]");
  backend.pushClick({76, 1});  // the zoom icon
  run();
  EXPECT_EQ(w->getBounds(), TRect(5, 5, 35, 13));
}

// The window's top line is screen row 6, so the press at (15,6) drags it, and moving by (5,2)
// shifts (5,5,35,13) to (10,7,40,15). The bottom-right cell is desktop (39,14), screen (39,15),
// and the same (5,2) drag from there only grows the window.
TEST_F(KitTest, DraggingTheTopLineMovesAndTheCornerResizes) {
  start();
  auto* w = new TWindow(TRect(5, 5, 35, 13), "W", 1);
  deskTop->Insert(w);
  backend.push(TEvent::mouseEvent(evMouseDown, {15, 6}));
  backend.push(TEvent::mouseEvent(evMouseMove, {20, 8}));
  backend.push(TEvent::mouseEvent(evMouseUp, {20, 8}, 0));
  run();
  EXPECT_EQ(w->getBounds(), TRect(10, 7, 40, 15));
  // Bottom right corner (screen 39,15): grow by 5x2.
  backend.push(TEvent::mouseEvent(evMouseDown, {39, 15}));
  backend.push(TEvent::mouseEvent(evMouseMove, {44, 17}));
  backend.push(TEvent::mouseEvent(evMouseUp, {44, 17}, 0));
  run();
  EXPECT_EQ(w->getBounds(), TRect(10, 7, 45, 17));
  // Never smaller than the minimum window size.
  backend.push(TEvent::mouseEvent(evMouseDown, {44, 17}));
  backend.push(TEvent::mouseEvent(evMouseMove, {12, 9}));
  backend.push(TEvent::mouseEvent(evMouseUp, {12, 9}, 0));
  run();
  // Only the size is compared: the drag up-left past the limit stops at minWinSize.
  EXPECT_EQ(w->size, TWindow::minWinSize);
}

// Right and Down shift (5,5,35,13) to (6,6,36,14), Shift+Right widens it to (6,6,37,14), and Enter
// keeps that. In the second move, Esc undoes the Left and restores the bounds that move started
// from.
TEST_F(KitTest, KeyboardMovingWithCtrlF5) {
  start();
  auto* w = new TWindow(TRect(5, 5, 35, 13), "W", 1);
  deskTop->Insert(w);
  backend.pushKey(kbCtrlF5);
  backend.pushKey(kbRight);
  backend.pushKey(kbDown);
  backend.pushKey(kbRight, kbLeftShift);  // Shift grows
  backend.pushKey(kbEnter);
  run();
  EXPECT_EQ(w->getBounds(), TRect(6, 6, 37, 14));
  backend.pushKey(kbCtrlF5);
  backend.pushKey(kbLeft);
  backend.pushKey(kbEsc);  // puts it back
  run();
  EXPECT_EQ(w->getBounds(), TRect(6, 6, 37, 14));
}

// Alt+digit selects the window with that number and brings it to the front.
TEST_F(KitTest, AltDigitSelectsByNumberAndF6CyclesWindows) {
  start();
  auto* w1 = new TWindow(TRect(0, 0, 30, 8), "One", 1);
  auto* w2 = new TWindow(TRect(10, 2, 40, 10), "Two", 2);
  auto* w3 = new TWindow(TRect(20, 4, 50, 12), "Three", 3);
  deskTop->Insert(w1);
  deskTop->Insert(w2);
  deskTop->Insert(w3);
  backend.pushKey(kbAlt1);
  run();
  EXPECT_EQ(deskTop->current, w1);
  EXPECT_EQ(deskTop->First(), w1);
  backend.pushKey(kbF6);
  run();
  EXPECT_NE(deskTop->current, w1);
  backend.pushKey(kbF6);
  backend.pushKey(kbF6);
  run();
  EXPECT_EQ(deskTop->current, w1);  // three steps round three windows
  backend.pushKey(kbAlt9);          // no such window: nothing happens
  run();
  EXPECT_EQ(deskTop->current, w1);
}

// Each step starts from the value the previous step left. Down adds the arrow step 1, PgDn adds
// the page step 10, and Ctrl+PgDn goes to the maximum 100. The up arrow then takes off 1, the page
// area above the thumb takes off 10 more, and the wheel moves 89 to 86.
TEST_F(KitTest, ScrollBarFollowsKeysWheelAndClicks) {
  start();
  auto* w = new TWindow(TRect(0, 0, 30, 12), "W", 1);
  TScrollBar* sb = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
  deskTop->Insert(w);
  sb->SetParams(0, 0, 100, 10, 1);
  run();
  // Column 29, rows 2..11 on screen: arrows at the ends, thumb at the top.
  EXPECT_EQ(static_cast<unsigned char>(row(2)[29]), 0x1E);
  EXPECT_EQ(static_cast<unsigned char>(row(3)[29]), 0xFE);
  EXPECT_EQ(static_cast<unsigned char>(row(4)[29]), 0xB1);
  EXPECT_EQ(static_cast<unsigned char>(row(11)[29]), 0x1F);
  const struct {
    std::function<void(HeadlessBackend&)> act;
    int want;
  } steps[] = {
      {[](auto& b) { b.pushKey(kbDown); }, 1},
      {[](auto& b) { b.pushKey(kbPgDn); }, 11},
      {[](auto& b) { b.pushKey(kbCtrlPgDn); }, 100},
      {[](auto& b) {
         b.pushClick({29, 2});
       },
       99},  // up arrow
      {[](auto& b) {
         b.pushClick({29, 5});
       },
       89},  // page area above the thumb
      {[](auto& b) {
         b.push(TEvent::mouseEvent(evMouseWheel, {29, 6}, 0, meWheelUp));
       },
       86},
  };
  for (const auto& s : steps) {
    s.act(backend);
    run();
    EXPECT_EQ(sb->value, s.want);
  }
  // 86 * 7 + 50 = 652, integer division by 100 gives 6, and adding 1 gives 7 rows below the up
  // arrow on row 2.
  EXPECT_EQ(static_cast<unsigned char>(row(9)[29]), 0xFE);  // thumb at (86 * 7 + 50) / 100 + 1
  // A value beyond the maximum is clamped to it.
  sb->SetValue(500);
  EXPECT_EQ(sb->value, 100);
}

// SHELL names a program that exits at once, so the shell command suspends the backend, runs it and
// resumes. The variable is put back before the checks run.
TEST_F(KitTest, ShellSuspendsRunsAndResumes) {
  start();
  const char* old = std::getenv("SHELL");
  // The string is copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("SHELL", "/bin/true", 1);
  backend.push(TEvent::command(cmDosShell));
  run();
  if (old)
    setenv("SHELL", saved.c_str(), 1);
  else
    unsetenv("SHELL");
  EXPECT_EQ(backend.suspends(), 1);
  EXPECT_FALSE(backend.suspended());
  EXPECT_EQ(static_cast<unsigned char>(row(5)[5]), 0xB0);  // redrawn after
}

// Tile splits the 80x23 desktop into rows of 11 and 12 lines and columns of 40, and leaves windows
// without ofTileable where they are. Cascade gives the backmost window the whole desktop and moves
// each window in front one cell further in, so the fourth starts at (3,3).
TEST_F(KitTest, TileAndCascadeArrangeTileableWindows) {
  start();
  std::vector<TWindow*> ws;
  for (int i = 0; i < 4; ++i) {
    auto* w = new TWindow(TRect(i, i, 20 + i, 8 + i), "W", static_cast<short>(i + 1));
    w->options |= ofTileable;
    deskTop->Insert(w);
    ws.push_back(w);
  }
  auto* fixed = new TWindow(TRect(50, 10, 70, 16), "Fixed", 9);  // not tileable
  deskTop->Insert(fixed);
  backend.push(TEvent::command(cmTile));
  run();
  // Four windows in two rows of two over the 80x23 desktop.
  std::vector<TRect> got;
  for (auto* w : ws) got.push_back(w->getBounds());
  // The order of tiling is not checked, so the bounds are sorted by top, then by left, before
  // comparing.
  std::sort(got.begin(), got.end(), [](const TRect& a, const TRect& b) {
    return a.a.y != b.a.y ? a.a.y < b.a.y : a.a.x < b.a.x;
  });
  EXPECT_EQ(got, (std::vector<TRect>{TRect(0, 0, 40, 11), TRect(40, 0, 80, 11),
                                     TRect(0, 11, 40, 23), TRect(40, 11, 80, 23)}));
  EXPECT_EQ(fixed->getBounds(), TRect(50, 10, 70, 16));
  backend.push(TEvent::command(cmCascade));
  run();
  EXPECT_EQ(ws[0]->getBounds(), TRect(0, 0, 80, 23));  // the backmost one
  EXPECT_EQ(ws[3]->getBounds(), TRect(3, 3, 80, 23));
}

// The cursor at (2,0) in v, which sits at (1,1) in a window at desktop (0,0), is at screen (3,2)
// after the desktop's row offset of 1. The cover spans screen columns 2-19 and rows 2-6, so it
// hides that cell. Because the cover is unselectable, w stays current, but the cursor still goes.
TEST_F(KitTest, CursorShowsOnlyWhereTheFocusedViewIsUncovered) {
  start();
  auto* w = new TWindow(TRect(0, 0, 30, 8), "W", 1);
  auto* v = new TView(TRect(1, 1, 10, 2));
  v->options |= ofSelectable;
  v->ShowCursor();
  v->SetCursor(2, 0);
  w->Insert(v);
  deskTop->Insert(w);
  run();
  EXPECT_TRUE(app->screen().cursorVisible);
  EXPECT_EQ(app->screen().cursor, (TPoint{3, 2}));
  v->BlockCursor();
  run();
  EXPECT_TRUE(app->screen().cursorInsert);
  // A view in front hides the cursor cell.
  auto* cover = new TWindow(TRect(2, 1, 20, 6), "C", 2);
  cover->options &= static_cast<std::uint16_t>(~ofSelectable);
  deskTop->Insert(cover);
  run();
  EXPECT_EQ(deskTop->current, w);
  EXPECT_FALSE(app->screen().cursorVisible);
}
