// QUAVERN's colours in a real terminal (tmux): a colour changed in the
// colour dialog and saved with Shift+F9 lands in QUAVERN.INI, and a palette
// file loaded from the Colors menu replaces the palette that is saved.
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

constexpr std::size_t kIniSize = 475;
constexpr std::size_t kPaletteAt = 26;  // entries 1..132 at bytes 26..157
constexpr std::size_t kPaletteSize = 132;

class ColoursTerm : public quavernterm::QuavernTerm {
 protected:
  std::unique_ptr<TmuxSession> quavern() { return openNetmail(); }
  testutil::Bytes ini() const { return testutil::readFile(dir / "QUAVERN.INI"); }
  // Shift+F9, Yes, and the file on disk until it holds `want`.
  bool saveAndWaitFor(TmuxSession& t, const testutil::Bytes& want) {
    t.key("S-F9");
    if (!t.waitForText("Are you sure want to save?")) return false;
    t.key("y");
    return t.waitFor([&](const std::string&) { return ini() == want; });
  }
};

}  // namespace

TEST_F(ColoursTerm, AColourChangedAndSavedIsInTheIniAndAPaletteFileOfItRestoresIt) {
  auto t = quavern();
  // The file made at start-up holds the shipped colours.
  ASSERT_TRUE(t->waitFor([&](const std::string&) { return ini().size() == kIniSize; }))
      << t->screen();
  const testutil::Bytes start = ini();
  ASSERT_EQ(start[kPaletteAt + 131], 0x8E);  // "Quoted text", entry 132

  // Alt+C; Editor/Viewer, Quoted text; the foreground one to the right; OK.
  t->key("M-c");
  ASSERT_TRUE(t->waitForText("Editor/Viewer")) << t->screen();
  EXPECT_TRUE(t->waitForText("Blue Dialogs")) << t->screen();
  for (int i = 0; i < 3; ++i) t->key("Down");
  t->key("Tab");
  for (int i = 0; i < 7; ++i) t->key("Down");
  t->key("Tab");
  t->key("Right");
  t->key("Enter");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return s.find("Editor/Viewer") == std::string::npos;
  })) << t->screen();

  testutil::Bytes edited = start;
  edited[kPaletteAt + 131] = 0x8F;
  ASSERT_TRUE(saveAndWaitFor(*t, edited)) << t->screen();

  // A palette file of the stored bytes, with the desktop changed too, loaded
  // from Setup > Colors > Load palette from file, is what the next save keeps.
  testutil::Bytes pal(edited.begin() + kPaletteAt, edited.begin() + kPaletteAt + kPaletteSize);
  pal[0] = 0x1E;
  testutil::writeFile(dir / "MINE.PAL", pal);
  t->key("M-s");
  ASSERT_TRUE(t->waitForText("Configuration")) << t->screen();
  t->key("Enter");  // Colors
  ASSERT_TRUE(t->waitForText("Load palette from file")) << t->screen();
  t->key("l");
  ASSERT_TRUE(t->waitForText("External Palette")) << t->screen();
  EXPECT_TRUE(t->waitForText("*.PAL")) << t->screen();
  t->text((dir / "MINE.PAL").string());
  t->key("Enter");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return s.find("External Palette") == std::string::npos;
  })) << t->screen();
  testutil::Bytes loaded = edited;
  std::copy(pal.begin(), pal.end(), loaded.begin() + kPaletteAt);
  ASSERT_TRUE(saveAndWaitFor(*t, loaded)) << t->screen();

  t->key("M-x");  // closes the packet window
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return s.find("Header information") == std::string::npos;
  })) << t->screen();
  t->key("M-x");
  ASSERT_TRUE(t->waitForText("Are you sure want to exit?")) << t->screen();
  t->key("y");
  ASSERT_TRUE(t->waitExit()) << t->screen();
  EXPECT_EQ(t->exitStatus(), 0);
  EXPECT_EQ(ini(), loaded);
}
