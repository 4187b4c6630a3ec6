// Faults found when QUAVERN was tried as a new user would: a box that waits
// unseen, panes that stay narrow after the terminal grows back, a clock off
// its place, and Esc Esc in a menu that depends on the typing speed.
#include <string>

#include "kit/clock_view.h"
#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;

TEST_F(ShellTest, EveryValidatorBoxOfTheCloseCascadeIsShown) {
  startOn("netmail.pkt");
  ASSERT_EQ(WindowCount(), 3);
  // An incomplete address in Packet From, then back to the messages pane:
  // Esc closes that pane, and closing the rest asks the header pane, whose
  // check shows its box while the desktop closes its windows.
  key(kit::kbF6);
  backend.pushText("2:5020");
  key(kit::kbF6);
  key(kit::kbEsc);
  snap();
  key(kit::kbEnter);
  run();

  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(Contains(snapText(0), "Incorect data in that field")) << snapText(0);
  // The pane with the incomplete field stays, with what was typed.
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_TRUE(Contains(screenText(), "Packet From:  2:5020 ")) << screenText();
  EXPECT_FALSE(Contains(screenText(), "Incorect data"));
}

TEST_F(ShellTest, PanesComeBackToTheirSizeWhenTheTerminalGrowsBack) {
  startOn("netmail.pkt");
  const std::string before = screenText();
  ASSERT_TRUE(Contains(before, " 1/3 ")) << before;

  backend.resize(60, 20);
  run();
  backend.resize(80, 25);
  run();
  const std::string after = screenText();
  // Both panes span the screen again: their right frames, the Change and
  // Save buttons, the counter and the scroll bar are where they were.
  for (int y = 1; y < 24; ++y)
    EXPECT_EQ(backend.text(y), before.substr(static_cast<std::size_t>(y) * 81, 80))
        << "row " << y << "\n"
        << after;
  EXPECT_EQ(backend.text(2).substr(70, 6), "Change");
  EXPECT_TRUE(Contains(after, " 1/3 "));
}

TEST_F(ShellTest, TheClockStaysAtTheRightEndOfTheTopLine) {
  startOn("netmail.pkt");
  for (const int width : {60, 45, 80, 100}) {
    SCOPED_TRACE(width);
    backend.resize(width, 25);
    run();
    kit::TClockView* clock = program->clockView();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getBounds(), kit::TRect(width - 9, 0, width, 1));
    // It is in front of the memory figure that a narrow screen pushes under it.
    const std::string top = backend.text(0);
    EXPECT_EQ(top[static_cast<std::size_t>(width - 4)], ':') << top;
    EXPECT_EQ(top[static_cast<std::size_t>(width - 7)], ':') << top;
  }
}

TEST_F(ShellTest, EscEscInAMenuDoesTheSameAtAnyTypingSpeed) {
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "typed slowly" : "typed quickly");
    program.reset();
    edtest::ResetKitState();
    startOn("netmail.pkt");
    ASSERT_EQ(WindowCount(), 3);
    // Alt+F opens the File box; the first Esc closes it, the second leaves
    // the menu bar. Typed quickly, no idle pass comes between the keys.
    key(kit::kbAltF);
    if (slow) backend.pushPause();
    key(kit::kbEsc);
    if (slow) backend.pushPause();
    key(kit::kbEsc);
    if (slow) backend.pushPause();
    run();
    EXPECT_EQ(WindowCount(), 3);
    EXPECT_TRUE(Contains(screenText(), "Header information"));
    // A third Esc, out of the menu, closes the packet window.
    key(kit::kbEsc);
    run();
    EXPECT_EQ(WindowCount(), 1);
  }
}
