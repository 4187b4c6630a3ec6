// Start-up and shutdown of QUAVERN: the command line, the About box, the
// menu that opens by itself, the configuration file and the console lines.
#include "dialogs/about.h"
#include "file_size_limit.h"
#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;
namespace fs = std::filesystem;

TEST_F(ShellTest, WithoutParametersTheAboutBoxComesFirstThenTheMenuOpensByItself) {
  snap();
  key(kit::kbEnter);
  ASSERT_TRUE(start());
  // The snapshot and Enter were queued before start. The only snapshot therefore shows the About
  // box, and Enter then dismisses it.
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const std::string about = snapText(0);
  EXPECT_TRUE(Contains(about, "About information"));
  EXPECT_TRUE(Contains(about, "QUAVERN Utility, Ver 01h/Win32"));
  EXPECT_TRUE(Contains(about, "fifteenth test edition"));
  EXPECT_TRUE(Contains(about, "If you found a bug or gluck, please report me"));
  EXPECT_EQ(WindowCount(), 1);  // the banner

  // An idle pass on the empty desktop posts the menu command.
  program->Idle();
  // The snapshot is queued after the idle pass, so it catches the menu that opened; Esc then
  // closes it.
  snap();
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 2u);
  const std::uint8_t selected = settings().palettes.inUse(PaletteMode::Color)[4];  // entry 5
  // A top-row cell of the second snapshot carries the in-use "selected" colour. This shows the
  // menu was active when the snapshot ran.
  EXPECT_EQ(backend.snapshots()[1].attr(3, 0), selected);
  EXPECT_EQ(session().packet(), nullptr);
}

TEST_F(ShellTest, PacketNamedOnTheCommandLineLoadsOnceTheLoopRuns) {
  const fs::path p = copySample("netmail.pkt");
  ASSERT_TRUE(start({p.string()}));
  // Init only queues the load, so the packet stays absent until run() drains the pending events.
  EXPECT_EQ(session().packet(), nullptr);
  run();
  ASSERT_NE(session().packet(), nullptr);
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_TRUE(session().hasMessages());
  EXPECT_FALSE(session().msgsModified);
  EXPECT_EQ(session().fileName(), p.string());
  EXPECT_EQ(WindowCount(), 3);  // banner, header pane, messages pane
  // These command numbers must be enabled once a packet is loaded. Streaming c names any that is
  // not.
  for (std::uint16_t c : {32, 33, 149, 150, 153}) EXPECT_TRUE(kit::CommandEnabled(c)) << c;
  EXPECT_FALSE(kit::CommandEnabled(kit::cmUndo));
}

TEST_F(ShellTest, MonochromeSwitchAloneGivesTheMonochromePaletteAndNoPacket) {
  for (const char* sw : {"/M", "-m"}) {
    SCOPED_TRACE(sw);
    // SetUp runs once per test, so each switch resets the application and kit state itself before
    // starting again.
    program.reset();
    edtest::ResetKitState();
    ASSERT_TRUE(start({sw}));
    run();
    EXPECT_TRUE(settings().monoMode);
    EXPECT_EQ(kit::TProgram::appPalette, kit::apMonochrome);
    EXPECT_FALSE(kit::CommandEnabled(cmLoadPalette));
    EXPECT_FALSE(kit::CommandEnabled(cmEditPalette));
    const kit::TPalette& pal = program->GetPalette();
    const AppPalette& mono = DefaultPalette(PaletteMode::Monochrome);
    // The palette in use must begin with every byte of the default monochrome palette.
    EXPECT_TRUE(std::equal(mono.begin(), mono.end(), pal.bytes().begin()));
    EXPECT_EQ(session().packet(), nullptr);
  }
}

TEST_F(ShellTest, HelpSwitchesShowTheParamHelpAndEndBeforeAnythingIsLoaded) {
  const fs::path p = copySample("netmail.pkt");
  for (const char* sw : {"/?", "-?", "/H", "-h"}) {
    SCOPED_TRACE(sw);
    program.reset();
    edtest::ResetKitState();
    // Clearing the console makes each pass compare only its own shutdown text.
    console.str("");
    snap();
    key(kit::kbEnter);
    // Init returns false after showing the help box, which the Enter queued above closes.
    EXPECT_FALSE(start({p.string(), sw}));
    const std::string shown = snapText(backend.snapshots().size() - 1);
    EXPECT_TRUE(Contains(shown, "Param String Help"));
    EXPECT_TRUE(Contains(shown, "_Syntax_"));
    EXPECT_TRUE(Contains(shown, "QUAVERN [filename[.pkt]] [/option] [-options]"));
    EXPECT_TRUE(Contains(shown, "/? or /H - this helpscreen and exit"));
    EXPECT_TRUE(Contains(shown, "/M - for monochrome display"));
    EXPECT_EQ(session().packet(), nullptr);
    EXPECT_FALSE(settings().products.has_value());
    // This early exit still prints the shutdown lines with the stamp init() set.
    EXPECT_EQ(console.str(), ShutdownText("Jan  1 2030 12:00:00"));
  }
}

