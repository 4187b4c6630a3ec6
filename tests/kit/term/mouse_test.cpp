// The mouse on a real terminal: SGR reports (what xterm, tmux and the others
// send with the modes the backend turns on) become the kit's mouse events.
#include "demo_session.h"

namespace {

using kitterm::KitTermTest;
using kitterm::sgr;

// The two tmux flags read "11" only when the demo has turned on any-motion mouse tracking and SGR
// encoding.
TEST_F(KitTermTest, TheBackendTurnsOnAnyMotionSgrReporting) {
  start();
  EXPECT_EQ(format("#{mouse_any_flag}#{mouse_sgr_flag}"), "11");
}

TEST_F(KitTermTest, ClickingAButtonRunsItsCommand) {
  start();
  const auto at = find("Press");
  ASSERT_TRUE(at) << tmux->screen();
  click(at->first + 1, at->second);
  EXPECT_TRUE(tmux->waitForText("Command: Press ")) << tmux->screen();
}

TEST_F(KitTermTest, ClickingAMenuEntryRunsItsCommand) {
  start();
  const auto file = find("File");
  ASSERT_TRUE(file) << tmux->screen();
  click(file->first, file->second);
  ASSERT_TRUE(tmux->waitForText("About")) << tmux->screen();
  const auto about = find("About");
  ASSERT_TRUE(about);
  // Two cells past the start of "About" keeps the click inside the entry's label.
  click(about->first + 2, about->second);
  EXPECT_TRUE(tmux->waitForText("Command: About ")) << tmux->screen();
  // Once the command has run, the menu box must have closed, so its "│ About" row is gone.
  EXPECT_FALSE(find("│ About")) << "the menu box closed\n" << tmux->screen();
}

TEST_F(KitTermTest, ReportsBecomeMouseEvents) {
  start();
  struct Case {
    std::vector<unsigned char> report;
    const char* expected;
  };
  // SGR button codes: 0 is left, 2 is right, 64 and 65 are wheel up and down, and 35 is motion
  // with no button (3 plus the motion bit 32). Cells here are 0-based, and sgr adds one on the
  // wire.
  const Case cases[] = {
      {sgr(0, 70, 20), "mouse down 70,20 buttons 1"},
      {sgr(0, 70, 20, true), "mouse up 70,20 buttons 0"},
      {sgr(2, 71, 20), "mouse down 71,20 buttons 2"},
      {sgr(2, 71, 20, true), "mouse up 71,20 buttons 0"},
      {sgr(64, 60, 18), "mouse wheel up 60,18 buttons 0"},
      {sgr(65, 60, 18), "mouse wheel down 60,18 buttons 0"},
      {sgr(35, 40, 19), "mouse move 40,19 buttons 0"},
      // The pointer reaching the top-right cell is reported there.
      {sgr(35, 79, 0), "mouse move 79,0 buttons 0"},
      {sgr(35, 0, 24), "mouse move 0,24 buttons 0"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(decodes([&] { tmux->hex(c.report); }, c.expected)) << c.expected;
}

TEST_F(KitTermTest, TwoQuickClicksOnOneCellAreADoubleClick) {
  start();
  std::vector<unsigned char> b;
  for (const auto& r : {sgr(0, 70, 20), sgr(0, 70, 20, true), sgr(0, 70, 20)})
    b.insert(b.end(), r.begin(), r.end());
  // Press, release and press again go out in one write, so the count moves by three, and the third
  // event must carry "double".
  const long n = lastNumber();
  tmux->hex(b);
  EXPECT_TRUE(
      tmux->waitForText("Last: #" + std::to_string(n + 3) + " mouse down 70,20 buttons 1 double"))
      << tmux->screen();
  // Releases the button so the test ends with no button held.
  tmux->hex(sgr(0, 70, 20, true));
}

TEST_F(KitTermTest, DraggingATitleMovesTheWindow) {
  start();
  const auto title = find("Demo dialog");
  ASSERT_TRUE(title) << tmux->screen();
  const int x = title->first, y = title->second;
  std::vector<unsigned char> b = sgr(0, x, y);
  // Button 32 is the left button held while moving. The drag ends 10 columns right and 4 rows
  // down, so the title should end at x + 10, y + 4.
  for (const auto& r : {sgr(32, x + 5, y + 2), sgr(32, x + 10, y + 4), sgr(0, x + 10, y + 4, true)})
    b.insert(b.end(), r.begin(), r.end());
  tmux->hex(b);
  EXPECT_TRUE(tmux->waitFor([&](const std::string&) {
    const auto now = find("Demo dialog");
    return now && now->first == x + 10 && now->second == y + 4;
  })) << tmux->screen();
}

}  // namespace
