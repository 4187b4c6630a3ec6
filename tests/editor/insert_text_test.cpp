// Inserting text into a message being edited (Alt+R): the source dialog,
// the file framed by its marker lines and copied in chunks, the refusals
// (a file the editor cannot hold, anything but a regular file), and the
// clipboard text inserted bare.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>

#include "dialogs/file_dialog.h"
#include "exchange/insert_text.h"
#include "kit/clipboard.h"
#include "kit/codepage.h"
#include "kit/edit_window.h"
#include "kit/editor.h"
#include "test_util.h"
#include "ui_fixture.h"

using namespace editor;
namespace fs = std::filesystem;

namespace {

// Writes the string's bytes unchanged, so CR and LF reach the file exactly as given.
void Write(const fs::path& p, const std::string& s) {
  testutil::writeFile(p, testutil::bytesOf(s));
}

// A clipboard that only ever holds the copy kept inside the program.
kit::SystemClipboard::Environment NoDesktop() {
  // Every variable lookup answers null, so the clipboard finds no desktop program and holds only
  // text given to it with setText.
  return [](const char*) -> const char* { return nullptr; };
}

}  // namespace

TEST(InsertMarkers, NameWithoutItsDirectoryThenTheSeparator) {
  // The opening marker has CR LF, the file name without its directory, a space, 18 '=' and CR LF:
  // 2+9+1+18+2 = 32 bytes for NOTES.TXT.
  const std::string opening = "\r\nNOTES.TXT ==================\r\n";
  EXPECT_EQ(OpeningMarker("/home/mail/NOTES.TXT"), opening);
  EXPECT_EQ(OpeningMarker("NOTES.TXT"), opening);
  EXPECT_EQ(OpeningMarker("./a.b/NOTES.TXT"), opening);
  EXPECT_EQ(ClosingMarker(), "\r\n" + std::string(77, '=') + "\r\n\r\n");
  EXPECT_EQ(std::count(opening.begin(), opening.end(), '='), 18);
}

class InsertFileTest : public ::testing::Test {
 protected:
  // An editor of `size` bytes holding "before|after" with the cursor at |.
  std::unique_ptr<kit::TEditor> editorWith(std::size_t size) {
    // The size argument is the editor's buffer size, which bounds what InsertFileInto may add.
    auto e =
        std::make_unique<kit::TEditor>(kit::TRect(0, 0, 60, 15), nullptr, nullptr, nullptr, size);
    e->InsertText("before\rafter\r", false);
    // Offset 7 is just after "before\r", so inserted text must land between the two lines.
    e->SetCurPtr(7, false);
    return e;
  }
  testutil::TempDir dir;
};

TEST_F(InsertFileTest, A20000ByteFileGoesInThreeChunksFramedByTheMarkers) {
  // Every byte value, and a CR LF pair cut by the first chunk's end.
  std::string data;
  // Byte values cycle through 1 to 251, so no NUL appears in the data.
  for (int i = 0; i < 20000; ++i) data += static_cast<char>(i % 251 + 1);
  // Bytes 8191 and 8192 are the last byte of the first 8192-byte chunk and the first byte of the
  // second, so the CR LF pair is split across two chunks and must still arrive in order.
  data[8191] = '\r';
  data[8192] = '\n';
  const fs::path p = dir / "big.txt";
  Write(p, data);
  auto e = editorWith(0x10000);
  std::vector<std::size_t> chunks;
  EXPECT_EQ(InsertFileInto(*e, p.string(), &chunks), InsertFileResult::Inserted);
  // 20000 = 8192 + 8192 + 3616. The list holds file data only; the markers are not counted, as the
  // empty-file test shows with no chunks at all.
  EXPECT_EQ(chunks, (std::vector<std::size_t>{8192, 8192, 3616}));
  // The file's bytes go in unchanged between the markers; nothing is converted to the editor's CR
  // line ends.
  EXPECT_EQ(e->Text(), "before\r" + OpeningMarker(p.string()) + data + ClosingMarker() + "after\r");
  EXPECT_FALSE(e->HasSelection());
}