TEST(ShellText, ParamHelpAndShutdownLines) {
  // 33 characters: 23 blanks, the 8 of "_Syntax_" and the 2 of "\r\n".
  EXPECT_EQ(ParamHelpText().substr(0, 33), std::string(23, ' ') + "_Syntax_\r\n");
  // The stamp passed in appears in the second line. The text opens with a carriage return and 19
  // line feeds.
  EXPECT_EQ(ShutdownText("Dec 13 2026 10:00:00"),
            "\r" + std::string(19, '\n') +
                "QUAVERN Utility, Ver 01h/Win32/fifteenth test edition\r\nCompilled at Dec 13 2026 "
                "10:00:00\r\n");
  // The program's own stamp is a constant, so two builds are the same program.
  EXPECT_EQ(BuildStampText(), "Oct 21 2000 00:25:46");
}

TEST_F(ShellTest, MissingPacketShowsErrorOpeningFileWithTheBareName) {
  snap();
  key(kit::kbEnter);
  ASSERT_TRUE(start({(dir / "nothere.pkt").string()}));
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const std::string box = snapText(0);
  EXPECT_TRUE(Contains(box, "Error opening file"));
  EXPECT_TRUE(Contains(box, "nothere.pkt"));
  // The box names the file without its directory.
  EXPECT_FALSE(Contains(box, dir.path().string()));
  EXPECT_EQ(session().packet(), nullptr);
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_FALSE(kit::CommandEnabled(kit::cmSave));
}

TEST_F(ShellTest, TwentyByteFileIsNoPacket) {
  const fs::path p = dir / "short.pkt";
  // Twenty copies of one byte, too short to hold a packet header.
  testutil::writeFile(p, testutil::Bytes(20, 0x41));
  snap();
  key(kit::kbEnter);
  ASSERT_TRUE(start({p.string()}));
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const std::string box = snapText(0);
  EXPECT_TRUE(Contains(box, "Packet header damaged!"));
  EXPECT_TRUE(Contains(box, "Or this is not a packet."));
  EXPECT_TRUE(Contains(box, "short.pkt"));
  // The box comes while the "Status" window is still up.
  const kit::Screen& shot = backend.snapshots()[0];
  // The window title starts at column 36 of row 21, and row 22 holds the progress text from column
  // 2.
  EXPECT_EQ(shot.text(21).find(" Status "), 36u);
  EXPECT_EQ(shot.text(22).substr(2, 30), "Loading packet. Please wait...");
  EXPECT_EQ(session().packet(), nullptr);
  EXPECT_FALSE(kit::CommandEnabled(kit::cmSave));
}

TEST_F(ShellTest, DamagedPacketShowsTheRepairNoticeAndQuitAsksToSave) {
  const fs::path p = copySample("damaged.pkt");
  const auto before = testutil::readFile(p);
  snap();
  key(kit::kbEnter);
  ASSERT_TRUE(start({p.string()}));
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(Contains(snapText(0), "Your packet was possible damaged,"));
  EXPECT_TRUE(Contains(snapText(0), "save the packet."));

  // Loading a damaged packet marks the messages modified without any edit, which is why quitting
  // asks to save.
  EXPECT_TRUE(session().msgsModified);
  ASSERT_NE(session().packet(), nullptr);

  key(kit::kbAltX);  // closes the packet window
  run();
  // The first Alt-X closes only the packet window and leaves the banner, so quitting is not yet
  // requested.
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_FALSE(quitRequested());
  key(kit::kbAltX);
  snap();
  key(kit::kbEsc);  // Cancel: the program goes on
  run();
  ASSERT_EQ(backend.snapshots().size(), 2u);
  EXPECT_TRUE(Contains(snapText(1), "Do you want to save your changes in"));
  EXPECT_FALSE(quitRequested());
  // Cancelling leaves the packet file byte for byte as copied.
  EXPECT_EQ(testutil::readFile(p), before);
}

