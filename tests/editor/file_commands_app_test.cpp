// The packet file commands as a user meets them: the save questions, the
// Save As dialog with its overwrite warning, reload, close, quit and Esc,
// and saves that fail without harming the file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "kit/history.h"
#include "kit/input_line.h"
#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/packet_bytes.h"
#include "packet/pkt_header.h"
#include "shell/file_commands.h"
#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<packet::TPacket> LoadFile(const fs::path& p) {
  packet::FileStream s(p.string(), packet::OpenMode::OpenRead, packet::kPacketBufferSize);
  auto load = packet::TPacket::Load(s);
  return std::move(load.packet);
}

// The stored bytes of one message, for comparing messages across files.
testutil::Bytes Stored(packet::TPktMsg& m) {
  packet::MemoryStream s;
  m.Store(s);
  return s.data();
}

}  // namespace

class FileCommandsTest : public ShellTest {
 protected:
  void typeName(const fs::path& p) { backend.pushText(p.string()); }
  // Marks the current message deleted and saves, answering Yes; the box that follows
  // is taken as a snapshot.
  void deleteAndSave() {
    command(cmDelUndel);
    command(kit::cmSave);
    backend.pushText("y");
    snap();
    key(kit::kbEnter);
    run();
  }
  // The header pane's input lines, front to back: date, password, to, from.
  std::vector<kit::TInputLine*> headerLines() {
    std::vector<kit::TInputLine*> lines;
    for (kit::TView* v : static_cast<kit::TGroup*>(FindHeaderPane())->views()) {
      if (auto* l = dynamic_cast<kit::TInputLine*>(v)) lines.push_back(l);
    }
    return lines;
  }
};

TEST_F(FileCommandsTest, OpenWithUnsavedChangesAsksFirstAndCancelKeepsThePacket) {
  const fs::path p = startOn("netmail.pkt");
  packet::TPacket* before = session().packet();
  command(cmDelUndel);
  command(kit::cmOpen);
  snap();
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(Contains(snapText(0), "Do you want to save your changes in"));
  EXPECT_FALSE(Contains(screenText(), "Open Packet"));
  EXPECT_EQ(session().packet(), before);
  EXPECT_TRUE(session().msgsModified);
  EXPECT_EQ(session().fileName(), p.string());
}

TEST_F(FileCommandsTest, OpenPicksAnotherPacket) {
  startOn("netmail.pkt");
  const fs::path other = copySample("echomail.pkt");
  command(kit::cmOpen);
  snap();
  typeName(other);
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Open Packet"));
  EXPECT_TRUE(Contains(snapText(0), "Packet Name"));
  EXPECT_TRUE(Contains(snapText(0), "*.PKT"));
  EXPECT_EQ(session().fileName(), other.string());
  ASSERT_NE(session().packet(), nullptr);
  EXPECT_EQ(WindowCount(), 3);
  // The name went into the Open dialog's history list (number 1).
  ASSERT_GE(kit::HistoryCount(1), 1);
  EXPECT_TRUE(Contains(kit::HistoryStr(1, 0), "echomail.pkt"));
}

TEST_F(FileCommandsTest, NewWithCancelMakesTheNewPacketWithoutSaving) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  settings().config.address = packet::ParseFtnAddr("2:5020/777.3");
  command(cmDelUndel);
  command(kit::cmNew);
  snap();
  key(kit::kbEsc);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Do you want to save your changes in"));
  ASSERT_NE(session().packet(), nullptr);
  EXPECT_TRUE(session().packet()->Messages.empty());
  EXPECT_FALSE(session().hasMessages());
  EXPECT_FALSE(session().msgsModified);
  EXPECT_TRUE(session().fileName().empty());
  EXPECT_EQ(session().stream(), nullptr);
  const packet::TPktHeader& h = session().packet()->Header;
  EXPECT_EQ(FormatFtnAddr(h.origAddr()), "2:5020/777.3");
  EXPECT_EQ(FormatFtnAddr(h.destAddr()), "0:0/0");
  EXPECT_EQ(h.Baud, 2400);
  EXPECT_EQ(h.productCode(), packet::kOwnProductCode);
  EXPECT_EQ(h.RevMajor, 1);
  EXPECT_EQ(h.RevMinor, 14);
  EXPECT_EQ(testutil::readFile(p), bytes);
  EXPECT_TRUE(kit::CommandEnabled(kit::cmSave));
}

