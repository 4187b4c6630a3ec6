// The program's life on a real terminal: resizing, giving the terminal to a
// shell and taking it back, and leaving it as it was found on exit and when
// killed.
#include <string>

#include "demo_session.h"

namespace {

using kitterm::cells;
using kitterm::KitTermTest;
using testsupport::shellQuote;

// The menu bar and the status line are on the top and bottom rows; the
// desktop fills every row between the menu bar and the status line, to
// the last column.
::testing::AssertionResult fills(const std::vector<std::string>& rows, int width, int height) {
  if (static_cast<int>(rows.size()) != height)
    return ::testing::AssertionFailure() << rows.size() << " rows";
  if (rows.front().find("File") == std::string::npos)
    return ::testing::AssertionFailure() << "no menu bar";
  if (rows.back().rfind("Alt+X Exit", 0) != 0)
    return ::testing::AssertionFailure() << "no status line";
  if (height < 20) return ::testing::AssertionSuccess();  // windows cover the desktop
  const std::u32string desk = cells(rows[static_cast<std::size_t>(height - 2)]);
  if (static_cast<int>(desk.size()) != width || desk.back() != U'\u2591')
    return ::testing::AssertionFailure()
           << "desktop row " << rows[static_cast<std::size_t>(height - 2)];
  return ::testing::AssertionSuccess();
}

TEST_F(KitTermTest, ResizingTheTerminalResizesTheDesktop) {
  start();
  const std::string before = tmux->screen();
  ASSERT_TRUE(fills(tmux->lines(), 80, 25)) << before;
  struct Size {
    int w, h;
  };
  const auto resize = [&](Size s) {
    tmux->tmux("resize-window -t t -x " + std::to_string(s.w) + " -y " + std::to_string(s.h));
    const std::string label = "Screen " + std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_TRUE(tmux->waitForText(label)) << tmux->screen();
    EXPECT_TRUE(tmux->waitFor([&](const std::string&) { return fills(tmux->lines(), s.w, s.h); }))
        << fills(tmux->lines(), s.w, s.h) << "\n"
        << tmux->screen();
    EXPECT_FALSE(tmux->exited());
  };
  // Larger and back: every cell is as it was.
  resize({100, 30});
  resize({80, 25});
  EXPECT_TRUE(tmux->waitFor([&](const std::string& now) { return now == before; }))
      << "before:\n"
      << before << "after:\n"
      << tmux->screen();
  // Smaller than the windows (they shrink to fit, as windows do) and back.
  for (const Size s : {Size{60, 20}, Size{30, 8}, Size{80, 25}}) resize(s);
  const std::vector<std::string> rows = tmux->lines();
  for (const auto& corner : {"╔", "╗", "╚", "╝", "┌", "┐", "└", "┘"})
    EXPECT_TRUE(find(corner)) << corner << "\n" << tmux->screen();
  // And the program still takes keys.
  EXPECT_TRUE(decodes([&] { tmux->key("F3"); }, "key 0x3D00 F3"));
}

TEST_F(KitTermTest, ShellRunsOnThePlainTerminalAndTheScreenComesBackWhole) {
  start(shellQuote(kitterm::demoPath()) + " -c " +
        shellQuote("echo SHELL-MARK; read line; echo after $line"));
  const std::vector<std::string> was = tmux->lines();
  tmux->key("M-f");
  ASSERT_TRUE(tmux->waitForText("Shell")) << tmux->screen();
  tmux->key("s");
  ASSERT_TRUE(tmux->waitForText("SHELL-MARK")) << tmux->screen();
  // The plain terminal: no kit on it, the modes of a shell.
  EXPECT_EQ(tmux->screen().find("Alt+X Exit"), std::string::npos) << tmux->screen();
  EXPECT_EQ(format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "0001");
  tmux->text("typed");  // echoed by the terminal in its normal mode
  ASSERT_TRUE(tmux->waitForText("typed")) << tmux->screen();
  tmux->key("Enter");
  ASSERT_TRUE(tmux->waitForText("Command: Shell 0")) << tmux->screen();
  EXPECT_EQ(format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "111");
  // Every cell is back; the event lines tell what happened.
  const std::vector<std::string> now = tmux->lines();
  ASSERT_EQ(was.size(), now.size()) << tmux->screen();
  for (std::size_t y = 0; y < was.size(); ++y) {
    if (y == 2 || y == 3) continue;
    EXPECT_EQ(now[y], was[y]) << "row " << y;
  }
  EXPECT_TRUE(decodes([&] { tmux->key("F3"); }, "key 0x3D00 F3"));
}

TEST_F(KitTermTest, SizeChangedWhileInTheShellIsFollowedOnReturn) {
  start(shellQuote(kitterm::demoPath()) + " -c " + shellQuote("echo SHELL-MARK; read line"));
  tmux->key("M-f");
  ASSERT_TRUE(tmux->waitForText("Shell")) << tmux->screen();
  tmux->key("s");
  ASSERT_TRUE(tmux->waitForText("SHELL-MARK")) << tmux->screen();
  tmux->tmux("resize-window -t t -x 100 -y 30");
  tmux->key("Enter");
  ASSERT_TRUE(tmux->waitForText("Screen 100x30")) << tmux->screen();
  EXPECT_TRUE(tmux->waitFor([&](const std::string&) { return fills(tmux->lines(), 100, 30); }))
      << fills(tmux->lines(), 100, 30) << "\n"
      << tmux->screen();
}

// The shell around the demo notes the terminal's modes before and after it,
// then stays (tmux tells a dead pane's modes differently).
std::string wrapped(const std::string& demo) {
  return "s=$(stty -g); " + demo + "; rc=$?; " +
         "if [ \"$(stty -g)\" = \"$s\" ]; then echo TTY-SAME; else echo TTY-CHANGED; fi; echo "
         "\"done $rc\"; " +
         "read line";
}

// With a menu open the cursor is hidden: leaving must show it again.
void openMenu(testsupport::TmuxSession& tmux) {
  tmux.key("M-f");
  ASSERT_TRUE(tmux.waitForText("Alt+X │")) << tmux.screen();
}

TEST_F(KitTermTest, AltXGivesTheTerminalBackAsItWas) {
  start(wrapped(shellQuote(kitterm::demoPath())));
  openMenu(*tmux);
  tmux->key("M-x");
  ASSERT_TRUE(tmux->waitForText("done 0")) << tmux->screen();
  EXPECT_NE(tmux->screen().find("TTY-SAME"), std::string::npos) << tmux->screen();
  EXPECT_EQ(format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "0001");
}

TEST_F(KitTermTest, FatalSignalsGiveTheTerminalBackAsItWas) {
  struct Case {
    const char* name;
    const char* done;  // the shell's $? for a death by that signal
  };
  for (const Case c :
       {Case{"TERM", "done 143"}, Case{"HUP", "done 129"}, Case{"INT", "done 130"}}) {
    testutil::TempDir dir;
    const std::string pidFile = (dir.path() / "pid").string();
    start(wrapped("sh -c " + shellQuote("echo $$ > " + shellQuote(pidFile) + "; exec " +
                                        shellQuote(kitterm::demoPath()))));
    openMenu(*tmux);
    const std::string pid = testsupport::runCapture("cat " + shellQuote(pidFile));
    ASSERT_FALSE(pid.empty());
    testsupport::runCapture("kill -" + std::string(c.name) + " " + pid);
    ASSERT_TRUE(tmux->waitForText(c.done)) << c.name << "\n" << tmux->screen();
    EXPECT_NE(tmux->screen().find("TTY-SAME"), std::string::npos) << c.name << "\n"
                                                                  << tmux->screen();
    EXPECT_EQ(format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "0001")
        << c.name;
  }
}

// Job control: Ctrl+Z in the shell stops the program with the terminal
// given back (mouse reporting off too), and fg brings the screen back whole.
// SIGSTOP cannot be caught: the shell writes over the screen and resets the
// modes, and on fg the program takes the terminal again and redraws.
TEST_F(KitTermTest, StoppedByJobControlTheTerminalIsTheShellsUntilFg) {
  int status = 0;
  testsupport::runCapture("command -v bash >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "no bash for job control";
  for (const std::string sig : {"TSTP", "STOP"}) {
    testutil::TempDir dir;
    const std::string pidFile = (dir.path() / "pid").string();
    start("exec env PS1='PROMPT$ ' bash --norc --noprofile -i", "PROMPT$");
    tmux->text("sh -c " + shellQuote("echo $$ > " + shellQuote(pidFile) + "; exec " +
                                     shellQuote(kitterm::demoPath())));
    tmux->key("Enter");
    ASSERT_TRUE(tmux->waitForText("Screen 80x25")) << tmux->screen();
    const std::string before = tmux->screen();
    const std::string pid = testsupport::runCapture("cat " + shellQuote(pidFile));
    ASSERT_FALSE(pid.empty());
    testsupport::runCapture("kill -" + sig + " " + pid);
    ASSERT_TRUE(tmux->waitForText("Stopped")) << sig << "\n" << tmux->screen();
    if (sig == "TSTP") {
      EXPECT_EQ(format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "0001");
    }
    tmux->text("fg");
    tmux->key("Enter");
    EXPECT_TRUE(tmux->waitFor([&](const std::string& s) { return s == before; }))
        << sig << "\nbefore:\n"
        << before << "after:\n"
        << tmux->screen();
    EXPECT_EQ(format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "111") << sig;
    EXPECT_TRUE(decodes([&] { tmux->key("F3"); }, "key 0x3D00 F3")) << sig;
  }
}

}  // namespace
