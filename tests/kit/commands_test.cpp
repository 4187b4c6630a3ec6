#include "kit_fixture.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/keys.h"

using namespace kit;
using kittest::KitTest;

TEST(TCommandSet, HighCommandsCannotBeDisabled) {
  TCommandSet s;
  EXPECT_FALSE(s.has(10));
  s += 10;
  EXPECT_TRUE(s.has(10));
  s -= 10;
  EXPECT_FALSE(s.has(10));
  EXPECT_TRUE(s.has(256));
  s -= 12294;
  EXPECT_TRUE(s.has(12294));
}

TEST_F(KitTest, ChangesAreFlaggedOnceAndOnlyForRealChanges) {
  EnableCommand(cmSave);  // already on
  EXPECT_FALSE(TakeCommandSetChanged());
  DisableCommand(cmSave);
  DisableCommand(cmSave);
  EXPECT_TRUE(TakeCommandSetChanged());
  EXPECT_FALSE(TakeCommandSetChanged());
  EXPECT_FALSE(CommandEnabled(cmSave));
  DisableCommand(12294);  // above 255: ignored
  EXPECT_FALSE(TakeCommandSetChanged());
  EXPECT_TRUE(CommandEnabled(12294));
}

TEST_F(KitTest, ButtonGreysWhileItsCommandIsDisabled) {
  start();
  auto* d = new TDialog(TRect(0, 0, 30, 8), "T");
  auto* b = new TButton(TRect(2, 2, 12, 4), "~S~ave", cmSave, bfNormal);
  d->Insert(b);
  deskTop->Insert(d);
  run();
  const std::uint8_t enabledFace = attr(5, 3);  // dialog at desktop row 0 = screen row 1
  EXPECT_FALSE(b->GetState(sfDisabled));
  DisableCommand(cmSave);
  run();  // the idle pass broadcasts the change
  EXPECT_TRUE(b->GetState(sfDisabled));
  EXPECT_EQ(attr(5, 3), 0x78);  // gray dialog: disabled button (entry 44)
  EXPECT_NE(enabledFace, attr(5, 3));
  // A disabled button does not answer its hot key: no command reaches the
  // application. Enabled again, the same key sends it.
  backend.pushKey(kbAltS);
  run();
  EXPECT_TRUE(app->commands.empty());
  EnableCommand(cmSave);
  run();
  EXPECT_FALSE(b->GetState(sfDisabled));
  backend.pushKey(kbAltS);
  run();
  EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmSave});
}