TEST_F(FileCommandsTest, SavingANewPacketGoesThroughSaveAs) {
  startOn("netmail.pkt");
  command(kit::cmNew);
  run();
  session().msgsModified = true;
  const fs::path target = dir / "new.pkt";

  // Save As cancelled: nothing saved, the mark stays.
  command(kit::cmSave);
  backend.pushText("y");
  snap();
  key(kit::kbEsc);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Save Packet As"));
  EXPECT_TRUE(session().msgsModified);
  EXPECT_FALSE(fs::exists(target));

  command(kit::cmSave);
  backend.pushText("y");
  typeName(target);
  key(kit::kbEnter);
  run();
  EXPECT_FALSE(session().msgsModified);
  EXPECT_EQ(session().fileName(), target.string());
  ASSERT_TRUE(session().stream() && session().stream()->isOpen());
  auto saved = LoadFile(target);
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->Messages.empty());
  EXPECT_EQ(saved->Header.productCode(), packet::kOwnProductCode);
  EXPECT_EQ(fs::file_size(target), packet::kPktHeaderSize + 2);
}

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileWarnsAndCancelKeepsIt) {
  const fs::path p = startOn("netmail.pkt");
  const fs::path other = copySample("echomail.pkt", "other.pkt");
  const auto otherBytes = testutil::readFile(other);

  command(kit::cmSaveAs);
  typeName(other);
  key(kit::kbEnter);
  snap();
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const std::string warning = snapText(0);
  EXPECT_TRUE(Contains(warning, "Warning"));
  EXPECT_TRUE(Contains(warning, "File already exists"));
  EXPECT_TRUE(Contains(warning, "Overwrite/Cancel"));
  EXPECT_TRUE(Contains(warning, "Overwrite"));
  EXPECT_EQ(testutil::readFile(other), otherBytes);
  EXPECT_EQ(session().fileName(), p.string());

  command(kit::cmSaveAs);
  typeName(other);
  key(kit::kbEnter);
  key(kit::kbEnter);  // Overwrite has the focus
  run();
  EXPECT_EQ(session().fileName(), other.string());
  EXPECT_EQ(testutil::readFile(other), testutil::readFile(p));
  // Save As leaves the mark alone: a later quit still asks.
  command(cmDelUndel);
  command(kit::cmSaveAs);
  typeName(dir / "third.pkt");
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(session().msgsModified);
}

TEST_F(FileCommandsTest, SaveDropsExactlyTheMarkedMessage) {
  const fs::path p = startOn("netmail.pkt");
  auto original = LoadFile(p);
  session().currentMsg = 1;
  command(cmDelUndel);
  session().headerModified = true;
  key(kit::kbCtrlEnter);
  snap();
  backend.pushText("y");
  run();
  EXPECT_FALSE(session().msgsModified) << snapText(0);
  EXPECT_FALSE(session().headerModified);
  auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->Messages.size(), 2u);
  EXPECT_EQ(Stored(*saved->Messages[0]), Stored(*original->Messages[0]));
  EXPECT_EQ(Stored(*saved->Messages[1]), Stored(*original->Messages[2]));
  EXPECT_EQ(saved->Header, original->Header);
  // The message stays in memory, marked.
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_EQ(session().packet()->Messages[1]->deleted(), true);
}