TEST_F(InsertFileTest, AnEmptyFileGivesTheTwoMarkersOnly) {
  const fs::path p = dir / "empty.txt";
  Write(p, "");
  auto e = editorWith(0x10000);
  std::vector<std::size_t> chunks;
  EXPECT_EQ(InsertFileInto(*e, p.string(), &chunks), InsertFileResult::Inserted);
  // An empty file sends no chunk, yet both markers are still inserted.
  EXPECT_TRUE(chunks.empty());
  EXPECT_EQ(e->Text(), "before\r" + OpeningMarker("empty.txt") + ClosingMarker() + "after\r");
}

TEST_F(InsertFileTest, AFileThatDoesNotFitIsRefusedWhole) {
  const fs::path p = dir / "fit.txt";
  // For "fit.txt" the markers take 30 + 83 = 113 bytes (the closing one is 2 + 77 + 4). The
  // 4096-byte buffer already holds 13 bytes, which leaves 4083 of room.
  const std::size_t markers = OpeningMarker("fit.txt").size() + ClosingMarker().size();
  const std::size_t bufSize = 4096;
  const std::size_t room = bufSize - std::string("before\rafter\r").size();
  const struct {
    std::size_t fileSize;
    InsertFileResult result;
  } cases[] = {
      {room - markers, InsertFileResult::Inserted},
      {room - markers + 1, InsertFileResult::TooLarge},
      {room, InsertFileResult::TooLarge},
      {100000, InsertFileResult::TooLarge},
  };
  for (const auto& c : cases) {
    Write(p, std::string(c.fileSize, 'x'));
    auto e = editorWith(bufSize);
    ASSERT_EQ(e->BufSize(), bufSize);
    int told = 0;
    const auto oldDialog = kit::TEditor::editorDialog;
    // The editor's dialog hook is replaced so that any box it raises is counted. It is restored
    // within the same iteration because the lambda refers to the loop-local counter.
    kit::TEditor::editorDialog = [&](int) { ++told; };
    EXPECT_EQ(InsertFileInto(*e, p.string()), c.result) << c.fileSize;
    kit::TEditor::editorDialog = oldDialog;
    // A count of zero means the size is judged before any chunk is offered, so the editor never
    // reaches its own overflow box.
    EXPECT_EQ(told, 0) << c.fileSize;  // never a chunk the editor refused
    if (c.result == InsertFileResult::TooLarge)
      EXPECT_EQ(e->Text(), "before\rafter\r") << c.fileSize;
    else
      EXPECT_EQ(e->BufLen(), bufSize) << c.fileSize;
  }
}

