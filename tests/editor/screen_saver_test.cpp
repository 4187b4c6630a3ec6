// "Flying Smiles": the figures' arithmetic with a scripted random source,
// where their faces land on the screen, the frame's bytes, and the saver's
// run on a recording console.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/direct_console.h"
#include "settings/config.h"
#include "shell/screen_saver.h"
#include "shell/smiles.h"
#include "shell_app_fixture.h"

using editor::Smile;
using editor::SmileField;
using editor::SmilesFrame;

namespace {

// Hands out the given numbers in turn, then starts over.
struct Script {
  std::vector<double> values;
  std::size_t next = 0;
  double operator()() { return values[next++ % values.size()]; }
};

}  // namespace

TEST(Smiles, FortyOneFiguresFromTheRandomSource) {
  // Per figure: eye, mouth, X, Y (and the colour when coloured).
  Script plain{{0.0, 0.0, 0.0, 0.0, 0.999, 0.5, 0.75, 0.25}};
  SmileField f(false, std::ref(plain));
  ASSERT_EQ(f.figures().size(), 41u);
  const Smile& a = f.figures()[0];
  EXPECT_EQ(std::string(a.face, 2), ":]");
  EXPECT_DOUBLE_EQ(a.x, -40);
  EXPECT_DOUBLE_EQ(a.y, -20);
  EXPECT_DOUBLE_EQ(a.z, 1.15);
  EXPECT_EQ(a.color, 15);
  const Smile& b = f.figures()[1];
  EXPECT_EQ(std::string(b.face, 2), "S)");
  EXPECT_DOUBLE_EQ(b.x, 20);
  EXPECT_DOUBLE_EQ(b.y, -10);
  EXPECT_EQ(plain.next, 41u * 4);

  Script colored{{0.5, 0.5, 0.5, 0.5, 0.999}};
  SmileField g(true, std::ref(colored));
  EXPECT_EQ(std::string(g.figures()[0].face, 2), "%)");
  EXPECT_EQ(g.figures()[0].color, 15);
  EXPECT_EQ(colored.next, 41u * 5);
}

TEST(Smiles, StepDividesByDepthAndRestartsFiguresThatLeave) {
  Script r{{0.5}};
  SmileField f(false, std::ref(r));
  struct Case {
    double x, y, z;
    bool restarts;
  } cases[] = {
      {10, 5, 1.15, false},
      {39.9, 0, 0.99, true},        // |X| > 40 after the division
      {0, 12.99, 0.99, true},       // |Y| > 13
      {0, 0, 1, true},              // both exactly 0
      {0.001, 0.001, 0.003, true},  // Z reaches exactly 0
      {-30, -10, 0.8, false},       // -37.5, -12.5: still inside
      {-33, -10, 0.8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SmileField one = f;
    auto& s = const_cast<std::vector<Smile>&>(one.figures());
    s.resize(1);
    s[0].x = c.x;
    s[0].y = c.y;
    s[0].z = c.z;
    r.values = {0.25};
    r.next = 0;
    one.Step();
    if (c.restarts) {
      EXPECT_DOUBLE_EQ(s[0].x, 0.25 * 3 - 1.5);
      EXPECT_DOUBLE_EQ(s[0].y, 0.25 * 2 - 1);
      EXPECT_DOUBLE_EQ(s[0].z, 1);
    } else {
      EXPECT_DOUBLE_EQ(s[0].x, c.x / c.z);
      EXPECT_DOUBLE_EQ(s[0].y, c.y / c.z);
      EXPECT_DOUBLE_EQ(s[0].z, c.z - 0.003);
    }
  }
}

TEST(Smiles, FacesLandAroundTheCentreAndOffScreenOnesFollowTheCursor) {
  std::vector<Smile> figs(4);
  figs[0].x = 0.5;   // rounds to 0: column 38 counted from 1
  figs[0].y = -0.5;  // rounds to 0: row 12 counted from 1
  figs[1].x = 1.5;   // rounds to 2
  figs[1].y = 2.4;
  figs[2].x = -39.9;  // column -2: off the screen
  figs[2].y = 0;
  figs[3].x = 0;
  figs[3].y = -12.6;  // row -1: off the screen
  for (int i = 0; i < 4; ++i) figs[i].color = static_cast<std::uint8_t>(i + 1);
  const auto frame = SmilesFrame(figs, {80, 25}, true);
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0].at, (kit::TPoint{37, 11}));
  EXPECT_EQ(frame[1].at, (kit::TPoint{39, 13}));
  EXPECT_EQ(frame[2].at, (kit::TPoint{41, 13}));  // where the last face ended
  EXPECT_EQ(frame[3].at, (kit::TPoint{43, 13}));
  EXPECT_EQ(frame[0].text, ":)");
  EXPECT_EQ(frame[2].attr, 3);
  for (const auto& t : SmilesFrame(figs, {80, 25}, false)) EXPECT_EQ(t.attr, editor::kSmileWhite);
  // A bigger terminal keeps the field in its middle.
  EXPECT_EQ(SmilesFrame(figs, {120, 41}, false)[0].at, (kit::TPoint{57, 19}));
}

