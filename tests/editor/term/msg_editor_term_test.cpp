// The message editor and a new message in a real terminal (tmux): editing a
// message's header and text and writing a new netmail from a template, each
// saved into the packet and checked byte for byte with the packet library.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "packet/file_stream.h"
#include "packet/ftn.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::TmuxSession;

namespace {

std::unique_ptr<packet::TPacket> LoadFile(const fs::path& p) {
  packet::FileStream s(p.string(), packet::OpenMode::OpenRead, packet::kPacketBufferSize);
  auto load = packet::TPacket::Load(s);
  return std::move(load.packet);
}

testutil::Bytes Stored(const packet::TPktMsg& m) {
  packet::MemoryStream s;
  m.Store(s);
  return s.data();
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Two echomails as a hub's packet brings them: CR LF line ends, a paragraph
// of one line longer than the editor is wide, a tab, no INTL, FMPT or TOPT
// although the author is a point.
const std::string kParagraph =
    "Die Ostertreffen der letzten Jahre waren immer gut besucht, dieses Jahr wird es "
    "vermutlich eher gegen Ende April.";

void WriteEchomailPacket(const fs::path& p) {
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader({.orig = {2, 5020, 100, 0, ""},
                                                            .dest = {2, 5020, 200, 0, ""},
                                                            .when = {2026, 12, 13, 9, 5, 7}}));
  for (const char* who : {"Ann Author", "Bert Author"}) {
    pkt->Messages.push_back(packet::BuildMsg(
        {.origNode = 100,
         .destNode = 200,
         .origNet = 5020,
         .destNet = 5020,
         .date = "13 Dec 26  09:05:07",
         .toName = "All",
         .fromName = who,
         .subject = "Ostern"},
        "AREA:NET.CHAT\r\n\x01MSGID: 2:5020/100.5 1a2b3c4d\r\nHallo zusammen,\r\n\r\n" +
            kParagraph +
            "\r\n\tMit Tab\r\nGruss\r\n--- tear\r\n * Origin: here (2:5020/100.5)\r\n"
            "SEEN-BY: 5020/100 200\r\n\x01PATH: 5020/100\r\n"));
  }
  packet::FileStream out(p.string(), packet::OpenMode::Create);
  ASSERT_TRUE(pkt->Store(out) && out.close());
}

}  // namespace

class MsgEditorTerm : public QuavernTerm {
 protected:
  // Back in the packet window: save the packet through the File menu, then
  // close the window and quit.
  void saveAndQuit(TmuxSession& t) {
    saveFromMenu(t);
    if (HasFatalFailure()) return;
    t.key("M-x");  // closes the packet window
    ASSERT_TRUE(t.waitFor([](const std::string& s) {
      return s.find("Header information") == std::string::npos;
    })) << t.screen();
    t.key("M-x");
    confirmExit(t);
  }
};

TEST_F(MsgEditorTerm, EditAMessagesHeaderAndTextThenSaveThePacket) {
  const fs::path p = sample("netmail.pkt");
  const auto original = LoadFile(p);
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(original->Messages.size(), 3u);
  const packet::TPktMsg& old = *original->Messages[0];

  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("F4");
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  ASSERT_TRUE(t->waitForText("Message #1")) << t->screen();
  EXPECT_TRUE(t->waitForText("Re: modem settings"));
  EXPECT_TRUE(t->waitForText("<Alt+P>"));
  // From, OrigAddr, To, DestAddr, then Subject: Down moves as Tab does.
  for (int i = 0; i < 4; ++i) t->key("Down");
  t->text("Modem settings, fixed");
  t->key("M-c");  // Crash on
  const std::string names = packet::AttrText(old.attribute() ^ 0x0002);
  ASSERT_TRUE(t->waitForText(names)) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #1/3")) << t->screen();
  ASSERT_TRUE(t->waitForText("Hello, Ivan!")) << t->screen();
  EXPECT_EQ(t->screen().find("Attributes"), std::string::npos);
  ASSERT_TRUE(t->waitForText("[72  0x48]")) << t->screen();  // the "H" under the cursor
  t->text("Edited. ");
  ASSERT_TRUE(t->waitForText("Edited. Hello, Ivan!")) << t->screen();
  ASSERT_TRUE(t->waitForText("[72  0x48]")) << t->screen();
  t->key("F2");
  t->key("Escape");  // stored: the window closes without a question
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  EXPECT_EQ(t->screen().find("Do you want save changes?"), std::string::npos);
  ASSERT_TRUE(t->waitForText("Modem settings, fixed")) << t->screen();
  saveAndQuit(*t);

  const auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->Messages.size(), 3u);
  const packet::TPktMsg& m = *saved->Messages[0];
  EXPECT_EQ(m.subject(), "Modem settings, fixed");
  EXPECT_EQ(m.attribute(), old.attribute() ^ 0x0002);
  EXPECT_EQ(m.fromName(), old.fromName());
  EXPECT_EQ(m.toName(), old.toName());
  EXPECT_EQ(m.dateText(), old.dateText());
  EXPECT_EQ(m.orig(), old.orig());
  EXPECT_EQ(m.dest(), old.dest());
  EXPECT_EQ(m.body(), "Edited. " + std::string(old.body()));
  EXPECT_EQ(m.tail(), old.tail());
  // Head: INTL and FMPT rebuilt from the addresses, then the other lines.
  EXPECT_EQ(m.head(),
            "\x01INTL 2:5020/200 2:5020/100\r\x01"
            "FMPT 5\r"
            "\x01MSGID: 2:5020/100.5 1a2b3c4d\r\x01REPLY: 2:5020/200 0badf00d\r"
            "\x01PID: QUAVERN 1.14\r");
  EXPECT_EQ(Stored(*saved->Messages[1]), Stored(*original->Messages[1]));
  EXPECT_EQ(Stored(*saved->Messages[2]), Stored(*original->Messages[2]));
}