// A failed save leaves everything as it was: the file, the packet in memory
// (header and messages, the deleted mark too), its modified mark and the
// options (with "show kludges" both ways).
TEST_F(FileCommandsTest, FailedSaveShowsTheErrorAndLeavesTheFileWhole) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  settings().config.options ^= cfShowKludges;
  const std::uint32_t options = settings().config.options;
  command(cmDelUndel);
  run();
  const packet::TPktHeader header = session().packet()->Header;
  std::vector<testutil::Bytes> messages;
  for (auto& m : session().packet()->Messages) messages.push_back(Stored(*m));
  session().saveHooks =
      packet::SaveHooks({.beforeWrite = [](packet::FileStream& s) { s.limitSize(100); }});
  command(kit::cmSave);
  backend.pushText("y");
  snap();
  key(kit::kbEnter);
  run();
  // The first line as ever, then why and which file.
  EXPECT_EQ(boxLines(0), (std::vector<std::string>{"Error saving packet!",
                                                   "No space left on device", "netmail.pkt"}));
  EXPECT_EQ(backend.snapshots()[0].text(22).substr(2, 22), "Saving. Please wait...");
  EXPECT_EQ(testutil::readFile(p), bytes);
  EXPECT_TRUE(session().msgsModified);
  EXPECT_EQ(settings().config.options, options);
  EXPECT_EQ(session().packet()->Header, header);
  ASSERT_EQ(session().packet()->Messages.size(), 3u);
  for (std::size_t i = 0; i < messages.size(); ++i)
    EXPECT_EQ(Stored(*session().packet()->Messages[i]), messages[i]) << i;
  EXPECT_TRUE(session().packet()->Messages[session().currentMsg]->deleted());
  // The stream is still on the old file; a later save works.
  session().saveHooks = packet::SaveHooks({});
  command(kit::cmSave);
  backend.pushText("y");
  run();
  EXPECT_FALSE(session().msgsModified);
  EXPECT_EQ(LoadFile(p)->Messages.size(), 2u);
}

// The packet's file written in place under the packet while QUAVERN could not answer
// (its lease lost, as when it is stopped past the lease-break time): the next idle
// moment tells it; a save over the file, a header save and a Save As of messages still
// in the changed bytes are refused with the reason, and the file keeps the other
// program's bytes; Reload shows the file as it now is.
TEST_F(FileCommandsTest, AFileChangedUnderThePacketIsToldAndNeverSavedOver) {
  const fs::path p = startOn("netmail.pkt");
  packet::PacketBytes* held = session().packet()->Messages[0]->bytes();
  if (held == nullptr || !held->mapped()) GTEST_SKIP() << "no read lease here: the file is read";
  held->LetLeaseGo();
  auto changed = testutil::readFile(p);
  const std::size_t at = changed.size() / 2;
  std::fill_n(changed.begin() + static_cast<std::ptrdiff_t>(at), 8, '#');
  const int fd = ::open(p.c_str(), O_WRONLY);  // another program, writing in place
  ASSERT_EQ(::pwrite(fd, "########", 8, static_cast<off_t>(at)), 8);
  ::close(fd);
  ASSERT_EQ(testutil::readFile(p), changed);
  snap();
  key(kit::kbEnter);
  program->Idle();  // the next idle moment
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(Contains(snapText(0), "Warning")) << snapText(0);
  EXPECT_EQ(boxLines(0), (std::vector<std::string>{"The packet file was changed by",
                                                   "another program; reload it", "netmail.pkt"}));
  EXPECT_EQ(session().changedFile(), p.string());

  deleteAndSave();
  ASSERT_EQ(backend.snapshots().size(), 2u);
  EXPECT_TRUE(Contains(snapText(1), "Error saving packet!")) << snapText(1);
  EXPECT_TRUE(Contains(snapText(1), "another program; reload it")) << snapText(1);
  EXPECT_TRUE(Contains(snapText(1), "netmail.pkt")) << snapText(1);
  EXPECT_EQ(testutil::readFile(p), changed);
  EXPECT_TRUE(session().msgsModified);

  command(kit::cmSaveAs);
  typeName(dir / "rescued.pkt");
  key(kit::kbEnter);
  snap();
  key(kit::kbEnter);
  run();
  ASSERT_EQ(backend.snapshots().size(), 3u);
  EXPECT_TRUE(Contains(snapText(2), "another program; reload it")) << snapText(2);
  EXPECT_FALSE(fs::exists(dir / "rescued.pkt"));
  EXPECT_EQ(session().fileName(), p.string());

  command(cmReloadPacket);
  run();
  EXPECT_EQ(backend.snapshots().size(), 3u);  // no further box
  EXPECT_EQ(session().changedFile(), "");
  EXPECT_FALSE(session().msgsModified);
}

