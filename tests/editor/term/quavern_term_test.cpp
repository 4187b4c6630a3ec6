// QUAVERN in a real terminal (tmux): loading, marking, saving and quitting
// as a user does them.
#include <filesystem>
#include <string>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::shellQuote;
using testsupport::TmuxSession;

namespace {

// Reads a packet file back through the packet library, so the test judges the bytes QUAVERN wrote
// rather than what its screen shows; it returns whatever packet Load produced.
std::unique_ptr<packet::TPacket> LoadFile(const fs::path& p) {
  packet::FileStream s(p.string(), packet::OpenMode::OpenRead, packet::kPacketBufferSize);
  auto load = packet::TPacket::Load(s);
  return std::move(load.packet);
}

// Serialises one message into memory, so two messages compare by their stored bytes rather than
// field by field.
testutil::Bytes Stored(const packet::TPktMsg& m) {
  packet::MemoryStream s;
  m.Store(s);
  return s.data();
}

}  // namespace

TEST_F(QuavernTerm, MarkAMessageSaveAndQuit) {
  const fs::path p = sample("netmail.pkt");
  // Loaded before QUAVERN starts, because saving overwrites this same file.
  const auto original = LoadFile(p);
  ASSERT_EQ(original->Messages.size(), 3u);
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  // The " n/3 " counter tracks the current message: Down, Down, Up goes 1, 2, 3, 2, so Del lands
  // on the second message.
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("Down");
  ASSERT_TRUE(t->waitForText(" 2/3 ")) << t->screen();
  t->key("Down");
  ASSERT_TRUE(t->waitForText(" 3/3 ")) << t->screen();
  t->key("Up");
  ASSERT_TRUE(t->waitForText(" 2/3 ")) << t->screen();
  t->key("DC");  // Del marks the second message
  // The leading asterisk on the list entry is how a marked message shows.
  ASSERT_TRUE(t->waitForText("*Vasily Pupkin")) << t->screen();

  saveFromMenu(*t);
  // The ASSERTs inside saveFromMenu return only from that helper, so this check is what stops the
  // test after a failed save.
  if (HasFatalFailure()) return;

  // The first Alt+X only closes the packet window; the second, with nothing open, asks whether to
  // exit.
  t->key("M-x");  // closes the packet window
  ASSERT_TRUE(t->waitFor(
      [](const std::string& s) { return s.find("Header information") == std::string::npos; }));
  t->key("M-x");
  confirmExit(*t);
  // The line QUAVERN prints on the way out stays in the terminal after the program ends.
  EXPECT_TRUE(t->waitForText("Compilled at Oct 21 2000 00:25:46"));

  const auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Header, original->Header);
  // The marked message is dropped on save: three become two, saved[0] matches original[0] and
  // saved[1] matches original[2], and the header is unchanged.
  ASSERT_EQ(saved->Messages.size(), 2u);
  EXPECT_EQ(Stored(*saved->Messages[0]), Stored(*original->Messages[0]));
  EXPECT_EQ(Stored(*saved->Messages[1]), Stored(*original->Messages[2]));
  // The settings file is written into the temporary QUAVERN_HOME on exit, and its size is checked
  // exactly.
  EXPECT_EQ(fs::file_size(dir / "QUAVERN.INI"), 475u);
}

TEST_F(QuavernTerm, WithoutParametersTheAboutBoxThenTheMenu) {
  auto t = start("");
  ASSERT_TRUE(t->waitForText("About information")) << t->screen();
  EXPECT_TRUE(t->waitForText("fifteenth test edition"));
  t->key("Enter");
  ASSERT_TRUE(t->waitFor(
      [](const std::string& s) { return s.find("About information") == std::string::npos; }));
  // The menu bar opens by itself on the empty desktop; Enter opens the File box.
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Open Packet")) << t->screen();
  EXPECT_TRUE(t->waitForText("Ctrl+BackSpace"));
  t->key("Escape");
  t->key("M-x");
  confirmExit(*t);
}

