// Exchanging a message in a real terminal (tmux): from the viewer, write it
// to a text file, export it to a *.MSG file and copy it to the clipboard
// (tmux takes the terminal's clipboard sequence into its paste buffer);
// back in the list, import the *.MSG file again; then insert a file into a
// message being edited.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "packet/stored_msg.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;

namespace {

bool Has(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls until `ready` holds or ten seconds pass: what the program writes
// outside the screen (files, tmux's paste buffer) is waited for, never
// slept for.
bool Eventually(const std::function<bool()>& ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

}  // namespace

TEST_F(QuavernTerm, WriteOutExportImportCopyAndInsert) {
  sample("echomail.pkt");
  // No desktop clipboard program: the copy goes to the terminal.
  auto t = start("echomail.pkt", {"DISPLAY=", "WAYLAND_DISPLAY="});
  t->tmux("set -s set-clipboard on");
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("Down");
  ASSERT_TRUE(t->waitForText(" 2/3 ")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Hello, Vasily!")) << t->screen();

  // Text file, with the built-in header.
  t->key("M-w");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "Text file") && Has(s, "Printer") && Has(s, "System Clipboard") &&
           Has(s, "Fido MSG file");
  })) << t->screen();
  t->key("t");
  ASSERT_TRUE(t->waitForText("FileName to save")) << t->screen();
  EXPECT_TRUE(Has(t->screen(), "With header"));
  const fs::path text = dir / "winter.txt";
  t->text(text.string());
  t->key("Enter");
  ASSERT_TRUE(t->waitForNoText("FileName to save")) << t->screen();
  ASSERT_TRUE(Eventually([&] { return Has(ReadAll(text), "Hello, Vasily!"); }));
  const std::string written = ReadAll(text);
  EXPECT_EQ(written.rfind(std::string(77, '=') + "\r\n", 0), 0u) << written;
  EXPECT_TRUE(Has(written, " From   : Ivan Petrov")) << written;
  EXPECT_TRUE(Has(written, " Subject: Re: Winter meeting\r\n")) << written;
  EXPECT_TRUE(Has(written, " * Origin: Cold Harbour BBS (2:5020/100)")) << written;
  EXPECT_FALSE(Has(written, "AREA:")) << written;

  // A *.MSG file: the name without a dot gets ".msg".
  t->key("F7");
  ASSERT_TRUE(t->waitForText("Fido MSG file")) << t->screen();
  t->key("f");
  ASSERT_TRUE(t->waitForText("FileName to save")) << t->screen();
  EXPECT_FALSE(Has(t->screen(), "With header"));
  t->key("C-y");  // the last name comes back; clear it
  const fs::path exported = dir / "winter";
  t->text(exported.string());
  t->key("Enter");
  ASSERT_TRUE(t->waitForNoText("FileName to save")) << t->screen();
  const fs::path msgFile = dir / "winter.msg";
  ASSERT_TRUE(Eventually([&] { return fs::exists(msgFile) && fs::file_size(msgFile) > 190; }));
  packet::TStoredMsg stored;
  ASSERT_EQ(packet::ReadStoredMsgFile(msgFile.string(), stored), 0);
  const std::string storedText(stored.messageText());
  EXPECT_TRUE(Has(storedText, "AREA:NET.CHAT\r")) << storedText;
  EXPECT_TRUE(Has(storedText, "Hello, Vasily!")) << storedText;

  // The clipboard, through tmux's paste buffer.
  t->key("M-w");
  ASSERT_TRUE(t->waitForText("System Clipboard")) << t->screen();
  t->key("s");
  ASSERT_TRUE(t->waitForNoText("System Clipboard")) << t->screen();
  std::string clip;
  ASSERT_TRUE(Eventually([&] {
    clip = t->tmux("show-buffer");
    return Has(clip, "===Clip end===");
  })) << clip;
  EXPECT_TRUE(Has(clip, "===Clip begin===")) << clip;
  EXPECT_TRUE(Has(clip, "Hello, Vasily!")) << clip;

  // Esc in the write-target dialog writes nothing anywhere.
  t->tmux("delete-buffer");
  t->key("M-w");
  ASSERT_TRUE(t->waitForText("Fido MSG file")) << t->screen();
  t->key("Escape");
  ASSERT_TRUE(t->waitForNoText("Fido MSG file")) << t->screen();
  EXPECT_TRUE(Has(t->screen(), "Viewing text"));
  EXPECT_FALSE(Has(t->tmux("show-buffer"), "===Clip begin==="));

  // Back in the list, the exported file comes in again as message 4.
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  t->key("M-IC");
  ASSERT_TRUE(t->waitForText("Import MSG file")) << t->screen();
  t->text(msgFile.string());
  t->key("Enter");
  ASSERT_TRUE(t->waitForText(" 4/4 ")) << t->screen();
  EXPECT_TRUE(Has(t->screen(), "Re: Winter meeting"));

  // A file inserted into the imported message, framed by its markers.
  const fs::path notes = dir / "NOTES.TXT";
  std::ofstream(notes, std::ios::binary) << "first note\r\nsecond note\r\n";
  t->key("F4");
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Hello, Vasily!")) << t->screen();
  t->key("M-r");
  ASSERT_TRUE(t->waitForText("System Clipboard")) << t->screen();
  t->key("f");
  ASSERT_TRUE(t->waitForText("Read File")) << t->screen();
  t->text(notes.string());
  t->key("Enter");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "NOTES.TXT ==================") && Has(s, "second note") &&
           Has(s, std::string(77, '='));
  })) << t->screen();
}