namespace {

// QUAVERN.INI as the first start writes it: signature, colour palette, and
// the record with options 3 and the three defaults.
testutil::Bytes FreshConfigBytes() {
  // 475 zero bytes. The 26-character signature opens them, and the colour palette starts at offset
  // 26.
  testutil::Bytes b(475, 0);
  const std::string sig = "QUAVERN Configuration File";
  std::copy(sig.begin(), sig.end(), b.begin());
  const AppPalette& pal = DefaultPalette(PaletteMode::Color);
  std::copy(pal.begin(), pal.end(), b.begin() + 26);
  // The option byte of the record, which a first start sets to 3.
  b[212] = 3;
  // Writes a length-prefixed string: "LPT1" at 158 + 58 puts 4 at 216 and the letters at 217 to
  // 220.
  auto put = [&](std::size_t at, const std::string& s) {
    b[at] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b.begin() + static_cast<long>(at) + 1);
  };
  // Offsets count from 158, where the record's name string begins, as the auto-save test's
  // want[158] shows.
  put(158 + 58, "LPT1");
  put(158 + 139, "QUAVERN Utility, Ver 01h/Win32");
  put(158 + 220, "it iz good");
  return b;
}

}  // namespace

TEST_F(ShellTest, FirstStartWritesTheConfigurationFile) {
  ASSERT_TRUE(start());
  const auto got = testutil::readFile(dir / "QUAVERN.INI");
  const auto want = FreshConfigBytes();
  EXPECT_EQ(got, want) << testutil::firstDiff(got, want);
  EXPECT_EQ(settings().config.options, 3u);
  EXPECT_EQ(settings().config.printer.str(), "LPT1");
}

TEST_F(ShellTest, ShutdownWithoutAutoSaveChangesOnlyTheOptionBytes) {
  ASSERT_TRUE(start());
  settings().config.options = cfCrByWords | cfAskForExit | cfShowKludges;
  settings().config.name = "Vasily Pupkin";
  // Destroying the application runs its shutdown, which rewrites QUAVERN.INI.
  program.reset();
  auto want = FreshConfigBytes();
  // Without auto-save only byte 212 changes, to the combined option value. The new name is not
  // written.
  want[212] = 7;
  const auto got = testutil::readFile(dir / "QUAVERN.INI");
  EXPECT_EQ(got, want) << testutil::firstDiff(got, want);
}

TEST_F(ShellTest, ShutdownWithAutoSaveWritesTheWholeRecord) {
  ASSERT_TRUE(start());
  settings().config.options = cfAskForExit | cfAutoSave;
  settings().config.name = "Vasily Pupkin";
  program.reset();
  auto want = FreshConfigBytes();
  want[212] = 18;
  const std::string name = "Vasily Pupkin";
  // With auto-save the name is written too: 13 at 158, then the 13 letters from 159.
  want[158] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), want.begin() + 159);
  const auto got = testutil::readFile(dir / "QUAVERN.INI");
  EXPECT_EQ(got, want) << testutil::firstDiff(got, want);
  // Shutdown also prints the compile line carrying the stamp init() set.
  EXPECT_TRUE(Contains(console.str(), "Compilled at Jan  1 2030 12:00:00"));
}

TEST_F(ShellTest, SaveConfigurationAnsweredNoStillSavesInFullAtShutdown) {
  ASSERT_TRUE(start());
  settings().config.name = "Ivan";
  command(cmSaveConfig);
  snap();
  key(kit::kbEsc);  // No
  run();
  EXPECT_TRUE(Contains(snapText(0), "Are you sure want to save?"));
  EXPECT_TRUE(settings().forcedSave);
  // Answering No writes nothing now; it only sets forcedSave.
  EXPECT_EQ(testutil::readFile(dir / "QUAVERN.INI"), FreshConfigBytes());
  program.reset();
  // forcedSave makes shutdown write the full record, so byte 158 becomes 4, the length of "Ivan".
  EXPECT_EQ(testutil::readFile(dir / "QUAVERN.INI").at(158), 4);
}

TEST_F(ShellTest, CloseFollowsTheSceneFlags) {
  startOn("netmail.pkt");
  ASSERT_EQ(WindowCount(), 3);
  // Without the cascade only the current window closes; the flag comes back.
  scene().closeCascade = false;
  // Esc closes the current window, taking the count from 3 to 2.
  key(kit::kbEsc);
  run();
  EXPECT_EQ(WindowCount(), 2);
  EXPECT_TRUE(scene().closeCascade);
  // The reopen request brings the packet window back after the close.
  scene().reopenPacketWindow = true;
  key(kit::kbEsc);
  run();
  EXPECT_EQ(WindowCount(), 3);
  EXPECT_FALSE(scene().reopenPacketWindow);
  // While the menu bar has the focus the close command does nothing.
  program->menuActive() = true;
  command(kit::cmClose);
  run();
  EXPECT_EQ(WindowCount(), 3);
}