TEST_F(QuavernTerm, KeysTypedBeforeTheFirstScreenAllCount) {
  const struct {
    const char* args;
    const char* keys;
    const char* echo;  // what the terminal shows of them before QUAVERN starts
    int lines;         // the Enters among them, each a line of that echo
    const char* shows;
    const char* gone;
  } cases[] = {
      // Enter closes the About box; the menu opens by itself, Enter opens File.
      {"", "Enter Enter", "", 2, "Open Packet", "About information"},
      // The queued load first; then the third message is viewed.
      {"netmail.pkt", "Down Down Enter", "^[[B^[[B", 1, "Message #3/3", "Header information"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    sample("netmail.pkt");
    fs::remove(dir / "gate");
    // Each case gets fresh copies, and the old fifo is removed first because mkfifo in startGated
    // fails if the gate already exists.
    auto t = startGated(c.args);
    t->keys(c.keys);
    // All the keys are in the terminal before QUAVERN starts.
    ASSERT_TRUE(t->waitFor([&](const std::string& s) {
      // tmux reports the cursor row; the "0" prefix lets stoi read empty output as 0 rather than
      // throw. "Enter Enter" needs row 2 or below, so both Enters have echoed before the gate
      // opens.
      const std::string row = t->tmux("display-message -p -t t '#{cursor_y}'");
      return s.find(c.echo) != std::string::npos && std::stoi("0" + row) >= c.lines;
    })) << t->screen();
    // Writing to the fifo ends the shell's read, and the exec'd QUAVERN then finds the typed-ahead
    // keys waiting.
    ASSERT_TRUE(openGate());
    ASSERT_TRUE(t->waitFor([&](const std::string& s) {
      return s.find(c.shows) != std::string::npos && s.find(c.gone) == std::string::npos;
    })) << t->screen();
    t->key("Escape");
    // Only the packet case has an argument; there Escape leaves the viewer for the packet window,
    // which needs its own Alt+X, while in the other case Escape just closes the File box.
    if (*c.args) {  // back in the packet window, which Alt+X closes
      ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
      t->key("M-x");
      ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
    }
    t->key("M-x");
    confirmExit(*t);
  }
}

TEST_F(QuavernTerm, MonochromeSwitch) {
  auto t = start("/M");
  ASSERT_TRUE(t->waitForText("QUAVERN Utility, Ver 01h/Win32/fifteenth test edition"))
      << t->screen();
  // With /M the About box is not shown at start.
  EXPECT_EQ(t->screen().find("About information"), std::string::npos);
  t->key("M-s");
  ASSERT_TRUE(t->waitForText("Configuration")) << t->screen();
  t->key("Enter");  // the Colors entry
  ASSERT_TRUE(t->waitForText("You can't change palette in the monochrome mode.")) << t->screen();
  t->key("Escape");
  t->key("Escape");
  t->key("M-x");
  confirmExit(*t);
}

TEST_F(QuavernTerm, HelpSwitchShowsTheHelpAndExitsWithZero) {
  for (const char* sw : {"/?", "-h"}) {
    SCOPED_TRACE(sw);
    const fs::path p = sample("netmail.pkt");
    // The switch is quoted so the shell passes "/?" as it is instead of treating "?" as a pattern.
    auto t = start(std::string("netmail.pkt ") + shellQuote(sw));
    ASSERT_TRUE(t->waitForText("Param String Help")) << t->screen();
    EXPECT_TRUE(t->waitForText("/? or /H - this helpscreen and exit"));
    // The help screen replaces loading the packet named before the switch.
    EXPECT_EQ(t->screen().find("Header information"), std::string::npos);
    t->key("Enter");
    ASSERT_TRUE(t->waitExit()) << t->screen();
    EXPECT_EQ(t->exitStatus(), 0);
    EXPECT_TRUE(t->waitForText("QUAVERN Utility, Ver 01h/Win32/fifteenth test edition"));
  }
}

TEST_F(QuavernTerm, MissingFile) {
  auto t = start("nothere.pkt");
  ASSERT_TRUE(t->waitForText("Error opening file")) << t->screen();
  EXPECT_TRUE(t->waitForText("nothere.pkt"));
  t->key("Enter");
  t->key("M-x");
  confirmExit(*t);
  // Failing to open a missing file must not create it.
  EXPECT_FALSE(fs::exists(dir / "nothere.pkt"));
}

TEST_F(QuavernTerm, DamagedFileIsRepairedAndQuitAsksToSave) {
  const fs::path p = sample("damaged.pkt");
  // The raw bytes are kept so the test can show the repair stays in memory unless it is saved.
  const auto before = testutil::readFile(p);
  auto t = start("damaged.pkt");
  ASSERT_TRUE(t->waitForText("Your packet was possible damaged,")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  ASSERT_TRUE(t->waitFor(
      [](const std::string& s) { return s.find("possible damaged") == std::string::npos; }));
  t->key("M-x");
  ASSERT_TRUE(t->waitFor(
      [](const std::string& s) { return s.find("Header information") == std::string::npos; }));
  t->key("M-x");
  ASSERT_TRUE(t->waitForText("Do you want to save your changes in")) << t->screen();
  // Quitting asks to save because the repair counts as a change; answering No must leave the file
  // exactly as it was.
  t->key("n");
  confirmExit(*t);
  EXPECT_EQ(testutil::readFile(p), before);
}
