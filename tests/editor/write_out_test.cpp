// Writing a message out, as the user meets it: the write-target dialog, the
// text file with its two dialogs, the printer and the system clipboard, each
// routine run on a message of the packet with scripted keys.
#include "exchange/write_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "as_ordinary_user.h"
#include "exchange/app_clipboard.h"
#include "exchange/save_dialogs.h"
#include "exchange/write_target.h"
#include "file_size_limit.h"
#include "kit/clipboard.h"
#include "kit/codepage.h"
#include "kit/command_set.h"
#include "packet/msg_text.h"
#include "settings/printer.h"
#include "test_util.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kSep = std::string(77, '=') + "\r\n";
const std::string kHeader = kSep +
                            " From   : John Smith                         2:5020/100.5\r\n"
                            " To     : Jane Doe                           2:5020/200\r\n"
                            " Subject: Notes \x8E\r\n"
                            " Date   : 13 Dec 26  14:10:00\r\n"
                            " Pvt \r\n" +
                            kSep;
// The body as the text file has it (no kludges): the origin line ends it.
const std::string kFileBody = "Hello \x8E!\r--- tear\r * Origin: home (2:5020/100.5)\r\n";
const std::string kPrintBody = "Hello \x8E!\r\n--- tear\r\n * Origin: home (2:5020/100.5)\r\n";

std::string readText(const fs::path& p) {
  const auto bytes = testutil::readFile(p);
  return std::string(bytes.begin(), bytes.end());
}

void writeText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A packet whose second message is the one written out.
void loadMessage(editor::PacketSession& session) {
  auto pkt = edtest::MakePacket(1);
  packet::MsgFields f;
  f.attribute = 0x0001;
  f.date = "13 Dec 26  14:10:00";
  f.fromName = "John Smith";
  f.toName = "Jane Doe";
  f.subject = "Notes \x8E";
  auto msg = packet::BuildMsg(f,
                              "\x01MSGID: 2:5020/100.5 12345678\r"
                              "Hello \x8E!\r"
                              "--- tear\r"
                              " * Origin: home (2:5020/100.5)\r"
                              "SEEN-BY: 5020/100 200\r"
                              "\x01PATH: 5020/100\r");
  msg->setDest(packet::ParseFtnAddr("2:5020/200"));
  pkt->Messages.push_back(std::move(msg));
  edtest::LoadInto(session, std::move(pkt));
  session.currentMsg = 1;
}

