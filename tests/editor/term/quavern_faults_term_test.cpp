// Faults found when QUAVERN was tried in a real terminal as a new user
// would: a box that waits unseen, panes left narrow after the terminal grew
// back, Esc Esc in a menu that depended on the typing speed, files that are
// not what they seem, and a terminal that cannot place the cursor.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Row y of a captured screen ("" when there are fewer rows).
std::string rowOf(const std::string& screen, std::size_t y) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < y; ++i) {
    at = screen.find('\n', at);
    if (at == std::string::npos) return {};
    ++at;
  }
  return screen.substr(at, screen.find('\n', at) - at);
}

// Everything below the top line, which holds the clock and the memory figure.
std::string belowTheTopLine(const std::string& screen) {
  const auto nl = screen.find('\n');
  return nl == std::string::npos ? std::string() : screen.substr(nl + 1);
}

// The top line of a screen `width` wide ends with the clock, "hh:mm:ss"
// (and the blank after it, which the capture leaves out).
bool clockAtTheEnd(const std::string& top, std::size_t width) {
  return top.size() + 1 == width && top[top.size() - 3] == ':' && top[top.size() - 6] == ':';
}

}  // namespace

TEST_F(QuavernTerm, EveryBoxOfTheCloseCascadeIsShown) {
  sample("netmail.pkt");
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 "));
  // An incomplete address typed into Packet From, then back to the list.
  t->key("F6");
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return startsWith(rowOf(s, 1), "╔"); }));
  t->text("2:5020");
  ASSERT_TRUE(t->waitForText("Packet From:  2:5020  "));
  t->key("F6");
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return startsWith(rowOf(s, 1), "┌"); }));
  // Esc closes the list, and closing the rest asks the header pane: its box
  // must be on the screen, or the program looks hung.
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Incorect data in that field"));
  t->key("Enter");
  ASSERT_TRUE(t->waitForNoText("Incorect data"));
  EXPECT_TRUE(t->waitForText("Packet From:  2:5020  "));
  EXPECT_EQ(t->screen().find("Messages"), std::string::npos);
}

TEST_F(QuavernTerm, ShrinkingAndGrowingTheTerminalBringsThePanesBack) {
  sample("netmail.pkt");
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 "));
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return clockAtTheEnd(rowOf(s, 0), 80); }));
  const std::string before = belowTheTopLine(t->screen());

  t->tmux("resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return rowOf(s, 19).find("F1") != std::string::npos && clockAtTheEnd(rowOf(s, 0), 60);
  }));
  t->tmux("resize-window -t t -x 80 -y 25");
  // Everything below the top line is as it was, right frames, buttons,
  // counter and scroll bar included; the clock is back at the right end.
  EXPECT_TRUE(t->waitFor([&](const std::string& s) { return belowTheTopLine(s) == before; }))
      << "before:\n"
      << before;
  EXPECT_TRUE(t->waitFor([](const std::string& s) { return clockAtTheEnd(rowOf(s, 0), 80); }));
}

TEST_F(QuavernTerm, EscEscTypedQuicklyInAMenuOnlyLeavesTheMenu) {
  sample("netmail.pkt");
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 "));
  t->key("M-f");
  ASSERT_TRUE(t->waitForText("Open Packet"));
  t->keys("Escape Escape");  // both in one write, as a quick typist sends them
  ASSERT_TRUE(t->waitForNoText("Open Packet"));
  // The File box again: what lies beside it shows whether the packet window
  // is still open (the keys are handled in order, so the two Escs are done).
  t->key("M-f");
  ASSERT_TRUE(t->waitForText("Open Packet"));
  EXPECT_NE(t->screen().find("Alt+Ins - Import MSG file"), std::string::npos);
}

TEST_F(QuavernTerm, ATerminalThatCannotPlaceTheCursorIsRefused) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    auto t = start("", {std::string("TERM=") + term});
    ASSERT_TRUE(t->waitExit());
    EXPECT_EQ(t->exitStatus(), 1);
    EXPECT_TRUE(t->waitForText("QUAVERN needs a terminal."));
  }
}

TEST_F(QuavernTerm, ASettingsFileThatIsADirectoryOrAFifoCannotBeOpened) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "directory");
    const fs::path ini = dir / "QUAVERN.INI";
    fs::remove_all(ini);
    if (fifo)
      ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
    else
      fs::create_directory(ini);
    auto t = start("");
    ASSERT_TRUE(t->waitForText("Error opening QUAVERN.INI"));
    t->key("Enter");
    ASSERT_TRUE(t->waitForText("About information"));
  }
}

TEST_F(QuavernTerm, AProductDatabaseThatIsAFifoIsNotWaitedFor) {
  sample("netmail.pkt");
  fs::remove(dir / "PRODCODE.DAT");
  ASSERT_EQ(::mkfifo((dir / "PRODCODE.DAT").c_str(), 0644), 0);
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 "));
  EXPECT_TRUE(t->waitForText("Unknown"));  // no database: the product is not named
}