TEST_F(ShellTest, MouseInTheTopRightCornerCallsTheHook) {
  startOn("netmail.pkt");
  int calls = 0;
  program->onCornerTouched = [&] { ++calls; };
  // {40, 0} is on the top row but not in the corner, so the hook must not fire.
  backend.push(kit::TEvent::mouseEvent(kit::evMouseMove, {40, 0}, 0));
  run();
  EXPECT_EQ(calls, 0);
  // {79, 0} is the last column of the 80-column top row: the corner, so exactly one call.
  backend.push(kit::TEvent::mouseEvent(kit::evMouseMove, {79, 0}, 0));
  run();
  EXPECT_EQ(calls, 1);
}

TEST_F(ShellTest, MouseToggleFlipsThePointer) {
  startOn("netmail.pkt");
  // The pointer starts shown, and each toggle inverts it.
  EXPECT_TRUE(program->mouseShown());
  command(cmMouseToggle);
  run();
  EXPECT_FALSE(program->mouseShown());
  command(cmMouseToggle);
  run();
  EXPECT_TRUE(program->mouseShown());
}

TEST_F(ShellTest, ConfigurationWithAnotherSignatureIsReportedAndLeftAlone) {
  auto bytes = FreshConfigBytes();
  // Changing one signature byte invalidates the file, which must be reported and not rewritten.
  bytes[0] = 'X';
  testutil::writeFile(dir / "QUAVERN.INI", bytes);
  snap();
  key(kit::kbEnter);
  ASSERT_TRUE(start({"/M"}));
  ASSERT_FALSE(backend.snapshots().empty());
  EXPECT_TRUE(Contains(snapText(0), "Invalid QUAVERN.INI"));
  // A byte-for-byte match proves the start did not rewrite the rejected file.
  EXPECT_EQ(testutil::readFile(dir / "QUAVERN.INI"), bytes);
}

TEST_F(ShellTest, RetrieveConfigurationKeepsAnOpenPacketSavable) {
  startOn("netmail.pkt");
  command(cmRetrieveConfig);
  run();
  // Reading the configuration back leaves the packet commands enabled.
  EXPECT_TRUE(kit::CommandEnabled(kit::cmSave));
  EXPECT_TRUE(kit::CommandEnabled(cmReloadPacket));
  command(kit::cmSave);  // nothing changed: the question still comes first
  snap();
  key(kit::kbEsc);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Do you want to save your changes in"));
}

// Colours read from QUAVERN.INI while the packet window is open recolour it:
// its views keep palette entries, not the attributes they were built with.
TEST_F(ShellTest, RetrievedColoursRecolourTheOpenPacketWindow) {
  startOn("netmail.pkt");
  // Index 127 of the default colour palette is entry 128, the colour of the open message's subject
  // text.
  ASSERT_EQ(backend.attr(11, 19), DefaultPalette(PaletteMode::Color)[127]);  // subject: "Context"
  auto bytes = FreshConfigBytes();
  // Palette bytes start at offset 26 in the file, so entries 128 and 129 sit at 26 + 127 and 26 +
  // 128.
  bytes[26 + 127] = 0x1E;  // entry 128
  bytes[26 + 128] = 0x2A;  // entry 129
  testutil::writeFile(dir / "QUAVERN.INI", bytes);
  command(cmRetrieveConfig);
  run();
  // The same cells now show the file's colours, because the views look up palette entries on each
  // draw.
  EXPECT_EQ(backend.attr(11, 19), 0x1E);
  EXPECT_EQ(backend.attr(3, 18), 0x2A);  // the address line
}

TEST_F(ShellTest, AFailedWriteOfTheNewConfigurationIsShown) {
  snap();
  key(kit::kbEnter);
  {
    // While limit lives, writes past 100 bytes fail, so the 475-byte QUAVERN.INI cannot be
    // written. The limit ends at the closing brace, before the checks.
    edtest::FileSizeLimit limit(100);
    ASSERT_TRUE(limit.ok());
    ASSERT_TRUE(start({"/M"}));
  }
  ASSERT_FALSE(backend.snapshots().empty());
  // The error box holds exactly this one non-empty line.
  EXPECT_EQ(boxLines(0), std::vector<std::string>{"Error saving QUAVERN.INI"});
}
