// The kit's editor on a real terminal (kit_demo -e under tmux): typing,
// selecting with Shift+arrows and the mouse, the clipboard editor, undo, and
// the system clipboard through the terminal (OSC 52 into tmux's buffer) and
// through a stand-in xclip.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "demo_session.h"

namespace {

using kitterm::KitTermTest;
using kitterm::sgr;

class EditorTermTest : public KitTermTest {
 protected:
  void startEditor(const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY",
                   const std::string& ready = "Clipboard: terminal") {
    start(env + " " + kitterm::demoPath() + " -e", ready);
  }
  bool waitFor(const std::string& text) { return tmux->waitForText(text); }
  bool waitGone(const std::string& text) {
    return tmux->waitFor([&](const std::string& s) { return s.find(text) == std::string::npos; });
  }
  // Polls a tmux command until its output is `expected` (bounded, as the
  // screen waits are).
  bool waitOutput(const std::string& command, const std::string& expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (tmux->tmux(command) == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return tmux->tmux(command) == expected;
  }
};

TEST_F(EditorTermTest, TypingAndSelectingWithShiftArrows) {
  startEditor();
  tmux->text("Hello world");
  tmux->key("Enter");
  tmux->text("  second line");
  ASSERT_TRUE(waitFor("║  second line ")) << tmux->screen();
  ASSERT_TRUE(waitFor(" 2:14 ")) << tmux->screen();
  tmux->keys("S-Left S-Left S-Left S-Left S-Delete");  // cut "line"
  ASSERT_TRUE(waitFor(" 2:10 ")) << tmux->screen();
  EXPECT_TRUE(waitGone("second line")) << tmux->screen();
  tmux->keys("Home S-Insert");  // paste it at the line start
  EXPECT_TRUE(waitFor("║line  second ")) << tmux->screen();
  tmux->keys("M-BSpace");  // Alt+Backspace: Edit|Undo
  EXPECT_TRUE(waitFor("║  second ")) << tmux->screen();
  tmux->keys("C-Home S-Down");  // select across the line end
  tmux->key("x");
  EXPECT_TRUE(waitFor("║x  second ")) << tmux->screen();
  EXPECT_TRUE(waitGone("Hello")) << tmux->screen();
}

TEST_F(EditorTermTest, ControlKeysEditWordsLinesAndBlocks) {
  startEditor();
  tmux->text("one two three");
  tmux->key("Enter");
  tmux->text("four five");
  ASSERT_TRUE(waitFor(" 2:10 ")) << tmux->screen();
  tmux->keys("C-Left C-Left C-t");  // word left twice, delete the word
  EXPECT_TRUE(waitFor("║five ")) << tmux->screen();
  tmux->keys("C-Home C-Right C-k b C-Right C-k k C-k y");  // mark "two " as a block and cut it
  EXPECT_TRUE(waitFor("║one three ")) << tmux->screen();
  tmux->keys("C-q y");  // delete to the line end
  EXPECT_TRUE(waitFor("║one  ")) << tmux->screen();
  tmux->keys("C-PageDown C-y");  // the last line goes
  EXPECT_TRUE(waitGone("five")) << tmux->screen();
  tmux->keys("C-PageUp Insert");
  tmux->text("ON");  // overwrite
  EXPECT_TRUE(waitFor("║ONe")) << tmux->screen();
}

TEST_F(EditorTermTest, SelectingWithTheMouse) {
  startEditor();
  tmux->text("alpha beta gamma");
  ASSERT_TRUE(waitFor(" 1:17 ")) << tmux->screen();
  const auto at = find("alpha beta gamma");
  ASSERT_TRUE(at) << tmux->screen();
  const int x = at->first, y = at->second;
  // Drag from the "l" of alpha to the "g" of gamma, then type over it.
  std::vector<unsigned char> b = sgr(0, x + 1, y);
  for (const auto& r : {sgr(32, x + 5, y), sgr(32, x + 11, y), sgr(0, x + 11, y, true)})
    b.insert(b.end(), r.begin(), r.end());
  tmux->hex(b);
  ASSERT_TRUE(waitFor(" 1:12 ")) << tmux->screen();
  tmux->text("X ");
  ASSERT_TRUE(waitFor("║aX gamma ")) << tmux->screen();
  // A double click selects the word under it.
  std::vector<unsigned char> dbl;
  for (const auto& r :
       {sgr(0, x + 5, y), sgr(0, x + 5, y, true), sgr(0, x + 5, y), sgr(0, x + 5, y, true)})
    dbl.insert(dbl.end(), r.begin(), r.end());
  tmux->hex(dbl);
  ASSERT_TRUE(waitFor(" 1:9 ")) << tmux->screen();
  tmux->key("Y");
  EXPECT_TRUE(waitFor("║aX Y ")) << tmux->screen();
}

TEST_F(EditorTermTest, CopyingToTheSystemClipboardLandsInTmuxsBufferAsUtf8) {
  startEditor();
  tmux->tmux("set-option -s set-clipboard on");
  tmux->text(
      "Gr\xC3\xBC\xC3\x9F"
      "e, caf\xC3\xA9!");  // typed in UTF-8, held in CP437
  ASSERT_TRUE(waitFor(" 1:13 ")) << tmux->screen();
  tmux->keys("S-Home F9");
  ASSERT_TRUE(waitFor("Clipboard: terminal #1 copied 12 bytes")) << tmux->screen();
  EXPECT_TRUE(waitOutput("show-buffer",
                         "Gr\xC3\xBC\xC3\x9F"
                         "e, caf\xC3\xA9!"))
      << tmux->tmux("show-buffer");
  // Reading back uses the copy kept in the program.
  tmux->keys("End Enter S-F9");
  EXPECT_TRUE(waitFor("Clipboard: terminal #2 inserted 12 bytes")) << tmux->screen();
  EXPECT_TRUE(waitFor(" 2:13 ")) << tmux->screen();
}

TEST_F(EditorTermTest, AStandInXclipGetsAndGivesTheText) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/kitxclipXXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  {
    std::ofstream s(dir / "xclip");
    s << "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$*\" >> \"$d/args\"\n"
         "case \"$*\" in *-in) cat > \"$d/store\" ;; *) cat \"$d/store\" ;; esac\n";
  }
  ::chmod((dir / "xclip").c_str(), 0755);
  startEditor("env -u WAYLAND_DISPLAY DISPLAY=:0 PATH=" + dir.string() + ":/usr/bin:/bin",
              "Clipboard: xclip");
  tmux->text("na\xC3\xAFve");
  ASSERT_TRUE(waitFor(" 1:6 ")) << tmux->screen();
  tmux->keys("S-Home F9");
  ASSERT_TRUE(waitFor("Clipboard: xclip #1 copied 5 bytes")) << tmux->screen();
  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read("store"), "na\xC3\xAFve");
  std::ofstream(dir / "store", std::ios::binary) << "Z\xC3\xBCrich \xE2\x82\xAC"
                                                    "5";
  tmux->keys("End S-F9");
  EXPECT_TRUE(waitFor("naïveZürich ?5")) << tmux->screen();
  EXPECT_EQ(read("args"), "-selection clipboard -in\n-selection clipboard -out\n");
  fs::remove_all(dir);
}

}  // namespace
