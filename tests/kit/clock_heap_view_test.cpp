/*
 * Tests the clock and heap views on row 0 of an 80x25 headless screen. Each view gets a callback
 * that returns its current value and draws that value in application colour 2. Update draws only
 * when the text changes. The heap view right-aligns its number in 12 cells and fills the whole
 * field with asterisks when the digits don't fit.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "kit/clock_view.h"
#include "kit/headless_backend.h"
#include "kit/heap_view.h"
#include "kit/program.h"

namespace {

// Only hour, minute and second are set; every other field of the returned std::tm stays zero.
std::tm at(int h, int m, int s) {
  std::tm tm{};
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  return tm;
}

class TopLineViews : public testing::Test {
 protected:
  std::string top(int x, int w) {
    // Returns w characters of screen row 0, starting at column x.
    return app.screen().text(0).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(w));
  }

  kit::HeadlessBackend backend{80, 25};
  kit::TApplication app{backend};
};

TEST_F(TopLineViews, ClockShowsTheTimeAndFollowsIt) {
  std::tm now = at(9, 5, 7);
  auto* clock = app.Insert(
      std::make_unique<kit::TClockView>(kit::TRect(71, 0, 80, 1), [&now] { return now; }));
  app.RedrawAll();
  EXPECT_EQ(top(71, 9), "09:05:07 ");
  for (int x = 71; x < 80; ++x) EXPECT_EQ(app.screen().attr(x, 0), app.AppColor(2)) << x;

  now = at(23, 59, 58);
  clock->Update();
  EXPECT_EQ(clock->text(), "23:59:58");
  EXPECT_EQ(top(71, 9), "23:59:58 ");

  // The same second again draws nothing.
  app.screen().put(71, 0, kit::TScreenCell{'X', 0x07});
  // The callback still returns 23:59:58, so Update leaves the X written at column 71 in place.
  clock->Update();
  EXPECT_EQ(top(71, 1), "X");
}

TEST_F(TopLineViews, HeapViewRightAlignsTheNumber) {
  std::uint64_t kb = 640;
  auto* heap =
      app.Insert(std::make_unique<kit::THeapView>(kit::TRect(51, 0, 63, 1), [&kb] { return kb; }));
  app.RedrawAll();
  EXPECT_EQ(top(51, 12), "         640");
  EXPECT_EQ(app.screen().attr(51, 0), app.AppColor(2));

  kb = 123456789012;
  heap->Update();
  EXPECT_EQ(top(51, 12), "123456789012");

  // 13 digits do not fit the 12 cells, so the field shows asterisks rather than a cut-off number.
  kb = 1234567890123;  // one digit too many: never a wrong number
  heap->Update();
  EXPECT_EQ(top(51, 12), "************");

  kb = 0;
  heap->Update();
  EXPECT_EQ(top(51, 12), "           0");
}

TEST(AvailableMemory, ReadsSomethingOnLinux) {
  // Only checks that the reading is positive, not any particular amount.
  EXPECT_GT(kit::availableMemoryKb(), 0u);
}

}  // namespace