class WriteOutTest : public edtest::UiTest {
 protected:
  void SetUp() override {
    edtest::UiTest::SetUp();
    settings().programDir = dir.path().string() + "/";
    loadMessage(session());
  }
  void TearDown() override {
    settings().printer.close();
    edtest::UiTest::TearDown();
  }
  // Screen text of snapshot n, all rows.
  std::string snapText(std::size_t n) const {
    std::string out;
    for (int y = 0; y < 25; ++y) out += backend.snapshots().at(n).text(y) + "\n";
    return out;
  }
  bool snapHas(std::size_t n, const std::string& text) const {
    return snapText(n).find(text) != std::string::npos;
  }
  void typeName(const fs::path& p) {
    backend.pushText(p.string());
    backend.pushKey(kit::kbEnter);
  }
  // LPT1 opened on an "lp" of our own that appends what it reads to the file "printed".
  bool openSpooler() {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    writeText(bin / "lp", "#!/bin/sh\n/bin/cat >> '" + (dir / "printed").string() + "'\n");
    ::chmod((bin / "lp").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", bin.c_str(), 1);
    const bool opened = settings().printer.open("LPT1");
    ::setenv("PATH", oldPath.c_str(), 1);
    return opened;
  }
  testutil::TempDir dir;
  editor::TSaveNameRecord saveName;
};

// ---- the write-target dialog --------------------------------------------------------

TEST_F(WriteOutTest, TargetDialogLayout) {
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  editor::RunWriteTargetDialog(settings().printer.isOpen());
  ASSERT_EQ(backend.snapshots().size(), 1u);
  // (2,2)-(25,12) on the desktop, which begins on screen row 1; the close
  // box, no title.
  EXPECT_EQ(snapRow(0, 3, 4, 7), "[\xFE]");
  EXPECT_EQ(snapRow(0, 3, 7, 24), std::string(17, '\xCD'));
  EXPECT_EQ(snapRow(0, 3, 2, 3), "\xC9");
  EXPECT_EQ(snapRow(0, 12, 24, 25), "\xBC");
  // Buttons of width 20 at (1,1), (1,3), (1,5), (1,7), shadow in the last column.
  EXPECT_EQ(snapRow(0, 4, 3, 22), "     Text file     ");
  EXPECT_EQ(snapRow(0, 6, 3, 22), "      Printer      ");
  EXPECT_EQ(snapRow(0, 8, 3, 22), "  System Clipboard ");
  EXPECT_EQ(snapRow(0, 10, 3, 22), "   Fido MSG file   ");
  // No printer open: the Printer button is grey, the others are not.
  EXPECT_NE(snapAttr(0, 10, 6), snapAttr(0, 10, 8));
  EXPECT_EQ(snapAttr(0, 10, 8), snapAttr(0, 10, 10));
  // The grey Printer is its own command, on again afterwards; the kit's OK
  // is never touched.
  EXPECT_TRUE(kit::CommandEnabled(editor::cmTargetPrinter));
  EXPECT_TRUE(kit::CommandEnabled(kit::cmOK));
}

TEST_F(WriteOutTest, TargetDialogPrinterButtonIsLitWhenThePrinterIsOpen) {
  ASSERT_TRUE(settings().printer.open((dir / "prn").string()));
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  editor::RunWriteTargetDialog(settings().printer.isOpen());
  EXPECT_EQ(snapAttr(0, 10, 6), snapAttr(0, 10, 8));
}

TEST_F(WriteOutTest, TargetDialogChoices) {
  const std::uint16_t none = 0;
  struct Case {
    const char* what;
    bool printer;
    std::vector<std::uint16_t> keys;
    std::uint16_t posted;
  } cases[] = {
      {"Enter on the first: text file", false, {kit::kbEnter}, editor::cmWriteText},
      {"Down, Enter: printer", true, {kit::kbDown, kit::kbEnter}, editor::cmPrintMsg},
      {"Down skips a grey printer", false, {kit::kbDown, kit::kbEnter}, editor::cmCopyClipboard},
      {"two Down: clipboard",
       true,
       {kit::kbDown, kit::kbDown, kit::kbEnter},
       editor::cmCopyClipboard},
      {"Up from the first: MSG file", false, {kit::kbUp, kit::kbEnter}, editor::cmExportMsg},
      {"Alt+T", false, {kit::kbAltT}, editor::cmWriteText},
      {"Alt+P", true, {kit::kbAltP}, editor::cmPrintMsg},
      {"Alt+S", false, {kit::kbAltS}, editor::cmCopyClipboard},
      {"Alt+F", false, {kit::kbAltF}, editor::cmExportMsg},
      {"Alt+P on a grey printer does nothing; Esc", false, {kit::kbAltP, kit::kbEsc}, none},
      {"Esc copies nothing", true, {kit::kbEsc}, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings().printer.close();
    if (c.printer) {
      ASSERT_TRUE(settings().printer.open((dir / "prn").string()));
    }
    program->commands.clear();
    for (auto k : c.keys) backend.pushKey(k);
    EXPECT_EQ(editor::WriteOutCommand(editor::RunWriteTargetDialog(settings().printer.isOpen())),
              c.posted);
    EXPECT_TRUE(kit::CommandEnabled(kit::cmOK));
    EXPECT_TRUE(kit::CommandEnabled(kit::cmCancel));
    EXPECT_TRUE(kit::CommandEnabled(editor::cmTargetPrinter));
  }
}

TEST_F(WriteOutTest, TargetDialogCloseBoxCopiesNothing) {
  backend.pushClick({5, 3});
  EXPECT_EQ(editor::RunWriteTargetDialog(false), editor::WriteTarget::None);
}

// ---- text file ------------------------------------------------------------------------

TEST_F(WriteOutTest, FileNameDialogLayout) {
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  editor::WriteTextCommand(session(), settings(), saveName);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  // (0,0)-(60,6), centred: screen (10,9)-(70,15).
  EXPECT_NE(snapRow(0, 9, 10, 70).find(" FileName to save "), std::string::npos);
  EXPECT_EQ(snapRow(0, 9, 12, 15), "[\xFE]");
  EXPECT_EQ(snapRow(0, 10, 11, 17), " File:");
  EXPECT_EQ(snapRow(0, 12, 13, 30), " [X] With header ");
  EXPECT_NE(snapRow(0, 12, 40, 50).find("OK"), std::string::npos);
  EXPECT_NE(snapRow(0, 12, 51, 61).find("Cancel"), std::string::npos);
}

TEST_F(WriteOutTest, ExistingFileWarningLayout) {
  const fs::path file = dir / "old.txt";
  writeText(file, "old");
  typeName(file);
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  editor::WriteTextCommand(session(), settings(), saveName);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  // (0,0)-(40,10), centred: screen (20,7)-(60,17).
  EXPECT_NE(snapRow(0, 7, 20, 60).find(" Warning "), std::string::npos);
  EXPECT_EQ(snapRow(0, 10, 23, 59),
            std::string(8, ' ') + "File already exists" + std::string(9, ' '));
  EXPECT_EQ(snapRow(0, 11, 23, 59),
            std::string(6, ' ') + "Append/Overwrite/Cancel" + std::string(7, ' '));
  EXPECT_NE(snapRow(0, 13, 22, 32).find("Append"), std::string::npos);
  EXPECT_NE(snapRow(0, 13, 33, 46).find("Overwrite"), std::string::npos);
  EXPECT_NE(snapRow(0, 13, 47, 57).find("Cancel"), std::string::npos);
  EXPECT_EQ(readText(file), "old");
}

TEST_F(WriteOutTest, TextFileCases) {
  struct Case {
    const char* what;
    const char* old;  // nullptr: no file there
    std::vector<std::uint16_t> keysAfterName;
    bool withHeader;
    std::string content;
  } cases[] = {
      {"a new file with the header", nullptr, {}, true, kHeader + kFileBody},
      {"a new file without the header", nullptr, {}, false, kFileBody},
      {"append", "old\r\n", {kit::kbAltA}, true, "old\r\n" + kHeader + kFileBody},
      {"overwrite", "old\r\n", {kit::kbAltO}, true, kHeader + kFileBody},
      {"cancel", "old\r\n", {kit::kbAltC}, true, "old\r\n"},
      {"Esc in the warning", "old\r\n", {kit::kbEsc}, true, "old\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / ("out" + std::to_string(++n) + ".txt");
    if (c.old) writeText(file, c.old);
    backend.pushText(file.string());
    if (!c.withHeader) {
      backend.pushKey(kit::kbTab);  // to the box
      backend.pushText(" ");
    }
    backend.pushKey(kit::kbEnter);
    for (auto k : c.keysAfterName) backend.pushKey(k);
    // Taken in a box if one is left open, else on the desktop afterwards.
    backend.pushSnapshot();
    backend.pushKey(kit::kbEsc);
    editor::WriteTextCommand(session(), settings(), saveName);
    run();
    EXPECT_EQ(readText(file), c.content);
    EXPECT_EQ(saveName.name, file.string());  // kept for next time
    ASSERT_EQ(backend.snapshots().size(), static_cast<std::size_t>(n));
    EXPECT_FALSE(snapHas(n - 1, "Error!"));
  }
  // The box is checked again each time the dialog opens, on the last name.
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  editor::WriteTextCommand(session(), settings(), saveName);
  EXPECT_EQ(snapRow(n, 12, 13, 30), " [X] With header ");
  EXPECT_NE(snapRow(n, 10, 18, 68).find("out6.txt"), std::string::npos) << snapRow(n, 10, 18, 68);
}

TEST_F(WriteOutTest, NamesThatWriteNothing) {
  const std::vector<std::string> names = {"", (dir / "*.txt").string(), (dir / "a?.txt").string()};
  std::size_t n = 0;
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    saveName.name.clear();
    backend.pushText(name);
    backend.pushKey(kit::kbEnter);
    backend.pushSnapshot();  // on the desktop: no box
    backend.pushKey(kit::kbEsc);
    editor::WriteTextCommand(session(), settings(), saveName);
    run();
    ASSERT_EQ(backend.snapshots().size(), ++n);
    EXPECT_FALSE(snapHas(n - 1, "Error!"));
    EXPECT_FALSE(snapHas(n - 1, "Warning"));
  }
  // Cancel in the name dialog.
  backend.pushText((dir / "c.txt").string());
  backend.pushKey(kit::kbEsc);
  editor::WriteTextCommand(session(), settings(), saveName);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(WriteOutTest, TemplateSaveLinesMakeTheHeader) {
  writeText(dir / "QUAVERN.TPL",
            "; the header\r\n@SAVE To: @TNAME    @DADDR\r\nHello @TNAME\r\n@save Re: @SUBJ\r\n");
  const fs::path file = dir / "t.txt";
  typeName(file);
  editor::WriteTextCommand(session(), settings(), saveName);
  EXPECT_EQ(readText(file), " To: Jane Doe  2:5020/200\r\n Re: Notes \x8E\r\n" + kFileBody);
}

// A failed write: the file is written beside its name and put in place only
// when complete, so an overwrite that fails keeps the old file whole and a
// new file that fails leaves nothing; an append that fails half-way is cut
// back to the old content, never left ending in a torn piece of the text.
TEST_F(WriteOutTest, FailedWritesKeepWhatWasThere) {
  const std::string old(100, 'o');
  struct Case {
    const char* what;
    bool exists;
    std::uint16_t answer;
    std::string after;  // nullopt-like: "-" for no file
  } cases[] = {
      {"overwrite", true, kit::kbAltO, old},
      {"new file", false, 0, "-"},
      {"append", true, kit::kbAltA, old},
  };
  int n = 0;
  std::vector<std::string> kept;  // the files there should be
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / ("f" + std::to_string(++n) + ".txt");
    if (c.exists) {
      writeText(file, old);
      kept.push_back(file.filename());
    }
    typeName(file);
    if (c.answer) backend.pushKey(c.answer);
    backend.pushSnapshot();  // the error box
    backend.pushKey(kit::kbEnter);
    {
      edtest::FileSizeLimit limit(150);  // the output is longer
      ASSERT_TRUE(limit.ok());
      editor::WriteTextCommand(session(), settings(), saveName);
    }
    ASSERT_EQ(backend.snapshots().size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(snapHas(n - 1, "Error! can't open/read/write/etc..."));
    if (c.after == "-") {
      EXPECT_FALSE(fs::exists(file));
    } else {
      EXPECT_EQ(readText(file), c.after);
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept) << "no temporary file is left behind";
  }
}

// Should even the cut back fail (here an append-only file, which the
// system lets grow but never shrink), the box says that the file keeps
// part of the text.
TEST_F(WriteOutTest, AnAppendThatCannotBeTakenBackSaysSo) {
  const fs::path file = dir / "log.txt";
  const std::string old(100, 'o');
  writeText(file, old);
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  ::close(fd);
  if (!appendOnly)
    GTEST_SKIP() << "no append-only files here (needs root and a file system with them)";
  typeName(file);
  backend.pushKey(kit::kbAltA);
  backend.pushSnapshot();
  backend.pushKey(kit::kbEnter);
  {
    edtest::FileSizeLimit limit(150);
    ASSERT_TRUE(limit.ok());
    editor::WriteTextCommand(session(), settings(), saveName);
  }
  const int fd2 = ::open(file.c_str(), O_RDONLY);
  flags &= ~FS_APPEND_FL;
  ::ioctl(fd2, FS_IOC_SETFLAGS, &flags);
  ::close(fd2);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(snapHas(0, "Error! can't open/read/write/etc..."));
  EXPECT_TRUE(snapHas(0, "The file could not be cut back"));
  EXPECT_EQ(readText(file), old + (kHeader + kFileBody).substr(0, 50));
}

TEST_F(WriteOutTest, NamesThatCannotBeWrittenShowTheError) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<fs::path> names = {dir.path(), fifo, dir / "missing" / "x.txt"};
  std::size_t n = 0;
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    typeName(name);
    backend.pushSnapshot();
    backend.pushKey(kit::kbEnter);
    editor::WriteTextCommand(session(), settings(), saveName);
    ASSERT_EQ(backend.snapshots().size(), ++n);
    EXPECT_TRUE(snapHas(n - 1, "Error! can't open/read/write/etc..."));
  }
  EXPECT_TRUE(fs::is_fifo(fifo));  // never replaced by a file
}

// A file without write permission is not replaced by Overwrite (not even
// by root, who could): the error, and the file as it was.
TEST_F(WriteOutTest, AWriteProtectedFileIsNotOverwritten) {
  const fs::path file = dir / "ro.txt";
  writeText(file, "keep");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  typeName(file);
  backend.pushKey(kit::kbAltO);
  backend.pushSnapshot();
  backend.pushKey(kit::kbEnter);
  editor::WriteTextCommand(session(), settings(), saveName);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(snapHas(0, "Error! can't open/read/write/etc..."));
  EXPECT_EQ(readText(file), "keep");
}

// In a directory that takes no new file, a file that may be written is
// overwritten in place; a new file cannot be made there, and says so.
TEST(WriteOutToFile, OverwriteInADirectoryWithoutWriteAccess) {
  testutil::TempDir dir;
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  const fs::path file = locked / "out.txt";
  writeText(file, "old text that is longer");
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  std::string said;
  const int code = testutil::asOrdinaryUser(
      [&](std::string& text) {
        std::string why;
        if (editor::WriteOutToFile((locked / "new.txt").string(), "x", editor::TextFileMode::Create,
                                   &why))
          return 1;
        if (!editor::WriteOutToFile(file.string(), "new", editor::TextFileMode::Overwrite, &why)) {
          text = why;
          return 2;
        }
        return 0;
      },
      &said);
  ::chmod(locked.c_str(), 0755);
  ASSERT_EQ(code, 0) << said;
  EXPECT_EQ(readText(file), "new");
  EXPECT_FALSE(fs::exists(locked / "new.txt"));
}

TEST(WriteOutToFile, OnlyRegularFiles) {
  testutil::TempDir dir;
  std::string why;
  for (auto mode : {editor::TextFileMode::Create, editor::TextFileMode::Overwrite,
                    editor::TextFileMode::Append}) {
    EXPECT_FALSE(editor::WriteOutToFile(dir.path().string(), "x", mode, &why));
    EXPECT_FALSE(editor::WriteOutToFile("/dev/null", "x", mode, &why));
  }
  EXPECT_TRUE(fs::exists("/dev/null") && fs::is_character_file("/dev/null"));
}

// ---- printer ------------------------------------------------------------------------

TEST_F(WriteOutTest, PrintGoesToTheSpoolerWithCrLf) {
  ASSERT_TRUE(openSpooler());
  editor::PrintMsgCommand(session(), settings());
  EXPECT_EQ(readText(dir / "printed"), kHeader + kPrintBody);
  // With kludges: head and tail too, Ctrl+A as "@", SEEN-BY as it is.
  settings().config.options |= editor::cfShowKludges;
  editor::PrintMsgCommand(session(), settings());
  EXPECT_EQ(readText(dir / "printed"),
            kHeader + kPrintBody + kHeader +
                "@MSGID: 2:5020/100.5 12345678\r\nHello \x8E!\r\n--- tear\r\n"
                " * Origin: home (2:5020/100.5)\r\nSEEN-BY: 5020/100 200\r\n@PATH: 5020/100\r\n");
}

TEST_F(WriteOutTest, PrintFailuresShowTheError) {
  struct Case {
    const char* what;
    std::string device;  // empty: no printer open
  } cases[] = {
      {"the command fails", "|cat > /dev/null; exit 1"},
      {"the command is killed", "|kill -9 $$"},
      {"a full device", "/dev/full"},
      {"no printer open", ""},
  };
  std::size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings().printer.close();
    if (!c.device.empty()) {
      ASSERT_TRUE(settings().printer.open(c.device));
    }
    backend.pushSnapshot();
    backend.pushKey(kit::kbEnter);
    editor::PrintMsgCommand(session(), settings());
    ASSERT_EQ(backend.snapshots().size(), ++n);
    EXPECT_TRUE(snapHas(n - 1, "Error! can not print.")) << snapText(n - 1);
  }
}

