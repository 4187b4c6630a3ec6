// What the terminal shows: the kit's OEM box-drawing bytes arrive as their
// Unicode characters under a UTF-8 locale.
#include <string>

#include "demo_session.h"

namespace {

using kitterm::KitTermTest;

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

TEST_F(KitTermTest, FramesMenuBarAndDesktopUseUnicodeGlyphs) {
  start();
  const std::vector<std::string> rows = tmux->lines();
  ASSERT_EQ(rows.size(), 25u) << tmux->screen();
  EXPECT_TRUE(startsWith(rows[0], "  File  Window")) << rows[0];
  // The passive window: single lines, its number in the top line.
  EXPECT_TRUE(startsWith(rows[1], "┌───")) << rows[1];
  EXPECT_NE(rows[1].find(" Events ───"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("─1─────┐░"), std::string::npos) << rows[1];
  EXPECT_TRUE(startsWith(rows[2], "│ Last: none")) << rows[2];
  // Its scroll bar on the right frame line: arrows, thumb, track.
  EXPECT_NE(rows[2].find(" ▲░"), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find(" ■░"), std::string::npos) << rows[3];
  EXPECT_NE(rows[4].find(" ▒░"), std::string::npos) << rows[4];
  EXPECT_NE(rows[5].find(" ▼░"), std::string::npos) << rows[5];
  EXPECT_TRUE(startsWith(rows[6], "└───")) << rows[6];
  EXPECT_NE(rows[6].find("┘░░"), std::string::npos) << rows[6];
  // The active dialog: double lines and the close box.
  EXPECT_TRUE(startsWith(rows[8], "╔═[■]═")) << rows[8];
  EXPECT_NE(rows[8].find(" Demo dialog ═"), std::string::npos) << rows[8];
  EXPECT_NE(rows[8].find("═╗░"), std::string::npos) << rows[8];
  EXPECT_TRUE(startsWith(rows[12], "║  [ ] Bold")) << rows[12];
  EXPECT_NE(rows[12].find("Press   ▄"), std::string::npos) << rows[12];  // the button's shadow
  EXPECT_NE(rows[13].find("▀▀▀▀▀▀▀▀▀▀"), std::string::npos) << rows[13];
  EXPECT_TRUE(startsWith(rows[16], "╚═══")) << rows[16];
  std::string desktop;
  for (int i = 0; i < 80; ++i) desktop += "░";
  EXPECT_EQ(rows[17], desktop);
  EXPECT_TRUE(startsWith(rows[24], "Alt+X Exit")) << rows[24];
  EXPECT_EQ(tmux->screen().find('?'), std::string::npos) << "no unmapped cell\n" << tmux->screen();
}

TEST_F(KitTermTest, MenuBoxUsesUnicodeGlyphs) {
  start();
  tmux->key("M-f");
  ASSERT_TRUE(tmux->waitForText("Alt+X")) << tmux->screen();
  const auto top = find("┌");
  ASSERT_TRUE(top) << tmux->screen();
  const std::vector<std::string> rows = tmux->lines();
  EXPECT_NE(rows[2].find("│ About"), std::string::npos) << tmux->screen();
  EXPECT_NE(rows[4].find("├────"), std::string::npos) << tmux->screen();  // the separator
  EXPECT_NE(rows[5].find("Exit"), std::string::npos) << tmux->screen();
  EXPECT_NE(rows[5].find("Alt+X │"), std::string::npos) << tmux->screen();
  EXPECT_NE(rows[6].find("└────"), std::string::npos) << tmux->screen();
  tmux->key("Escape");
  EXPECT_TRUE(tmux->waitFor([&](const std::string& s) {
    return s.find("About") == std::string::npos;
  })) << tmux->screen();
}

// Without a UTF-8 locale the frames use the terminal's line-drawing set
// (tmux shows it as the VT100 letters between SO and SI), never blanks.
TEST_F(KitTermTest, OutsideUtf8FramesUseTheLineDrawingSet) {
  start("LANG=C LC_ALL=C exec " + testsupport::shellQuote(kitterm::demoPath()));
  const std::string raw = tmux->tmux("capture-pane -p -e -t t");
  EXPECT_NE(raw.find("\x0elqqqqqqqqqq"), std::string::npos) << raw;  // ┌──
  EXPECT_NE(raw.find("qqqqqk"), std::string::npos) << raw;           // ──┐
  EXPECT_NE(raw.find("x\x0f "), std::string::npos) << raw;           // │
  EXPECT_NE(raw.find("mqqqqqqqqqq"), std::string::npos) << raw;      // └──
  EXPECT_NE(raw.find("aaaaaaaaaa"), std::string::npos) << raw;       // ░░ desktop
}

// Characters drawn as characters: letters of other sets as they are, a wide character in
// two columns (the bar after the text stands where the kit put it), and outside UTF-8 a
// question mark for each character the locale cannot write (a blank for a wide one's
// right half).
TEST_F(KitTermTest, CharactersOfOtherSetsShowAndWideOnesTakeTwoColumns) {
  start(testsupport::shellQuote(kitterm::demoPath()) + " -u");
  ASSERT_TRUE(tmux->waitForText("Chars")) << tmux->screen();
  const std::vector<std::string> rows = tmux->lines();
  ASSERT_EQ(rows.size(), 25u) << tmux->screen();
  // Screen row 19: the window's frame, then the line from the window's column 1.
  EXPECT_TRUE(startsWith(rows[19], "║Grüße Привет 日本 end         |")) << rows[19];
  // The bar at screen column 31 is the 30th character: 日 and 本 take two columns each.
  EXPECT_EQ(kitterm::cells(rows[19]).find(U'|'), 29u) << rows[19];

  start("LANG=C LC_ALL=C exec " + testsupport::shellQuote(kitterm::demoPath()) + " -u");
  ASSERT_TRUE(tmux->waitForText("Chars")) << tmux->screen();
  const std::string row = tmux->lines().at(19);
  EXPECT_NE(row.find("Gr??e ?????? ? ?  end         |"), std::string::npos) << row;
}

}  // namespace