// A FIFO, a directory and a missing path must all give CannotRead and leave the text untouched.
TEST_F(InsertFileTest, WhatIsNotARegularFileIsNotReadAndNothingIsInserted) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sub = dir / "folder";
  fs::create_directory(sub);
  for (const fs::path& p : {fifo, sub, dir / "missing.txt"}) {
    auto e = editorWith(0x10000);
    // Opening a FIFO for reading waits for a writer, so the call runs on its own thread and must
    // finish within 20 seconds.
    auto done = std::async(std::launch::async, [&] { return InsertFileInto(*e, p.string()); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << p;
    EXPECT_EQ(done.get(), InsertFileResult::CannotRead) << p;
    EXPECT_EQ(e->Text(), "before\rafter\r") << p;
  }
}

TEST_F(InsertFileTest, ClipboardTextGoesInBareUpToANul) {
  const kit::CodePage cp("CP437");
  kit::SystemClipboard clip(cp, nullptr, NoDesktop());
  auto e = editorWith(0x10000);
  // An empty clipboard gives NoText and inserts nothing.
  EXPECT_EQ(InsertClipboardInto(*e, clip), InsertClipboardResult::NoText);
  EXPECT_EQ(e->Text(), "before\rafter\r");
  // The length is passed explicitly so the string keeps bytes past its NUL.
  clip.setText(std::string("Caf\x82\r\nline two\0ignored", 21));
  EXPECT_EQ(InsertClipboardInto(*e, clip), InsertClipboardResult::Inserted);
  // Insertion stops at the NUL. The CR LF stays as given, and no markers are added.
  EXPECT_EQ(e->Text(), "before\rCaf\x82\r\nline twoafter\r");
}

TEST_F(InsertFileTest, DesktopClipboardTextArrivesInTheScreenCodePageWithItsLineEnds) {
  // A stand-in xclip that answers with UTF-8 text.
  const fs::path xclip = dir / "xclip";
  // The script prints UTF-8 bytes through octal escapes, then CR LF, then "end" with no final
  // newline.
  std::ofstream(xclip) << "#!/bin/sh\nprintf 'Caf\\303\\251 na\\303\\257ve\\r\\nend'\n";
  ::chmod(xclip.c_str(), 0755);
  // With DISPLAY set and PATH holding only the temporary directory, the clipboard picks up the
  // script as its program, which the backendName assertion checks.
  const std::map<std::string, std::string> vars = {{"DISPLAY", ":0"},
                                                   {"PATH", dir.path().string()}};
  const kit::CodePage cp("CP437");
  kit::SystemClipboard clip(cp, nullptr, [&vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  });
  ASSERT_EQ(clip.backendName(), "xclip");
  auto e = editorWith(0x10000);
  EXPECT_EQ(InsertClipboardInto(*e, clip), InsertClipboardResult::Inserted);
  // Each UTF-8 sequence becomes the single byte shown, and CR LF and the missing final newline
  // come through as the script printed them.
  EXPECT_EQ(e->Text(), "before\rCaf\x82 na\x8Bve\r\nendafter\r");
}

// A clipboard program that pours out text and never ends (here 1 MB, then it hangs): a
// text that cannot fit is known as soon as enough of it came, and the program is ended
// then, not read to its end or waited for. Asking whether there is text reads no more
// than a few bytes.
TEST_F(InsertFileTest, AFloodFromTheClipboardProgramIsCutShortAndRefused) {
  const fs::path xclip = dir / "xclip";
  // The script writes 1048576 'x' bytes (zeros translated by tr) and then sleeps 600 seconds
  // without exiting.
  std::ofstream(xclip) << "#!/bin/sh\nhead -c 1048576 /dev/zero | tr '\\0' x\nexec sleep 600\n";
  ::chmod(xclip.c_str(), 0755);
  // /usr/bin and /bin are added so the script can find head, tr and sleep.
  const std::map<std::string, std::string> vars = {
      {"DISPLAY", ":0"}, {"PATH", dir.path().string() + ":/usr/bin:/bin"}};
  const kit::CodePage cp("CP437");
  kit::SystemClipboard clip(cp, nullptr, [&vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  });
  ASSERT_EQ(clip.backendName(), "xclip");
  EXPECT_TRUE(clip.hasText());
  auto e = editorWith(0x10000);
  // One megabyte cannot fit a 0x10000-byte editor, so the text is refused whole and the editor
  // keeps its two lines.
  EXPECT_EQ(InsertClipboardInto(*e, clip), InsertClipboardResult::TooLarge);
  EXPECT_EQ(e->Text(), "before\rafter\r");
  // The same script is run directly with a 1000-byte output limit and a 60000 timeout.
  const kit::ProgramRun run =
      kit::RunProgram({xclip.string()}, "", true, 60000, /*maxOutput=*/1000);
  EXPECT_TRUE(run.outputTooLarge);
  EXPECT_FALSE(run.timedOut);
  // Reading stops one byte past the limit, which is enough to know the output is over it. The run
  // is flagged as too large rather than timed out, although the script never ends.
  EXPECT_EQ(run.output, std::string(1001, 'x'));
}

// The whole of Alt+R on the desktop.
class InsertDialogTest : public edtest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // An 80x23 edit window on the desktop, so dialogs and boxes appear on the real screen.
    window = new kit::TEditWindow(kit::TRect(0, 0, 80, 23), "Edit", 0);
    kit::deskTop->Insert(window);
    window->editor->InsertText("first line\rsecond line\r", false);
    // With the cursor at offset 0, every insert lands before "first line".
    window->editor->SetCurPtr(0, false);
  }
  kit::TEditor& editor() { return *window->editor; }
  // Joins every row of snapshot n with newlines, so failure messages show the whole screen.
  std::string snapText(std::size_t n) const {
    const kit::Screen& s = backend.snapshots().at(n);
    std::string out;
    for (int y = 0; y < s.height(); ++y) out += s.text(y) + "\n";
    return out;
  }
  // Keys and snapshot requests are queued on the backend before this call, as each test does. The
  // dialogs that InsertIntoMessage opens take them in order.
  void insertWith(kit::SystemClipboard& clip) {
    InsertIntoMessage(editor(), clip);
    run();
  }

  const kit::CodePage cp{"CP437"};
  kit::SystemClipboard clip{cp, nullptr, NoDesktop()};
  kit::TEditWindow* window = nullptr;
  testutil::TempDir dir;
};