// ---- clipboard ----------------------------------------------------------------------

TEST_F(WriteOutTest, ClipboardGetsTheFramedTextInUtf8) {
  kit::CodePage cp437("CP437");
  editor::SetAppClipboard(std::make_unique<kit::SystemClipboard>(
      cp437, &backend, [](const char*) -> const char* { return nullptr; }));
  editor::CopyClipboardCommand(session(), settings());
  // No kludges: the whole body, the lines after the origin line included.
  const std::string oem = "\r\n===Clip begin===\r\n" + kHeader +
                          "Hello \x8E!\r--- tear\r * Origin: home (2:5020/100.5)\r"
                          "\r\n===Clip end===\r\n";
  EXPECT_EQ(editor::AppClipboard().getText(), oem);
  EXPECT_EQ(backend.clipboard(), kit::SystemClipboard::OemToUtf8(cp437, oem));
  EXPECT_NE(backend.clipboard().find("Notes \xC3\x84"), std::string::npos);  // Ä in UTF-8

  settings().config.options |= editor::cfShowKludges;
  editor::CopyClipboardCommand(session(), settings());
  EXPECT_EQ(editor::AppClipboard().getText(),
            "\r\n===Clip begin===\r\n" + kHeader +
                "@MSGID: 2:5020/100.5 12345678\rHello \x8E!\r--- tear\r"
                " * Origin: home (2:5020/100.5)\rSEEN+BY: 5020/100 200\r@PATH: 5020/100\r"
                "\r\n===Clip end===\r\n");
  editor::SetAppClipboard(nullptr);  // made on cp437, which goes now
}

