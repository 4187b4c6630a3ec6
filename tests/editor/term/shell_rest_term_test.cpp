// QUAVERN's keys help, screen saver and crash handler in a real terminal
// (tmux), as a user meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quavern_term_fixture.h"
#include "test_util.h"
#include "tmux_session.h"

namespace fs = std::filesystem;
using testsupport::shellQuote;
using testsupport::TmuxSession;

namespace {

class ShellRestTerm : public quavernterm::QuavernTerm {
 protected:
  std::unique_ptr<TmuxSession> quavern() { return openNetmail(); }
  // The screen without its top line (the clock and the memory figure change).
  static std::string belowTop(TmuxSession& t) {
    const std::string s = t.screen();
    return s.substr(s.find('\n') + 1);
  }
  static bool smilesShown(const std::string& s) {
    if (s.find("Header information") != std::string::npos) return false;
    int mouths = 0;
    for (char c : s) mouths += (c == ')' || c == ']');
    return mouths >= 10;
  }
};

}  // namespace

TEST_F(ShellRestTerm, F1TwiceOpensOneKeysHelp) {
  auto t = quavern();
  t->key("F1");
  ASSERT_TRUE(t->waitForText("_Keyzzz_")) << t->screen();
  EXPECT_TRUE(t->waitForText("Keys Help")) << t->screen();
  t->key("F1");
  t->key("Escape");  // closes the one keys help window; a second would stay
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return s.find("_Keyzzz_") == std::string::npos;
  })) << t->screen();
  EXPECT_TRUE(t->waitForText("Header information")) << t->screen();
}

TEST_F(ShellRestTerm, F8ShowsTheSmilesAndAKeyBringsTheScreenBack) {
  auto t = quavern();
  const std::string before = belowTop(*t);
  t->key("F8");
  ASSERT_TRUE(t->waitFor(smilesShown)) << t->screen();
  t->key("C-c");  // Ctrl+C is a key like any other here: it must not end the program
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  EXPECT_FALSE(t->exited());
  EXPECT_TRUE(t->waitFor([&](const std::string&) { return belowTop(*t) == before; }))
      << t->screen();
  // The key only ended the saver; the program goes on as before.
  t->key("F1");
  EXPECT_TRUE(t->waitForText("_Keyzzz_")) << t->screen();
}

TEST_F(ShellRestTerm, MouseInTheTopRightCornerStartsTheSaver) {
  auto t = quavern();
  const std::string before = belowTop(*t);
  t->hex({0x1b, '[', '<', '3', '5', ';', '8', '0', ';', '1', 'M'});  // moved to column 80, row 1
  ASSERT_TRUE(t->waitFor(smilesShown)) << t->screen();
  t->hex({0x1b, '[', '<', '0', ';', '4', '0', ';', '1', '0', 'M'});  // a click ends it
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  EXPECT_TRUE(t->waitFor([&](const std::string&) { return belowTop(*t) == before; }))
      << t->screen();
}

TEST_F(ShellRestTerm, ACrashReportsLogsAndLeavesTheTerminalUsable) {
  const std::string cmd = "cd " + shellQuote(dir.path().string()) + "; " +
                          shellQuote(std::string(FTN_BIN_DIR) + "/crash_probe") +
                          " . segv terminal; " + "echo \"probe status $?\"; PS1='$ ' exec sh -i";
  TmuxSession t(cmd);
  ASSERT_TRUE(t.waitForText("crash probe ready")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitForText("probe status 139")) << t.screen();
  const std::string s = t.screen();
  EXPECT_EQ(s.rfind(" Abnormal termination\n", 0), 0u) << s;  // on a cleared screen
  EXPECT_NE(s.find(" error#216(General protection fault)"), std::string::npos) << s;
  EXPECT_NE(s.find(" That information now stored in ./QUAERROR.LOG"), std::string::npos) << s;
  const auto log = testutil::readFile(dir / "QUAERROR.LOG");
  const std::string text(log.begin(), log.end());
  EXPECT_NE(text.find(" error#216(General protection fault)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(50, '-') + "\r\n"), std::string::npos) << text;
  // The terminal is back: main screen, no mouse reports, typed keys echo and
  // a line runs when Enter is pressed.
  EXPECT_EQ(t.tmux("display-message -p -t t '#{alternate_on}#{mouse_any_flag}'"), "00\n");
  t.text("echo us''able");
  t.key("Enter");
  EXPECT_TRUE(t.waitFor([](const std::string& scr) {
    return scr.find("\nusable\n") != std::string::npos;
  })) << t.screen();
}