TEST(Smiles, FrameBytesClearThenPlaceEachFace) {
  const std::vector<kit::ConsoleText> texts = {
      {{37, 11}, ":)", 0x0F}, {{78, 0}, "8]", 0x04}, {{79, 24}, "B)", 0x0F}, {{85, 3}, "S]", 0x0F}};
  EXPECT_EQ(kit::TerminalConsole::FrameBytes(texts, 0x0F, {80, 25}),
            "\x1b[0;97;40m\x1b[H\x1b[2J"
            "\x1b[12;38H\x1b[0;97;40m:)"
            "\x1b[1;79H\x1b[0;31;40m8]"
            "\x1b[25;80H\x1b[0;97;40m");  // the bottom right cell stays empty
}

namespace shelltest {

namespace {

class RecordingConsole : public kit::DirectConsole {
 public:
  bool Open() override {
    ++opens;
    return true;
  }
  void Close() override { ++closes; }
  kit::TPoint Size() const override { return {80, 25}; }
  void ShowFrame(const std::vector<kit::ConsoleText>& texts, std::uint8_t background) override {
    frames.push_back(texts);
    backgrounds.push_back(background);
  }
  bool WaitInput(int ms) override {
    waits.push_back(ms);
    return static_cast<int>(waits.size()) >= framesBeforeKey;
  }
  void DrainInput() override { ++drains; }

  int framesBeforeKey = 3;
  int opens = 0, closes = 0, drains = 0;
  std::vector<std::vector<kit::ConsoleText>> frames;
  std::vector<std::uint8_t> backgrounds;
  std::vector<int> waits;
};

}  // namespace

class SaverTest : public ShellTest {
 protected:
  void made() override { program->saverConsole = &console; }
  RecordingConsole console;
};

TEST_F(SaverTest, F8RunsFramesUntilInputThenTheScreenComesBack) {
  startOn("netmail.pkt");
  // Below the menu bar: the bar shows the free memory and the clock, which
  // may change while the saver runs.
  const auto belowMenuBar = [this] {
    const std::string s = screenText();
    return s.substr(s.find('\n') + 1);
  };
  const std::string before = belowMenuBar();
  key(kit::kbF8);
  run();
  EXPECT_EQ(backend.suspends(), 1);
  EXPECT_FALSE(backend.suspended());
  EXPECT_EQ(console.opens, 1);
  EXPECT_EQ(console.closes, 1);
  EXPECT_EQ(console.drains, 1);
  ASSERT_EQ(console.frames.size(), 3u);
  EXPECT_EQ(console.waits, (std::vector<int>{31, 31, 31}));
  for (const auto& f : console.frames) EXPECT_EQ(f.size(), 41u);
  EXPECT_EQ(console.backgrounds[0], 0x0F);
  EXPECT_EQ(belowMenuBar(), before);
}

TEST_F(SaverTest, FacesAreColouredOnlyWithColoredSmilesInColourMode) {
  console.framesBeforeKey = 1;
  startOn("netmail.pkt");
  const auto allWhite = [&] {
    for (const auto& t : console.frames.back())
      if (t.attr != editor::kSmileWhite) return false;
    return true;
  };
  settings().config.options &= ~editor::cfColoredSmiles;
  command(editor::cmScreenSaver);
  run();
  EXPECT_TRUE(allWhite());
  settings().config.options |= editor::cfColoredSmiles;
  console.waits.clear();
  command(editor::cmScreenSaver);
  run();
  EXPECT_FALSE(allWhite());  // 41 faces all drawing colour 15 is next to impossible
  program->SetPaletteMode(kit::apMonochrome);
  console.waits.clear();
  command(editor::cmScreenSaver);
  run();
  EXPECT_TRUE(allWhite());
}

TEST_F(SaverTest, TheTopRightCornerStartsIt) {
  console.framesBeforeKey = 1;
  startOn("netmail.pkt");
  backend.push(kit::TEvent::mouseEvent(kit::evMouseMove, {79, 0}, 0));
  backend.push(kit::TEvent::mouseEvent(kit::evMouseMove, {78, 1}, 0));
  run();
  EXPECT_EQ(console.opens, 1);
  EXPECT_EQ(console.frames.size(), 1u);
}

}  // namespace shelltest