TEST_F(InsertDialogTest, TheSourceDialogAtItsPlaceWithTheClipboardButtonGreyWhenEmpty) {
  // The source dialog opens twice and is closed each time with Esc: first with an empty clipboard,
  // then with "x" on it.
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  insertWith(clip);
  clip.setText("x");
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);
  insertWith(clip);
  ASSERT_EQ(backend.snapshots().size(), 2u);
  // (2,2)-(25,8) on the desktop, which begins below the menu bar: the
  // buttons' texts on screen rows 4 and 6.
  for (std::size_t n = 0; n < 2; ++n) {
    EXPECT_NE(snapRow(n, 4, 3, 24).find("File"), std::string::npos) << snapText(n);
    EXPECT_NE(snapRow(n, 6, 3, 24).find("System Clipboard"), std::string::npos) << snapText(n);
  }
  // snapRow begins at column 3, so that offset is added to turn the find position into a screen
  // column.
  const int x = 3 + static_cast<int>(snapRow(0, 6, 3, 24).find("System"));
  // The same letter on the clipboard button must differ in colour between the empty and the filled
  // clipboard.
  EXPECT_NE(snapAttr(0, x + 1, 6), snapAttr(1, x + 1, 6)) << "grey while the clipboard is empty";
  EXPECT_TRUE(kit::CommandEnabled(kit::cmNo));
  // Esc changed nothing.
  EXPECT_EQ(editor().Text(), "first line\rsecond line\r");
  EXPECT_FALSE(kit::deskTop->Locked());
}

TEST_F(InsertDialogTest, AFileChosenInReadFileIsInsertedAtTheCursorAndScrolled) {
  std::string data;
  for (int i = 0; i < 60; ++i) data += "line " + std::to_string(i) + "\r\n";
  const fs::path p = dir / "NOTES.TXT";
  Write(p, data);
  // Lines enough below the cursor that the scroll is not held by the end.
  std::string more;
  // Forty further lines below the cursor, so the editor can scroll freely after the insert.
  for (int i = 0; i < 40; ++i) more += "more\r";
  editor().SetCurPtr(editor().BufLen(), false);
  editor().InsertText(more, false);
  editor().SetCurPtr(0, false);
  // Enter picks File, the snapshot catches the Read File dialog, and then the path is typed and
  // confirmed.
  backend.pushKey(kit::kbEnter);  // File
  backend.pushSnapshot();
  backend.pushText(p.string());
  backend.pushKey(kit::kbEnter);
  insertWith(clip);
  const std::string shown = snapText(0);
  EXPECT_NE(shown.find("Read File"), std::string::npos) << shown;
  EXPECT_NE(shown.find("File"), std::string::npos);
  // The cursor was at offset 0, so the opening marker now begins the text and the old lines follow
  // the closing marker.
  EXPECT_EQ(editor().Text(), OpeningMarker(p.string()) + data + ClosingMarker() +
                                 "first line\rsecond line\r" + more);
  // Column 1 at the left edge, the line 9 lines above the cursor's on top.
  EXPECT_EQ(editor().delta.x, 0);
  EXPECT_EQ(editor().delta.y, editor().curPos.y - 9);
  EXPECT_FALSE(kit::deskTop->Locked());
}