TEST_F(MsgEditorTerm, WriteANewNetmailFromTheTemplate) {
  {
    std::ofstream tpl(dir / "QUAVERN.TPL", std::ios::binary);
    tpl << "; the new-message template\r\nHello @TNAME!\r\n\r\n@POSITION\r\n\r\nBye, @FNAME\r\n";
  }
  const fs::path p = sample("netmail.pkt");
  const auto original = LoadFile(p);
  ASSERT_NE(original, nullptr);

  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("IC");  // Ins
  ASSERT_TRUE(t->waitForText("Message #4")) << t->screen();
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  // The cursor starts in To; then DestAddr, Subject, back up to OrigAddr
  // and From.
  t->text("Bob Smith");
  t->key("Down");
  t->text("1:234/56.7");
  t->key("Down");
  t->text("Test subject");
  for (int i = 0; i < 3; ++i) t->key("Up");
  t->text("2:5020/1.5");
  t->key("Up");
  t->text("Sysop Name");
  t->key("M-p");  // Private
  ASSERT_TRUE(t->waitForText(packet::AttrText(0x0001))) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("New Message")) << t->screen();
  ASSERT_TRUE(t->waitForText("Hello Bob Smith!")) << t->screen();
  ASSERT_TRUE(t->waitForText("Bye, Sysop Name")) << t->screen();
  t->text("Typed in the editor.");
  ASSERT_TRUE(t->waitForText("Typed in the editor.")) << t->screen();
  t->key("F2");
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  ASSERT_TRUE(t->waitForText(" 4/4 ")) << t->screen();  // the list is on the new message
  EXPECT_TRUE(t->waitForText("Test subject"));
  saveAndQuit(*t);

  const auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->Messages.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Stored(*saved->Messages[i]), Stored(*original->Messages[i])) << i;
  const packet::TPktMsg& m = *saved->Messages[3];
  EXPECT_EQ(m.fromName(), "Sysop Name");
  EXPECT_EQ(m.toName(), "Bob Smith");
  EXPECT_EQ(m.subject(), "Test subject");
  EXPECT_EQ(m.attribute(), 0x0001);
  EXPECT_EQ(m.areaName(), "");
  EXPECT_EQ(m.orig(), packet::ParseFtnAddr("2:5020/1.5"));
  EXPECT_EQ(m.dest(), packet::ParseFtnAddr("1:234/56.7"));
  EXPECT_EQ(m.origNet(), 5020);
  EXPECT_EQ(m.origNode(), 1);
  EXPECT_EQ(m.destNet(), 234);
  EXPECT_EQ(m.destNode(), 56);
  EXPECT_EQ(m.dateText().size(), 19u);
  // MSGID with an eight-digit serial, INTL naming the destination first,
  // FMPT and TOPT with the points, then PID.
  const std::string head(m.head());
  const std::string msgid = "\x01MSGID: 2:5020/1.5 ";
  ASSERT_TRUE(StartsWith(head, msgid)) << head;
  const std::size_t eol = head.find('\r');
  ASSERT_EQ(eol, msgid.size() + 8) << head;
  EXPECT_EQ(head.substr(eol + 1),
            "\x01INTL 1:234/56 2:5020/1\r\x01"
            "FMPT 5\r\x01TOPT 7\r"
            "\x01PID: QUAVERN Utility, Ver 01h/Win32/fifteenth test edition\r");
  // The template's lines end in CR as every line of message text, whatever
  // the file has; the signature block takes the configured tear line and
  // origin (the defaults here).
  EXPECT_EQ(m.body(),
            "Hello Bob Smith!\r\rTyped in the editor.\r\rBye, Sysop Name\r"
            "\r--- it iz good\r * Origin: QUAVERN Utility, Ver 01h/Win32 (2:5020/1.5)\r");
  EXPECT_EQ(m.tail(), "");
}