// A LATIN-1 message: the clipboard and a spooler on a UTF-8 system receive its characters
// in UTF-8; a text file keeps its bytes.
TEST_F(WriteOutTest, AMessageOfAnotherSetGoesOutInUtf8ButToFilesAsItIs) {
  packet::MsgFields f;
  f.date = "13 Dec 26  14:10:00";
  f.fromName = "J\xfcrgen";
  f.toName = "All";
  f.subject =
      "Gr\xfc\xdf"
      "e";
  session().packet()->Messages.push_back(packet::BuildMsg(f,
                                                          "\x01"
                                                          "CHRS: LATIN-1 2\rSch\xf6ne Gr\xfc\xdf"
                                                          "e\r"));
  session().currentMsg = 2;
  kit::CodePage cp437("CP437");
  editor::SetAppClipboard(std::make_unique<kit::SystemClipboard>(
      cp437, &backend, [](const char*) -> const char* { return nullptr; }));
  editor::CopyClipboardCommand(session(), settings());
  EXPECT_NE(backend.clipboard().find("Sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f"
                                     "e"),
            std::string::npos)
      << backend.clipboard();
  EXPECT_NE(backend.clipboard().find("J\xc3\xbcrgen"), std::string::npos);
  editor::SetAppClipboard(nullptr);

  ASSERT_TRUE(openSpooler());
  const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  editor::PrintMsgCommand(session(), settings());
  std::setlocale(LC_CTYPE, oldLocale.c_str());
  EXPECT_NE(readText(dir / "printed")
                .find("Sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f"
                      "e\r\n"),
            std::string::npos)
      << readText(dir / "printed");

  saveName = {};
  typeName(dir / "out.txt");
  editor::WriteTextCommand(session(), settings(), saveName);
  EXPECT_NE(readText(dir / "out.txt")
                .find("Sch\xf6ne Gr\xfc\xdf"
                      "e"),
            std::string::npos);
}

TEST_F(WriteOutTest, NoMessageNothingHappens) {
  session().close();
  backend.pushSnapshot();  // on the desktop: no dialog, no box
  backend.pushKey(kit::kbEsc);
  editor::WriteTextCommand(session(), settings(), saveName);
  editor::PrintMsgCommand(session(), settings());
  editor::CopyClipboardCommand(session(), settings());
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_FALSE(snapHas(0, "Error!"));
  EXPECT_FALSE(snapHas(0, "FileName"));
}

}  // namespace
