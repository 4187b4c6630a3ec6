// The "Keys Help" window: its text, its frame, and F1 pressed twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/scroll_bar.h"
#include "kit/terminal.h"
#include "shell/keys_help.h"
#include "shell_app_fixture.h"
#include "windows/text_window.h"

namespace shelltest {

namespace {

// Gathers the desktop's direct children that are TTextWindows, in the desktop's view order; the
// tests use the size of this list to count open Keys Help windows.
std::vector<editor::TTextWindow*> TextWindows() {
  std::vector<editor::TTextWindow*> out;
  for (kit::TView* v : kit::deskTop->views())
    if (auto* w = dynamic_cast<editor::TTextWindow*>(v)) out.push_back(w);
  return out;
}

// Gives back the first TTerminal among the window's direct children, or nullptr if there is none;
// the help text and its scroll state are read through it.
kit::TTerminal* TerminalOf(kit::TWindow* w) {
  for (kit::TView* v : w->views())
    if (auto* t = dynamic_cast<kit::TTerminal*>(v)) return t;
  return nullptr;
}

}  // namespace

TEST_F(ShellTest, KeysHelpShowsTheKeysInAModelessWindow) {
  startOn("netmail.pkt");
  key(kit::kbF1);
  run();
  const auto windows = TextWindows();
  ASSERT_EQ(windows.size(), 1u);
  editor::TTextWindow* w = windows.front();
  EXPECT_EQ(w->title, "Keys Help");
  EXPECT_EQ(w->number, kit::wnNoNumber);
  // The window is 60 columns wide (10 to 70) and 18 rows tall (2 to 20) in desktop coordinates.
  EXPECT_EQ(w->getBounds(), kit::TRect(10, 2, 70, 20));
  EXPECT_EQ(w->flags, kit::wfClose);
  EXPECT_FALSE(w->GetState(kit::sfModal));
  kit::TTerminal* t = TerminalOf(w);
  ASSERT_NE(t, nullptr);
  // Inside the 60-by-18 window, the frame leaves columns 1 to 59 and rows 1 to 17; the terminal
  // stops one column short, at 58.
  EXPECT_EQ(t->getBounds(), kit::TRect(1, 1, 58, 17));
  EXPECT_EQ(t->bufSize(), 2000u);
  EXPECT_FALSE(t->GetState(kit::sfCursorVis));
  EXPECT_EQ(t->delta.y, 0);
  ASSERT_NE(t->vScrollBar, nullptr);
  const std::vector<std::string> lines = {
      "                        _Keyzzz_",
      "                      _Global Keys_",
      " F1    - Keys Help",
      " F3    - Open packet",
      " F6    - Next Window",
      " F9    - Configuration",
      " F10   - Menu",
      " Alt+Tab - Next Window (like F6)",
      " Alt+O   - Exit to OS Shell (type \"exit\" to return)",
      " Alt+C   - Colors setup",
      " Alt+X   - Quit (Esc sometimes too)",
      " Shift+F9 - Save configuration",
      "",
      "                       _Viewer Keys_",
      " Alt+V       - Togle View of Kludge strings",
      " Alt+W or F7 - Write current message to file or MSG",
      "",
      "                       _Editor Keys_",
      " F2    - Save changes",
      " Alt+R - Insert text from file to message",
      " Alt+K - Insert Kludge line",
      " Ctrl+Q F - Find,  Ctrl+Q A - Replace,  Ctrl+L - Search again",
      "",
      "                 _Message List and Viewer_",
      " Alt+R  - Reply to the message, its text quoted",
      " Ctrl+F - Find a message",
      " Ctrl+L - Find next,  Ctrl+P - Find previous",
      "",
  };
  // The count includes the final empty string, so the blank last line is a real line of the
  // terminal.
  ASSERT_EQ(t->LineCount(), static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(t->LineText(static_cast<int>(i)), lines[i]) << i;
  // On screen from the top (the desktop begins below the menu bar): the
  // frame's title, then the first lines.
  EXPECT_TRUE(Contains(backend.text(3), "Keys Help"));
  EXPECT_EQ(backend.text(4).substr(11, 32), "                        _Keyzzz_");
  EXPECT_TRUE(Contains(backend.text(5), "_Global Keys_"));
}

TEST_F(ShellTest, SecondF1OpensNoSecondKeysHelp) {
  startOn("netmail.pkt");
  key(kit::kbF1);
  run();
  ASSERT_EQ(TextWindows().size(), 1u);
  // The command and the second F1 are queued before a single run. Both requests are handled while
  // the first help window is open, and the count must stay at one.
  command(editor::cmKeysHelp);
  key(kit::kbF1);
  run();
  EXPECT_EQ(TextWindows().size(), 1u);
}

TEST_F(ShellTest, ClosingKeysHelpLeavesThePacketWindowOpen) {
  startOn("netmail.pkt");
  // The baseline is taken after startup, so windows the packet opened are not counted; F1 must add
  // exactly one.
  const int before = editor::WindowCount();
  key(kit::kbF1);
  run();
  ASSERT_EQ(editor::WindowCount(), before + 1);
  key(kit::kbEsc);
  run();
  EXPECT_TRUE(TextWindows().empty());
  EXPECT_EQ(editor::WindowCount(), before);
  EXPECT_TRUE(scene().closeCascade);
  // And it opens again afterwards.
  key(kit::kbF1);
  run();
  EXPECT_EQ(TextWindows().size(), 1u);
}

}  // namespace shelltest