TEST_F(FileCommandsTest, SaveAsThatCannotBeWrittenKeepsTheOldName) {
  const fs::path p = startOn("netmail.pkt");
  session().saveHooks =
      packet::SaveHooks({.beforeWrite = [](packet::FileStream& s) { s.limitSize(10); }});
  command(kit::cmSaveAs);
  typeName(dir / "x.pkt");
  key(kit::kbEnter);
  snap();
  key(kit::kbEnter);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_EQ(boxLines(0),
            (std::vector<std::string>{"Error saving packet!", "No space left on device", "x.pkt"}));
  EXPECT_EQ(session().fileName(), p.string());
  EXPECT_FALSE(fs::exists(dir / "x.pkt"));
  // A new packet whose first save fails has no name again: the next save asks.
  command(kit::cmNew);
  run();
  command(kit::cmSaveAs);
  typeName(dir / "y.pkt");
  key(kit::kbEnter);
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(session().fileName().empty());
  EXPECT_FALSE(fs::exists(dir / "y.pkt"));
}

TEST_F(FileCommandsTest, ReloadDropsUnsavedChangesWithoutAsking) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  command(cmDelUndel);
  command(cmReloadPacket);
  run();
  EXPECT_TRUE(backend.snapshots().empty());
  EXPECT_FALSE(session().msgsModified);
  ASSERT_NE(session().packet(), nullptr);
  EXPECT_EQ(session().packet()->Messages[0]->deleted(), false);
  EXPECT_EQ(session().fileName(), p.string());
  EXPECT_EQ(WindowCount(), 3);
  EXPECT_EQ(testutil::readFile(p), bytes);
}

TEST_F(FileCommandsTest, ClosePacketAnsweredNoKeepsThePacket) {
  startOn("netmail.pkt");
  command(cmClosePacket);
  snap();
  backend.pushText("n");
  run();
  EXPECT_TRUE(Contains(snapText(0), "Sure want to close packet?"));
  EXPECT_NE(session().packet(), nullptr);
  command(cmClosePacket);
  backend.pushText("y");
  run();
  EXPECT_EQ(session().packet(), nullptr);
  EXPECT_TRUE(session().fileName().empty());
  for (std::uint16_t c : {32, 33, 149, 150, 153}) EXPECT_FALSE(kit::CommandEnabled(c)) << c;
}

TEST_F(FileCommandsTest, SaveHeaderWritesOnlyTheFirst58Bytes) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  const std::uint64_t pos = session().stream()->position();
  // Typed into the pane: the save takes it from there.
  const auto lines = headerLines();
  ASSERT_EQ(lines.size(), 4u);
  lines[1]->data = "AB";
  lines[2]->data = "2:5020/201";
  command(kit::cmSave);  // header changed, messages not: the header question
  snap();
  backend.pushText("y");
  run();
  EXPECT_TRUE(Contains(snapText(0), "Do you want to save changes in")) << snapText(0);
  EXPECT_FALSE(session().headerModified);
  EXPECT_EQ(session().stream()->position(), pos);
  const auto now = testutil::readFile(p);
  ASSERT_EQ(now.size(), bytes.size());
  EXPECT_TRUE(std::equal(now.begin() + 58, now.end(), bytes.begin() + 58));
  const testutil::Bytes password(now.begin() + 26, now.begin() + 34);
  EXPECT_EQ(password, (testutil::Bytes{'A', 'B', 0, 0, 0, 0, 0, 0}));
  auto saved = LoadFile(p);
  EXPECT_EQ(FormatFtnAddr(saved->Header.destAddr()), "2:5020/201");
  EXPECT_EQ(saved->Messages.size(), 3u);
}

TEST_F(FileCommandsTest, QuitClosesWindowsFirstThenAsksTheQuestions) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  command(cmDelUndel);
  key(kit::kbAltX);
  run();
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_FALSE(quitRequested());
  EXPECT_NE(session().packet(), nullptr);

  key(kit::kbAltX);
  snap();
  backend.pushText("n");  // do not save
  snap();
  backend.pushText("y");  // sure to exit
  run();
  ASSERT_EQ(backend.snapshots().size(), 2u);
  EXPECT_TRUE(Contains(snapText(0), "Do you want to save your changes in"));
  EXPECT_TRUE(Contains(snapText(1), "Are you sure want to exit?"));
  EXPECT_TRUE(quitRequested());
  EXPECT_EQ(session().packet(), nullptr);
  EXPECT_EQ(testutil::readFile(p), bytes);
}

