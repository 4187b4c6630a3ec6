/*
 * Checks that TRect operations treat the right and bottom edges as exclusive, and checks the
 * key-code helpers and the numeric key constants that programs depend on. Each rectangle case
 * pairs a computed rectangle with the expected one, so a failure names the operation.
 */
#include <gtest/gtest.h>

#include "kit/geometry.h"
#include "kit/keys.h"

using kit::TPoint;
using kit::TRect;

TEST(TRect, OperationsFollowEndExclusiveBounds) {
  const struct {
    const char* name;
    TRect got;
    TRect want;
  } cases[] = {
      {"intersect overlap", TRect(0, 0, 10, 10).intersect(TRect(5, 5, 20, 20)),
       TRect(5, 5, 10, 10)},
      {"intersect touching edges is empty", TRect(0, 0, 10, 10).intersect(TRect(10, 0, 20, 10)),
       TRect()},
      {"union", TRect(0, 0, 2, 2).Union(TRect(5, 5, 6, 7)), TRect(0, 0, 6, 7)},
      {"grow", TRect(5, 5, 10, 10).grow(1, 2), TRect(4, 3, 11, 12)},
      {"shrink", TRect(5, 5, 10, 10).grow(-1, -1), TRect(6, 6, 9, 9)},
      {"move", TRect(0, 0, 3, 3).move(2, -1), TRect(2, -1, 5, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
  // The rectangle covers cells 1 and 2 on each axis. A coordinate of 3 is the exclusive end, so
  // points on it fall outside.
  const TRect r(1, 1, 3, 3);
  EXPECT_TRUE(r.contains(TPoint{1, 1}));
  EXPECT_TRUE(r.contains(TPoint{2, 2}));
  EXPECT_FALSE(r.contains(TPoint{3, 2}));
  EXPECT_FALSE(r.contains(TPoint{2, 3}));
}

TEST(Keys, AltCodesAndHotKeys) {
  EXPECT_EQ(kit::getAltCode('x'), kit::kbAltX);
  EXPECT_EQ(kit::getAltCode('X'), 0x2D00);
  EXPECT_EQ(kit::getAltCode('1'), kit::kbAlt1);
  EXPECT_EQ(kit::getAltCode('0'), kit::kbAlt0);
  EXPECT_EQ(kit::getAltChar(kit::kbAltC), 'C');
  EXPECT_EQ(kit::getAltChar(kit::kbAlt9), '9');
  // A key with no Alt meaning gives 0.
  EXPECT_EQ(kit::getAltChar(kit::kbF1), 0);
  // hotKey returns the character marked by tildes, in upper case. A label with no tildes gives 0.
  EXPECT_EQ(kit::hotKey("E~x~it"), 'X');
  EXPECT_EQ(kit::hotKey("Cancel"), 0);
  // The codes programs bind by number.
  EXPECT_EQ(kit::kbF3, 0x3D00);
  EXPECT_EQ(kit::kbCtrlEnter, 0x1C0A);
  EXPECT_EQ(kit::kbCtrlIns, 0x0400);
  EXPECT_EQ(kit::kbCtrlBack, 0x0E7F);
  EXPECT_EQ(kit::kbShiftF9, 0x5C00);
  EXPECT_EQ(kit::kbAltTab, 0xA500);
  EXPECT_EQ(kit::kbAltIns, 0xA200);
  EXPECT_EQ(kit::kbCtrlR, 0x1312);
  EXPECT_EQ(kit::kbAltF3, 0x6A00);
}
