// Stored-message (*.MSG) files: the bytes an export writes, field by field;
// what an import makes of whole, short, over-long and odd files; and both
// commands as the user meets them, with their dialogs and error boxes.
#include <sys/stat.h>

#include <chrono>
#include <future>

#include "exchange/msg_files.h"
#include "exchange/save_dialogs.h"
#include "file_size_limit.h"
#include "packet/byte_io.h"
#include "packet/ftn.h"
#include "packet/msg_text.h"
#include "packet/stored_msg.h"
#include "packet/stream.h"
#include "session/msg_list_model.h"
#include "shell_app_fixture.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;
namespace fs = std::filesystem;

namespace {

// This is the time stamp passed to every export; the export test expects its high word at offset
// 176 and its low word at 178.
constexpr std::uint32_t kStamp = 0x5B8D4A63;  // DOS date 0x5B8D (high), time 0x4A63 (low)

// These are fixed netmail header fields shared by the export tests; ExportThenImport expects each
// one to come back unchanged.
packet::MsgFields Fields() {
  packet::MsgFields f;
  f.origNode = 5;
  f.destNode = 100;
  f.origNet = 234;
  f.destNet = 5020;
  f.attribute = 0x0181;
  f.date = "13 Dec 26  09:05:07";
  f.toName = "Bob Jones";
  f.fromName = "John Smith";
  f.subject = "About the modem";
  return f;
}

// A head made of INTL and FMPT lines; through the round trip they give the addresses 1:234/5.7 and
// 2:5020/100. The literal is split after "\x01" so the 'F' is not read into the hex escape.
const std::string kHead =
    "\x01INTL 2:5020/100 1:234/5\r\x01"
    "FMPT 7\r";
const std::string kBody = "Hello Bob\rSecond line\r--- \r * Origin: Here (1:234/5.7)\r";
const std::string kTail = "SEEN-BY: 5020/100\r\x01PATH: 234/5\r";

// Builds a message from Fields() and a text of the AREA line (only for a non-empty area), head,
// body and tail. BuildMsg splits this text again, so head(), body() and tail() equal kHead, kBody
// and kTail.
std::unique_ptr<packet::TPktMsg> Built(const std::string& area) {
  std::string text;
  if (!area.empty()) text = "AREA:" + area + "\r";
  return packet::BuildMsg(Fields(), text + kHead + kBody + kTail);
}

// Returns the n bytes of b starting at offset at, as a string; at + n must stay within b.
std::string Str(const testutil::Bytes& b, std::size_t at, std::size_t n) {
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}
// Reads a little-endian 16-bit word at offset at, low byte first, so the bytes 0x34, 0x12 give
// 0x1234.
std::uint16_t U16(const testutil::Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Returns s followed by NULs up to n bytes; s must be no longer than n.
std::string Padded(const std::string& s, std::size_t n) {
  return s + std::string(n - s.size(), '\0');
}

// A stored message's bytes made by hand: header fields, then the text.
testutil::Bytes StoredBytes(const std::string& from, const std::string& to,
                            const std::string& subject, const std::string& date,
                            const std::string& text) {
  // The text fields take 164 bytes: from 36, to 36, subject 72 and date 20, each padded with NULs.
  // The 13 words after them bring the header to 190 bytes, the size an import reads before the
  // text.
  std::string h = Padded(from, 36) + Padded(to, 36) + Padded(subject, 72) + Padded(date, 20);
  // The words are written in order at offsets 164, 166, ... 188. The import test reads 100 as
  // destNode (166), 5 as origNode (168), 234 as origNet (172), 5020 as destNet (174) and 0x0101 as
  // the attribute (186).
  const std::uint16_t words[13] = {3,      100,    5,      7, 234,    5020, 0x1111,
                                   0x2222, 0x3333, 0x4444, 9, 0x0101, 8};
  for (std::uint16_t w : words) {
    h += static_cast<char>(w & 0xFF);
    h += static_cast<char>(w >> 8);
  }
  return testutil::bytesOf(h + text);
}

}  // namespace

// Each test gets its own temporary directory.
class MsgFileTest : public ::testing::Test {
 protected:
  testutil::TempDir dir;
};

TEST_F(MsgFileTest, ExportWritesTheHeaderFieldByFieldThenAreaHeadBodyTailAndANul) {
  const auto msg = Built("TEST");
  ASSERT_NE(msg, nullptr);
  const fs::path p = dir / "out.msg";
  ASSERT_TRUE(ExportMsgFile(*msg, p.string(), kStamp));
  const testutil::Bytes b = testutil::readFile(p);
  // The text after the header is the AREA line, head, body and tail, closed by one NUL.
  const std::string text = "AREA:TEST\r" + kHead + kBody + kTail + std::string(1, '\0');
  ASSERT_EQ(b.size(), 190 + text.size());
  EXPECT_EQ(Str(b, 0, 36), Padded("John Smith", 36));
  EXPECT_EQ(Str(b, 36, 36), Padded("Bob Jones", 36));
  EXPECT_EQ(Str(b, 72, 72), Padded("About the modem", 72));
  EXPECT_EQ(Str(b, 144, 20), Padded("13 Dec 26  09:05:07", 20));
  struct Word {
    std::size_t at;
    std::uint16_t value;
  };
  // The two names, the subject and the date fill bytes 0 to 163. After them come destNode 100 at
  // 166, origNode 5 at 168, origNet 234 at 172 and destNet 5020 at 174. The two halves of kStamp
  // sit at 176 and 178 and the attribute at 186; every other word is zero.
  const Word words[] = {{164, 0},    {166, 100},    {168, 5},      {170, 0}, {172, 234},
                        {174, 5020}, {176, 0x5B8D}, {178, 0x4A63}, {180, 0}, {182, 0},
                        {184, 0},    {186, 0x0181}, {188, 0}};
  for (const Word& w : words) EXPECT_EQ(U16(b, w.at), w.value) << "offset " << w.at;
  EXPECT_EQ(Str(b, 190, text.size()), text);
}

// A netmail: the text after the header starts directly with the head, with no AREA line.
TEST_F(MsgFileTest, ExportOfNetmailWritesNoAreaLine) {
  const auto msg = Built("");
  const fs::path p = dir / "net.msg";
  ASSERT_TRUE(ExportMsgFile(*msg, p.string(), kStamp));
  const testutil::Bytes b = testutil::readFile(p);
  EXPECT_EQ(Str(b, 190, b.size() - 190), kHead + kBody + kTail + std::string(1, '\0'));
}

TEST_F(MsgFileTest, MsgIsAppendedOnlyToANameWithoutAnyDot) {
  const struct {
    const char* given;
    const char* used;
  } cases[] = {
      {"note", "note.msg"},
      {"note.txt", "note.txt"},
      {"dir.with.dot/note", "dir.with.dot/note"},
      {"/tmp/out/NOTE", "/tmp/out/NOTE.msg"},
      {"note.", "note."},
  };
  // Going by the cases, ".msg" is added only when the given text has no dot anywhere, the
  // directory part included. So "dir.with.dot/note" stays as it is, and "note." keeps its bare
  // dot.
  for (const auto& c : cases) EXPECT_EQ(MsgFileName(c.given), c.used) << c.given;
}

TEST_F(MsgFileTest, ExportThenImportGivesTheSameMessage) {
  // A netmail and an echomail each go out and come back. The orig address comes from INTL's second
  // address plus the FMPT point, and the dest from INTL's first, as the last address checks show.
  for (const std::string area : {"", "NET.CHAT"}) {
    const auto msg = Built(area);
    const fs::path p = dir / "round.msg";
    ASSERT_TRUE(ExportMsgFile(*msg, p.string(), kStamp));
    std::unique_ptr<packet::TPktMsg> back;
    ASSERT_EQ(ImportMsgFile(p.string(), back), packet::stOk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fromName(), msg->fromName());
    EXPECT_EQ(back->toName(), msg->toName());
    EXPECT_EQ(back->subject(), msg->subject());
    EXPECT_EQ(back->dateText(), msg->dateText());
    EXPECT_EQ(back->attribute(), msg->attribute());
    EXPECT_EQ(back->origNet(), msg->origNet());
    EXPECT_EQ(back->origNode(), msg->origNode());
    EXPECT_EQ(back->destNet(), msg->destNet());
    EXPECT_EQ(back->destNode(), msg->destNode());
    EXPECT_EQ(back->areaName(), area);
    EXPECT_EQ(back->head(), kHead);
    EXPECT_EQ(back->body(), kBody);
    EXPECT_EQ(back->tail(), kTail);
    EXPECT_EQ(packet::FormatFtnAddr(back->orig()), "1:234/5.7");
    EXPECT_EQ(packet::FormatFtnAddr(back->dest()), "2:5020/100");
    EXPECT_FALSE(back->deleted());
  }
}

// Fields are read up to their first NUL. The bytes at 8, 43 and 81 each sit past the NUL that ends
// the from, to and subject text inside their padded fields.
TEST_F(MsgFileTest, ImportTakesTheFieldsUpToTheirNulAndIgnoresWhatFollows) {
  // As crashmail leaves them: bytes after the NUL of a name or subject.
  testutil::Bytes b = StoredBytes("Ann Lee", "Sysop", "Hello", "01 Jan 26  00:00:00",
                                  "\x01MSGID: 2:5020/1 00000001\rText\r");
  b[8] = 'X';  // after "Ann Lee" and its NUL
  b[36 + 7] = 'Y';
  b[72 + 9] = 'Z';
  // The text ends at its first NUL: the line after it is ignored, so the body is "Text\r" and the
  // tail stays empty.
  b.push_back(0);
  for (char c : std::string("garbage after the NUL\r")) b.push_back(static_cast<std::uint8_t>(c));
  const fs::path p = dir / "in.msg";
  testutil::writeFile(p, b);
  std::unique_ptr<packet::TPktMsg> m;
  ASSERT_EQ(ImportMsgFile(p.string(), m), packet::stOk);
  EXPECT_EQ(m->fromName(), "Ann Lee");
  EXPECT_EQ(m->toName(), "Sysop");
  EXPECT_EQ(m->subject(), "Hello");
  EXPECT_EQ(m->dateText(), "01 Jan 26  00:00:00");
  EXPECT_EQ(m->origNode(), 5);
  EXPECT_EQ(m->destNode(), 100);
  EXPECT_EQ(m->origNet(), 234);
  EXPECT_EQ(m->destNet(), 5020);
  EXPECT_EQ(m->attribute(), 0x0101);
  EXPECT_EQ(m->head(), "\x01MSGID: 2:5020/1 00000001\r");
  EXPECT_EQ(m->body(), "Text\r");
  EXPECT_EQ(m->tail(), "");
}

// Each case keeps the first headerBytes of the 190-byte header, followed by its text, and a cut
// header drops the text as well. A full header with no text imports with empty parts. Anything
// shorter than 190 bytes fails with stReadPastEnd. Text with no closing NUL is still read whole,
// 100000 bytes included.
TEST_F(MsgFileTest, ImportOfFilesOfEverySize) {
  const std::string big(100000, 'x');
  const struct {
    const char* name;
    std::size_t headerBytes;  // of the 190
    std::string text;
    int status;
    std::string body;
  } cases[] = {
      {"header only", 190, "", packet::stOk, ""},
      {"short", 100, "", packet::stReadPastEnd, ""},
      {"one byte", 1, "", packet::stReadPastEnd, ""},
      {"empty", 0, "", packet::stReadPastEnd, ""},
      {"no NUL at the end", 190, "Hi\rthere", packet::stOk, "Hi\rthere"},
      {"long text", 190, big + "\r", packet::stOk, big + "\r"},
  };
  for (const auto& c : cases) {
    // The erase removes the header bytes from headerBytes up to the start of the text. For
    // example, 100 leaves 100 header bytes, then the empty text.
    testutil::Bytes b = StoredBytes("A", "B", "S", "D", c.text);
    b.erase(b.begin() + static_cast<long>(c.headerBytes),
            b.end() - static_cast<long>(c.text.size()));
    // For a cut header the text goes too, so the file is exactly headerBytes long.
    if (c.headerBytes < 190) b.resize(c.headerBytes);
    const fs::path p = dir / "sized.msg";
    testutil::writeFile(p, b);
    std::unique_ptr<packet::TPktMsg> m;
    EXPECT_EQ(ImportMsgFile(p.string(), m), c.status) << c.name;
    // A failed import leaves the out pointer null.
    if (c.status != packet::stOk) {
      EXPECT_EQ(m, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->head(), "") << c.name;
    EXPECT_EQ(m->body(), c.body) << c.name;
    EXPECT_EQ(m->tail(), "") << c.name;
  }
}

// A fifo and a directory must both fail with stCannotOpen. Each call runs on its own thread, and
// the bounded wait checks that it returns promptly instead of blocking on the fifo while waiting
// for a writer.
TEST_F(MsgFileTest, ImportRefusesWhatIsNotARegularFileWithoutWaiting) {
  const fs::path fifo = dir / "pipe.msg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sub = dir / "folder.msg";
  fs::create_directory(sub);
  for (const fs::path& p : {fifo, sub}) {
    auto done = std::async(std::launch::async, [&] {
      std::unique_ptr<packet::TPktMsg> m;
      return ImportMsgFile(p.string(), m);
    });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << p;
    EXPECT_EQ(done.get(), packet::stCannotOpen) << p;
  }
  std::unique_ptr<packet::TPktMsg> m;
  // A name that does not exist gives the same status.
  EXPECT_EQ(ImportMsgFile((dir / "missing.msg").string(), m), packet::stCannotOpen);
}

// A file size limit of 100 bytes makes the write fail inside the header. Replacing old.msg must
// leave it byte for byte, and writing fresh.msg must leave no file. The directory count then shows
// that no temporary file remains.
TEST_F(MsgFileTest, AFailedExportLeavesNoFileOrTheOldOneWhole) {
  const auto msg = Built("TEST");
  const fs::path old = dir / "old.msg";
  const testutil::Bytes oldBytes = testutil::bytesOf("the old file, whole");
  testutil::writeFile(old, oldBytes);
  const fs::path fresh = dir / "fresh.msg";
  {
    edtest::FileSizeLimit limit(100);  // less than the 190-byte header
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(ExportMsgFile(*msg, old.string(), kStamp));
    EXPECT_FALSE(ExportMsgFile(*msg, fresh.string(), kStamp));
  }
  EXPECT_EQ(testutil::readFile(old), oldBytes);
  EXPECT_FALSE(fs::exists(fresh));
  std::size_t files = 0;
  // Every entry is counted; only old.msg may remain.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

// An export to a name held by a fifo fails, and stat shows the name is still a fifo, not replaced
// by a regular file.
TEST_F(MsgFileTest, ExportRefusesANameHeldByAFifo) {
  const auto msg = Built("");
  const fs::path fifo = dir / "pipe.msg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ExportMsgFile(*msg, fifo.string(), kStamp));
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The commands, as the user meets them.
class MsgFileCommandTest : public ShellTest {
 protected:
  // Queues the path as typed input for the next dialog's input line.
  void typeName(const fs::path& p) { backend.pushText(p.string()); }
  std::size_t count() { return session().packet()->Messages.size(); }
};

// An export through the command. The snapshot shows the name dialog, "note" gets ".msg", and the
// file holds message 1 while saveName remembers the full path.
TEST_F(MsgFileCommandTest, ExportAppendsMsgAndWritesTheCurrentMessage) {
  startOn("netmail.pkt");
  session().currentMsg = 1;
  command(cmExportMsg);
  snap();
  typeName(dir / "note");
  key(kit::kbEnter);
  run();
  const std::string shown = snapText(0);
  EXPECT_TRUE(Contains(shown, "FileName to save"));
  EXPECT_TRUE(Contains(shown, "File:"));
  EXPECT_FALSE(Contains(shown, "With header"));
  const fs::path written = dir / "note.msg";
  ASSERT_TRUE(fs::exists(written));
  EXPECT_EQ(program->saveName().name, written.string());
  packet::TStoredMsg stored;
  ASSERT_EQ(packet::ReadStoredMsgFile(written.string(), stored), packet::stOk);
  const packet::TPktMsg& m = *session().packet()->Messages[1];
  EXPECT_EQ(stored.fromNameText(), m.fromName());
  EXPECT_EQ(stored.subjectText(), m.subject());
  // The stored text is one byte longer than messageText(): the closing NUL.
  EXPECT_EQ(stored.messageText().size() + 1, stored.text.size());
  EXPECT_TRUE(Contains(stored.text, std::string(m.body())));
}

// An existing file brings up a warning box; Esc cancels and leaves the file untouched.
TEST_F(MsgFileCommandTest, ExportOntoAnExistingFileAsksAndCancelKeepsIt) {
  startOn("netmail.pkt");
  const fs::path p = dir / "kept.msg";
  const testutil::Bytes old = testutil::bytesOf("old bytes");
  testutil::writeFile(p, old);
  command(cmExportMsg);
  typeName(p);
  key(kit::kbEnter);
  snap();
  key(kit::kbEsc);
  run();
  const std::string shown = snapText(0);
  EXPECT_TRUE(Contains(shown, "Warning"));
  EXPECT_TRUE(Contains(shown, "MSG file already exists"));
  EXPECT_TRUE(Contains(shown, "Overwrite/Cancel"));
  EXPECT_TRUE(Contains(shown, "Overwrite"));
  EXPECT_EQ(testutil::readFile(p), old);

  // Overwrite (the focused button) replaces it.
  command(cmExportMsg);
  // The dialog offers the name from the last time, so Enter accepts it, and the second Enter
  // presses the focused Overwrite button.
  key(kit::kbEnter);  // the name is kept from last time
  key(kit::kbEnter);
  run();
  const testutil::Bytes now = testutil::readFile(p);
  ASSERT_GT(now.size(), 190u);
  const std::string from(session().packet()->Messages[0]->fromName());
  // The file now begins with message 0's from name and its NUL.
  EXPECT_EQ(Str(now, 0, from.size() + 1), from + std::string(1, '\0'));
}

// Names with '*' or '?' write nothing, and saveName is cleared before each one so the dialog
// starts empty. Esc on the dialog also writes nothing. The count looks for any .msg file or one
// named "cancelled".
TEST_F(MsgFileCommandTest, ExportWithAWildcardOrCancelDoesNothing) {
  startOn("netmail.pkt");
  for (const std::string name : {"*.msg", "a?b"}) {
    program->saveName().name.clear();
    command(cmExportMsg);
    backend.pushText((dir / name).string());
    key(kit::kbEnter);
    run();
  }
  command(cmExportMsg);
  typeName(dir / "cancelled");
  key(kit::kbEsc);
  run();
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().extension() == ".msg" || e.path().filename() == "cancelled") ++files;
  EXPECT_EQ(files, 0u);
}

// An export into a missing directory shows the error box. The second Enter closes it, and the
// directory is not created.
TEST_F(MsgFileCommandTest, AFailedExportSaysSo) {
  startOn("netmail.pkt");
  command(cmExportMsg);
  typeName(dir / "no-such-dir" / "x.msg");
  key(kit::kbEnter);
  snap();
  key(kit::kbEnter);
  run();
  // The box breaks the line after "write".
  EXPECT_TRUE(Contains(snapText(0), "Error! can't open/read/write")) << snapText(0);
  EXPECT_TRUE(Contains(snapText(0), " message ")) << snapText(0);
  EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
}

// The imported message goes to the end of the list and becomes current at index before. The list
// pane focuses it, the session is marked modified, and its subject and counter appear on screen.
TEST_F(MsgFileCommandTest, ImportAppendsTheMessageAndShowsItLastInTheList) {
  startOn("netmail.pkt");
  const std::size_t before = count();
  const fs::path p = dir / "IN.MSG";
  testutil::writeFile(p, StoredBytes("Imported Sender", "Someone", "Imported subject",
                                     "02 Feb 26  10:11:12", "\x01INTL 2:5020/100 1:234/5\rBody\r"));
  command(cmImportMsg);
  snap();
  typeName(p);
  key(kit::kbEnter);
  run();
  const std::string shown = snapText(0);
  EXPECT_TRUE(Contains(shown, "Import MSG file"));
  EXPECT_TRUE(Contains(shown, "MSG file name"));
  EXPECT_TRUE(Contains(shown, "*.MSG"));
  ASSERT_EQ(count(), before + 1);
  const packet::TPktMsg& m = *session().packet()->Messages.back();
  EXPECT_EQ(m.fromName(), "Imported Sender");
  EXPECT_EQ(m.subject(), "Imported subject");
  EXPECT_EQ(packet::FormatFtnAddr(m.orig()), "1:234/5");
  EXPECT_EQ(session().currentMsg, static_cast<int>(before));
  EXPECT_TRUE(session().hasMessages());
  EXPECT_TRUE(session().msgsModified);
  TMsgListDialog* pane = FindMsgPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->listBox->focused, static_cast<int>(before));
  EXPECT_NE(FindHeaderPane(), nullptr);
  EXPECT_TRUE(Contains(screenText(), "Imported subject"));
  EXPECT_TRUE(Contains(screenText(), MsgCounterText(session().currentMsg, count())));
}

// After cmNew the packet is empty; the import gives it message 0 and makes that current.
TEST_F(MsgFileCommandTest, ImportIntoANewPacketGivesItsFirstMessage) {
  start();
  run();
  command(kit::cmNew);
  run();
  ASSERT_NE(session().packet(), nullptr);
  ASSERT_FALSE(session().hasMessages());
  const fs::path p = dir / "first.msg";
  testutil::writeFile(p, StoredBytes("A", "B", "First", "D", "Hi\r"));
  command(cmImportMsg);
  typeName(p);
  key(kit::kbEnter);
  run();
  ASSERT_EQ(count(), 1u);
  EXPECT_EQ(session().currentMsg, 0);
  EXPECT_TRUE(session().hasMessages());
  EXPECT_TRUE(Contains(screenText(), "First"));
}

// Each failing import shows its own box, adds no message and leaves msgsModified false.
TEST_F(MsgFileCommandTest, ImportErrorsAddNothing) {
  startOn("netmail.pkt");
  const std::size_t before = count();
  const fs::path shortFile = dir / "short.msg";
  testutil::writeFile(shortFile, testutil::Bytes(100, 'a'));
  const fs::path fifo = dir / "pipe.msg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A sparse gigabyte: refused at once, never read.
  const fs::path huge = dir / "huge.msg";
  testutil::writeFile(huge, StoredBytes("A", "B", "Huge", "D", "Hi\r"));
  // resize_file to 1 << 30 bytes makes the file a gigabyte long without writing its bytes; the box
  // names the 64 MB ceiling.
  fs::resize_file(huge, std::uintmax_t{1} << 30);
  const struct {
    fs::path file;
    std::vector<std::string> text;
  } cases[] = {
      {shortFile, {"Error were ocurred while importing", "MSG file (#-3)"}},
      {fifo, {"Error were ocurred while importing", "MSG file (#-2)"}},
      {dir / "missing.msg", {"Can't find file"}},
      {huge, {"The MSG file is too large", "at most 64 MB"}},
  };
  for (const auto& c : cases) {
    // The snapshot count before this case, so snapText(n) is the box this case brings up.
    const std::size_t n = backend.snapshots().size();
    command(cmImportMsg);
    typeName(c.file);
    key(kit::kbEnter);
    snap();
    // Enter closes the error box before the next case starts.
    key(kit::kbEnter);
    run();
    const std::string shown = snapText(n);
    for (const std::string& t : c.text)
      EXPECT_TRUE(Contains(shown, t)) << c.file << ": " << t << "\n" << shown;
    EXPECT_EQ(count(), before);
    EXPECT_FALSE(session().msgsModified);
  }
}

// The box text puts the status number in parentheses after '#'.
TEST_F(MsgFileCommandTest, ImportTextOfTheErrorBox) {
  EXPECT_EQ(ImportErrorText(-3), "Error were ocurred while importing MSG file (#-3)");
  EXPECT_EQ(ImportErrorText(-2), "Error were ocurred while importing MSG file (#-2)");
}