TEST_F(FileCommandsTest, QuitWithoutTheExitQuestionStillAsksToSave) {
  startOn("netmail.pkt");
  settings().config.options &= ~cfAskForExit;
  command(cmDelUndel);
  key(kit::kbEsc);  // the packet window closes
  run();
  EXPECT_EQ(WindowCount(), 1);
  key(kit::kbEsc);  // Esc on the empty desktop quits
  snap();
  backend.pushText("n");
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(Contains(snapText(0), "Do you want to save your changes in"));
  EXPECT_TRUE(quitRequested());
}

TEST_F(FileCommandsTest, ExitQuestionAnsweredNoKeepsRunning) {
  startOn("netmail.pkt");
  key(kit::kbEsc);
  key(kit::kbAltX);
  snap();
  backend.pushText("n");
  run();
  EXPECT_TRUE(Contains(snapText(0), "Are you sure want to exit?"));
  EXPECT_FALSE(quitRequested());
  EXPECT_NE(session().packet(), nullptr);
}

TEST_F(FileCommandsTest, AltTabSwitchesPanesAsF6Does) {
  startOn("netmail.pkt");
  kit::TView* first = kit::deskTop->current;
  key(kit::kbAltTab);
  run();
  kit::TView* second = kit::deskTop->current;
  EXPECT_NE(second, first);
  key(kit::kbF6);
  run();
  EXPECT_EQ(kit::deskTop->current, first);
}

TEST_F(FileCommandsTest, FileDialogHasTheWideLayout) {
  startOn("netmail.pkt");
  command(kit::cmOpen);
  snap();
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const kit::Screen& s = backend.snapshots()[0];
  // (10,1)-(80,20) centred in the 80x23 desktop: columns 5-74, rows 3-21.
  auto at = [&](int x, int y, std::size_t n) {
    return s.text(y).substr(static_cast<std::size_t>(x), n);
  };
  EXPECT_TRUE(Contains(at(5, 3, 70), " Open Packet "));
  EXPECT_EQ(s.text(3)[5], '\xC9');
  EXPECT_EQ(s.text(3)[74], '\xBB');
  EXPECT_EQ(s.text(21)[5], '\xC8');
  EXPECT_TRUE(Contains(at(7, 5, 14), "Packet Name"));
  EXPECT_TRUE(Contains(at(8, 6, 48), "*.PKT"));
  EXPECT_TRUE(Contains(at(7, 8, 6), "Files"));
  // The information pane names the directory and mask.
  EXPECT_TRUE(Contains(at(6, 19, 68), "/*.PKT"));
  // Buttons from (55,3) downwards, 3 rows apart: OK, then Cancel.
  EXPECT_TRUE(Contains(at(60, 6, 11), "OK"));
  EXPECT_TRUE(Contains(at(60, 9, 11), "Cancel"));
  EXPECT_FALSE(Contains(at(60, 12, 11), "Help"));
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
}

TEST_F(FileCommandsTest, SavingKeepsTheFocusWhereItWas) {
  startOn("netmail.pkt");
  kit::TView* before = kit::deskTop->current;
  command(cmDelUndel);
  command(kit::cmSave);
  backend.pushText("y");
  run();
  EXPECT_FALSE(session().msgsModified);
  EXPECT_EQ(kit::deskTop->current, before);
}

TEST(SaveErrorText, FirstLineThenTheReasonThenTheFileName) {
  const struct {
    const char* why;
    const char* file;
    const char* text;
  } cases[] = {
      {"Cannot write /in/.a.pkt.x1Y2z3: No space left on device", "/in/a.pkt",
       "\x03"
       "Error saving packet!\r\x03No space left on device\r\x03"
       "a.pkt"},
      {"Cannot create a file in /in: Permission denied", "/in/b.pkt",
       "\x03"
       "Error saving packet!\r\x03Permission denied\r\x03"
       "b.pkt"},
      {"/in/c.pkt is not a regular file", "/in/c.pkt",
       "\x03"
       "Error saving packet!\r\x03/in/c.pkt is not a regular file\r\x03"
       "c.pkt"},
      {"", "d.pkt",
       "\x03"
       "Error saving packet!\r\x03"
       "d.pkt"},
  };
  for (const auto& c : cases) EXPECT_EQ(editor::SaveErrorText(c.why, c.file), c.text) << c.why;
}