TEST_F(InsertDialogTest, RefusalsAreToldAndInsertNothing) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir / "big.txt";
  // 0x10000 bytes alone fill the editor's whole buffer, leaving no room for the markers or the
  // existing text.
  Write(big, std::string(0x10000, 'x'));  // as large as the whole editor
  const struct {
    fs::path file;
    std::vector<std::string> text;
  } cases[] = {
      {dir / "missing.txt", {"Can't read file, coze something", "went wrong."}},
      {fifo, {"Can't read file, coze something", "went wrong."}},
      {big, {"The file is too large to insert", "into this message."}},
  };
  for (const auto& c : cases) {
    const std::size_t n = backend.snapshots().size();
    // Enter chooses File, the path is typed and confirmed, the refusal box is captured, and a last
    // Enter closes it.
    backend.pushKey(kit::kbEnter);
    backend.pushText(c.file.string());
    backend.pushKey(kit::kbEnter);
    backend.pushSnapshot();
    backend.pushKey(kit::kbEnter);
    insertWith(clip);
    const std::string shown = snapText(n);
    for (const std::string& t : c.text)
      EXPECT_NE(shown.find(t), std::string::npos) << c.file << ": " << t << "\n" << shown;
    EXPECT_EQ(editor().Text(), "first line\rsecond line\r") << c.file;
    EXPECT_FALSE(kit::deskTop->Locked());
  }
}

TEST_F(InsertDialogTest, CancellingReadFileChangesNothing) {
  // Enter opens Read File and Esc cancels it, so no file is read.
  backend.pushKey(kit::kbEnter);
  backend.pushKey(kit::kbEsc);
  insertWith(clip);
  EXPECT_EQ(editor().Text(), "first line\rsecond line\r");
  EXPECT_FALSE(kit::deskTop->Locked());
}

TEST_F(InsertDialogTest, TheClipboardChoiceInsertsItsTextBare) {
  clip.setText("from the clipboard\r\n");
  // Down moves to the clipboard button and Enter chooses it.
  backend.pushKey(kit::kbDown);
  backend.pushKey(kit::kbEnter);
  insertWith(clip);
  // The clipboard text goes in without markers, and the view stays at the top left.
  EXPECT_EQ(editor().Text(), "from the clipboard\r\nfirst line\rsecond line\r");
  EXPECT_EQ(editor().delta.x, 0);
  EXPECT_EQ(editor().delta.y, 0);
}

TEST_F(InsertDialogTest, ClipboardTextTooLargeForTheEditorIsRefusedWithABoxThatShows) {
  // 0x10000 bytes cannot fit beside the editor's existing two lines, so a box must appear and be
  // closed with Enter.
  clip.setText(std::string(0x10000, 'c'));
  backend.pushKey(kit::kbDown);
  backend.pushKey(kit::kbEnter);
  backend.pushSnapshot();
  backend.pushKey(kit::kbEnter);
  insertWith(clip);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const std::string shown = snapText(0);
  EXPECT_NE(shown.find("The clipboard text is too large"), std::string::npos) << shown;
  EXPECT_EQ(editor().Text(), "first line\rsecond line\r");
  EXPECT_FALSE(kit::deskTop->Locked());
}