// A reply from the viewer: Alt+R opens the header dialog filled from the message shown,
// the editor holds its text quoted with the cursor below the quote, and the saved
// packet holds the reply with a REPLY line naming the original's MSGID.
TEST_F(MsgEditorTerm, ReplyToTheMessageShownInTheViewer) {
  const fs::path p = sample("netmail.pkt");
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Hello, Ivan!")) << t->screen();
  t->key("M-r");
  ASSERT_TRUE(t->waitForText("Message #4")) << t->screen();
  ASSERT_TRUE(t->waitForText("Vasily Pupkin")) << t->screen();
  ASSERT_TRUE(t->waitForText("2:5020/100.5")) << t->screen();
  t->key("Enter");
  // No address of ours is configured: a box says why, then the Configuration
  // dialog takes it.
  ASSERT_TRUE(t->waitForText("Your address is not set")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Your Address:")) << t->screen();
  t->key("Tab");
  t->text("2:5020/200");
  ASSERT_TRUE(t->waitForText("2:5020/200")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("New Message")) << t->screen();
  ASSERT_TRUE(t->waitForText(" VP> Hello, Ivan!")) << t->screen();
  ASSERT_TRUE(t->waitForText(" IP>> What init string do you use for the ZyXEL?")) << t->screen();
  t->text("Thanks.");
  ASSERT_TRUE(t->waitForText("Thanks.")) << t->screen();
  t->key("F2");
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  ASSERT_TRUE(t->waitForText(" 4/4 ")) << t->screen();
  saveAndQuit(*t);

  const auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->Messages.size(), 4u);
  const packet::TPktMsg& m = *saved->Messages[3];
  EXPECT_EQ(m.toName(), "Vasily Pupkin");
  EXPECT_EQ(m.subject(), "Re: modem settings");
  EXPECT_EQ(m.dest(), packet::ParseFtnAddr("2:5020/100.5"));
  EXPECT_TRUE(StartsWith(m.head(), "\x01MSGID: 2:5020/200 ")) << m.head();
  EXPECT_NE(std::string(m.head()).find("\r\x01REPLY: 2:5020/100.5 1a2b3c4d\r"), std::string::npos)
      << m.head();
  EXPECT_TRUE(StartsWith(m.body(), " VP> Hello, Ivan!\r\r IP>> What init string")) << m.body();
  EXPECT_NE(std::string(m.body()).find(" VP> Best regards, Vasily.\rThanks.\r"), std::string::npos)
      << m.body();
}

// Storing keeps what the user did not touch: an echomail opened with F4,
// left with OK and stored with F2 keeps every byte; in another one a line
// is changed, and only that line is: the long paragraph stays one line, the
// CR LF line ends and the tab stay, and no INTL, FMPT or TOPT is added.
TEST_F(MsgEditorTerm, StoringKeepsTheBytesTheUserDidNotTouch) {
  const fs::path p = dir / "echo.pkt";
  WriteEchomailPacket(p);
  const auto original = LoadFile(p);
  ASSERT_NE(original, nullptr);
  ASSERT_EQ(original->Messages.size(), 2u);

  auto t = start("echo.pkt");
  ASSERT_TRUE(t->waitForText(" 1/2 ")) << t->screen();
  t->key("F4");
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Hallo zusammen,")) << t->screen();
  ASSERT_TRUE(t->waitForText("gegen Ende April.")) << t->screen();  // wrapped on screen
  t->key("F2");
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  t->key("Down");
  ASSERT_TRUE(t->waitForText(" 2/2 ")) << t->screen();
  t->key("F4");
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Hallo zusammen,")) << t->screen();
  t->text("Hi! ");
  ASSERT_TRUE(t->waitForText("Hi! Hallo zusammen,")) << t->screen();
  t->key("F2");
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  saveAndQuit(*t);

  const auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->Messages.size(), 2u);
  EXPECT_EQ(Stored(*saved->Messages[0]), Stored(*original->Messages[0]));
  testutil::Bytes expected = Stored(*original->Messages[1]);
  const std::string line = "Hallo zusammen,\r\n";
  const auto at = std::search(expected.begin(), expected.end(), line.begin(), line.end());
  ASSERT_NE(at, expected.end());
  const std::string edited = "Hi! Hallo zusammen,\r";
  expected.insert(expected.erase(at, at + static_cast<long>(line.size())), edited.begin(),
                  edited.end());
  EXPECT_EQ(Stored(*saved->Messages[1]), expected);
}

TEST_F(MsgEditorTerm, ClosingWithChangesAsksAndCancelKeepsTheText) {
  const fs::path p = sample("netmail.pkt");
  const auto before = testutil::readFile(p);
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("F4");
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Hello, Ivan!")) << t->screen();
  t->key("M-k");  // column 0: a Ctrl+A alone
  t->text("X");   // after the Ctrl+A
  ASSERT_TRUE(t->waitForText("XHello, Ivan!")) << t->screen();
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Do you want save changes?")) << t->screen();
  t->key("Escape");  // Cancel: the editor stays with its text
  ASSERT_TRUE(t->waitForNoText("Do you want save changes?")) << t->screen();
  EXPECT_TRUE(t->waitForText("XHello, Ivan!"));
  EXPECT_EQ(t->screen().find("Header information"), std::string::npos);
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Do you want save changes?")) << t->screen();
  t->key("n");  // No: closed, nothing stored
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  t->key("M-x");
  ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
  t->key("M-x");
  confirmExit(*t);  // no save question: nothing changed
  EXPECT_EQ(testutil::readFile(p), before);
}