// A packet the user may read but not write: the system refuses the
// read-write open (root's open is never refused, so the refusal is stood in
// for), the packet opens read-only and is shown; saving over it fails with
// the reason and leaves it alone; Save As works.
class ReadOnlyPacketTest : public FileCommandsTest {
 protected:
  void made() override {
    session().openHooks = {.refuseWrite = [](const std::string&) { return true; }};
  }
};

TEST_F(ReadOnlyPacketTest, IsShownAndSavingOverItFailsWithTheReason) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  ASSERT_NE(session().packet(), nullptr);
  EXPECT_TRUE(session().readOnly());
  EXPECT_EQ(session().fileName(), p.string());
  EXPECT_EQ(WindowCount(), 3);  // banner, header pane, messages pane
  EXPECT_FALSE(Contains(screenText(), "File Access denied"));
  EXPECT_EQ(session().packet()->Messages.size(), 3u);

  deleteAndSave();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_EQ(boxLines(0), (std::vector<std::string>{"Error saving packet!",
                                                   "The file is write-protected", "netmail.pkt"}));
  EXPECT_EQ(testutil::readFile(p), bytes);
  EXPECT_TRUE(session().msgsModified);
  EXPECT_EQ(session().fileName(), p.string());
}

TEST_F(ReadOnlyPacketTest, SavingTheHeaderOverItFailsToo) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  session().headerModified = true;
  command(kit::cmSave);
  backend.pushText("y");
  snap();
  key(kit::kbEnter);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_EQ(boxLines(0), (std::vector<std::string>{"Error saving packet!",
                                                   "The file is write-protected", "netmail.pkt"}));
  EXPECT_EQ(testutil::readFile(p), bytes);
  EXPECT_TRUE(session().headerModified);
}

TEST_F(ReadOnlyPacketTest, SaveAsWritesTheOtherFileAndTheNextSaveGoesThere) {
  const fs::path p = startOn("netmail.pkt");
  const auto bytes = testutil::readFile(p);
  command(cmDelUndel);
  command(kit::cmSaveAs);
  typeName(dir / "copy.pkt");
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(backend.snapshots().empty());
  EXPECT_EQ(session().fileName(), (dir / "copy.pkt").string());
  EXPECT_FALSE(session().readOnly());
  ASSERT_TRUE(fs::exists(dir / "copy.pkt"));
  EXPECT_EQ(LoadFile(dir / "copy.pkt")->Messages.size(), 2u);
  EXPECT_EQ(testutil::readFile(p), bytes);
  // Now on a file it may write: a save there works.
  session().currentMsg = 1;
  command(cmDelUndel);
  command(kit::cmSave);
  backend.pushText("y");
  run();
  EXPECT_FALSE(session().msgsModified);
  EXPECT_EQ(LoadFile(dir / "copy.pkt")->Messages.size(), 1u);
  EXPECT_EQ(testutil::readFile(p), bytes);
}

// The same with a real write-protected file, where the system refuses the
// write (not for root, whose open is never refused).
TEST_F(FileCommandsTest, WriteProtectedPacketOpensReadOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const fs::path p = copySample("netmail.pkt");
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  start({p.string()});
  run();
  ASSERT_NE(session().packet(), nullptr);
  EXPECT_TRUE(session().readOnly());
  EXPECT_EQ(WindowCount(), 3);
}

// As root, the system's own refusal is had in a child that runs as another
// user (nobody): a packet owned by root with mode 0644, as in another
// user's inbound, opens read-only and saving over it is refused.
TEST(ReadOnlyPacketOfAnotherUser, OpensReadOnlyAndASaveOverItIsRefused) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "not root: WriteProtectedPacketOpensReadOnly has the system refuse";
  testutil::TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path p = dir / "netmail.pkt";
  fs::copy_file(fs::path(FTN_SAMPLES_DIR) / "netmail.pkt", p);
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::others_read);
  const auto bytes = testutil::readFile(p);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    edtest::ResetKitState();
    editor::PacketSession session;
    if (!session.load(p.string()).loaded || !session.readOnly()) ::_exit(1);
    if (session.save().saved) ::_exit(2);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not opened read-only, 2: the save was not refused";
  EXPECT_EQ(testutil::readFile(p), bytes);
}
