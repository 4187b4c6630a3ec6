// One packet whose messages are written in different character sets (LATIN-1, IBMPC,
// CP866, KOI8-R, and UTF-8 without a CHRS line, wide characters among them), on a UTF-8
// terminal with the default CP437 screen: each message shows its own letters in the list
// and the viewer, and editing stores typed characters in the message's own set.
#include <filesystem>
#include <string>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::TmuxSession;

namespace {

// The bytes below are the texts in their sets as iconv writes them.
const std::string kLatin1Text =
    "\x01"
    "CHRS: LATIN-1 2\rSch\xf6ne Gr\xfc\xdf"
    "e aus K\xf6ln: \xe4 \xf6 \xfc \xdf\r";
const std::string kIbmText =
    "\x01"
    "CHRS: IBMPC 2\rGr\x94\xe1"
    "e \x84ndern, \x9a"
    "berma\xe1\r";
const std::string kCp866Body = "\x8f\xe0\xa8\xa2\xa5\xe2, \xac\xa8\xe0!\r";  // "Привет, мир!"
const std::string kKoi8Text =
    "\x01"
    "CHRS: KOI8-R 2\r\xfa\xc4\xd2\xc1\xd7\xd3\xd4\xd7\xd5\xca, \xc4\xd2\xd5\xc7\r";
// "日本語のテキスト and more", without a CHRS line: read as UTF-8 by its bytes.
const std::string kUtf8Body =
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83"
    "\x88 and more\r";

void writeMixedPacket(const fs::path& p) {
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader({.orig = {2, 5020, 100, 0, ""},
                                                            .dest = {2, 5020, 200, 0, ""},
                                                            .when = {2026, 12, 13, 9, 5, 7}}));
  auto add = [&](std::string from, std::string to, std::string subject, const std::string& text) {
    pkt->Messages.push_back(packet::BuildMsg({.origNode = 100,
                                              .destNode = 200,
                                              .origNet = 5020,
                                              .destNet = 5020,
                                              .date = "13 Dec 26  09:05:07",
                                              .toName = std::move(to),
                                              .fromName = std::move(from),
                                              .subject = std::move(subject)},
                                             text));
  };
  add("J\xfcrgen M\xfcller", "Sysop",
      "Gr\xfc\xdf"
      "e aus K\xf6ln",
      kLatin1Text);
  add("Hans Gr\x94\xe1"
      "e",
      "Sysop", "IBMPC", kIbmText);
  add("Sysop", "\x88\xa2\xa0\xad \x8f\xa5\xe2\xe0\xae\xa2", "\x8f\xe0\xa8\xa2\xa5\xe2",
      "\x01"
      "CHRS: CP866 2\r" +
          kCp866Body);
  add("\xf3\xc5\xd2\xc7\xc5\xca", "Sysop", "KOI8-R", kKoi8Text);
  add("\xc3\x91"
      "and\xc3\xba P\xc3\xa9rez",
      "Sysop", "UTF-8", kUtf8Body);
  packet::FileStream out(p.string(), packet::OpenMode::Create);
  ASSERT_TRUE(pkt->Store(out) && out.close());
}

std::unique_ptr<packet::TPacket> LoadFile(const fs::path& p) {
  packet::FileStream s(p.string(), packet::OpenMode::OpenRead, packet::kPacketBufferSize);
  return std::move(packet::TPacket::Load(s).packet);
}

testutil::Bytes Stored(const packet::TPktMsg& m) {
  packet::MemoryStream s;
  m.Store(s);
  return s.data();
}

}  // namespace

class CharsetsTerm : public QuavernTerm {
 protected:
  void SetUp() override {
    QuavernTerm::SetUp();
    if (IsSkipped()) return;
    writeMixedPacket(dir / "mixed.pkt");
    original = LoadFile(dir / "mixed.pkt");
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->Messages.size(), 5u);
  }

  // Opens the editor on message `index` (0-based) from the list, past the header dialog.
  void editMessage(TmuxSession& t, int index, const std::string& shown) {
    t.key("Home");
    for (int i = 0; i < index; ++i) t.key("Down");
    ASSERT_TRUE(t.waitForText(" " + std::to_string(index + 1) + "/5 ")) << t.screen();
    t.key("F4");
    ASSERT_TRUE(t.waitForText("Attributes")) << t.screen();
    t.key("Enter");
    ASSERT_TRUE(t.waitForText(shown)) << t.screen();
    ASSERT_EQ(t.screen().find("Attributes"), std::string::npos) << t.screen();
  }

  // Stores the text (F2), leaves the editor, saves the packet and quits.
  void storeSaveAndQuit(TmuxSession& t) {
    t.key("F2");
    t.key("Escape");
    ASSERT_TRUE(t.waitForText("Header information")) << t.screen();
    t.key("M-f");
    ASSERT_TRUE(t.waitForText("Save Packet")) << t.screen();
    t.key("p");
    ASSERT_TRUE(t.waitForText("Do you want to save your changes in")) << t.screen();
    t.key("y");
    ASSERT_TRUE(t.waitForNoText("Do you want")) << t.screen();
    quit(t);
  }

  // Closes the packet window and quits.
  void quit(TmuxSession& t) {
    t.key("M-x");
    ASSERT_TRUE(t.waitForNoText("Header information")) << t.screen();
    t.key("M-x");
    confirmExit(t);
  }

  // Closes the packet window, quits, and finds the packet file as it was written.
  void quitUnchanged(TmuxSession& t) {
    quit(t);
    const auto after = LoadFile(dir / "mixed.pkt");
    ASSERT_NE(after, nullptr);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(Stored(*after->Messages[i]), Stored(*original->Messages[i])) << i;
  }

  std::unique_ptr<packet::TPacket> original;
};

TEST_F(CharsetsTerm, EachMessageShowsItsOwnLettersInTheListAndTheViewer) {
  auto t = start("mixed.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  // The list: every name in its message's set; the first message's subject below it.
  for (const char* name : {"Jürgen Müller", "Hans Größe", "Иван Петров", "Сергей", "Ñandú Pérez"})
    EXPECT_TRUE(t->waitForText(name)) << name << "\n" << t->screen();
  EXPECT_TRUE(t->waitForText("Grüße aus Köln")) << t->screen();

  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Schöne Grüße aus Köln: ä ö ü ß")) << t->screen();
  EXPECT_TRUE(t->waitForText("From   : Jürgen Müller")) << t->screen();
  const struct {
    const char* text;
    const char* header;
  } next[] = {
      {"Größe ändern, Übermaß", "Hans Größe"},
      {"Привет, мир!", "Иван Петров"},
      {"Здравствуй, друг", "Сергей"},
      {"日本語のテキスト and more", "Ñandú Pérez"},
  };
  for (const auto& n : next) {
    t->key("Right");
    EXPECT_TRUE(t->waitForText(n.text)) << n.text << "\n" << t->screen();
    EXPECT_TRUE(t->waitForText(n.header)) << n.header << "\n" << t->screen();
  }
  t->key("Escape");
  ASSERT_TRUE(t->waitForNoText("日本語")) << t->screen();
  quitUnchanged(*t);  // viewing changed nothing
}

TEST_F(CharsetsTerm, TypedCharactersAreStoredInTheMessagesSetAndOthersRefused) {
  auto t = start("mixed.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  editMessage(*t, 2, "Привет, мир!");
  t->text("Жук ");
  ASSERT_TRUE(t->waitForText("Жук Привет, мир!")) << t->screen();
  // CP866 has no "日": refused, with a note naming the set; the text stays as it is.
  t->text("日");
  ASSERT_TRUE(t->waitForText("U+65E5 cannot be written in CP866")) << t->screen();
  EXPECT_TRUE(t->waitForText("Жук Привет, мир!")) << t->screen();
  storeSaveAndQuit(*t);

  const auto saved = LoadFile(dir / "mixed.pkt");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Messages[2]->body(), "\x86\xe3\xaa " + kCp866Body);
  EXPECT_EQ(saved->Messages[2]->head(), original->Messages[2]->head());
  for (const std::size_t i : {0u, 1u, 3u, 4u})
    EXPECT_EQ(Stored(*saved->Messages[i]), Stored(*original->Messages[i])) << i;
}

TEST_F(CharsetsTerm, AUtf8MessageIsEditedByWholeCharacters) {
  auto t = start("mixed.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  editMessage(*t, 4, "日本語のテキスト");
  // The cursor is on "日": Del takes its three bytes, Right steps over "本" (two columns),
  // Backspace takes it.
  t->text("Ё");
  ASSERT_TRUE(t->waitForText("Ё日本語")) << t->screen();
  t->key("DC");  // Del
  ASSERT_TRUE(t->waitForText("Ё本語")) << t->screen();
  t->text("ñ");
  ASSERT_TRUE(t->waitForText("Ёñ本語")) << t->screen();
  t->key("Right");
  t->key("BSpace");
  ASSERT_TRUE(t->waitForText("Ёñ語のテキスト")) << t->screen();
  storeSaveAndQuit(*t);

  const auto saved = LoadFile(dir / "mixed.pkt");
  ASSERT_NE(saved, nullptr);
  // "Ё" and "ñ" in UTF-8, then the text from "語" on.
  EXPECT_EQ(saved->Messages[4]->body(), "\xd0\x81\xc3\xb1" + kUtf8Body.substr(6));
  for (const std::size_t i : {0u, 1u, 2u, 3u})
    EXPECT_EQ(Stored(*saved->Messages[i]), Stored(*original->Messages[i])) << i;
}

TEST_F(CharsetsTerm, AnUnchangedMessageLeftFromTheEditorStaysByteForByte) {
  auto t = start("mixed.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  for (const int index : {0, 2, 4}) {
    SCOPED_TRACE(index);
    editMessage(*t, index, index == 0 ? "Schöne" : index == 2 ? "Привет" : "日本語");
    t->key("Escape");  // nothing changed: no question
    ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
    EXPECT_EQ(t->screen().find("Do you want save changes?"), std::string::npos);
  }
  quitUnchanged(*t);
}

// Find message takes the text as typed on the UTF-8 terminal, letters the screen's code
// page lacks among them, and matches it in each message's own set.
TEST_F(CharsetsTerm, FindMatchesTypedCharactersInEverySet) {
  auto t = start("mixed.pkt");
  ASSERT_TRUE(t->waitForText(" 1/5 ")) << t->screen();
  const struct {
    const char* typed;
    const char* found;
    bool wraps;  // past the last message and on from the first
  } cases[] = {
      {"мир", " 3/5 ", false},       // CP866
      {"ДРУГ", " 4/5 ", false},      // KOI8-R, whatever the case
      {"テキスト", " 5/5 ", false},  // UTF-8
      {"übermaß", " 2/5 ", true},    // IBMPC
      {"köln", " 1/5 ", true},       // LATIN-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    t->key("C-f");
    ASSERT_TRUE(t->waitForText("Find message")) << t->screen();
    t->text(c.typed);
    ASSERT_TRUE(t->waitForText(c.typed)) << t->screen();
    t->key("Enter");
    if (c.wraps) {
      ASSERT_TRUE(t->waitForText("Went on from the first message")) << t->screen();
      t->key("Enter");
    }
    ASSERT_TRUE(t->waitForText(c.found)) << t->screen();
    EXPECT_EQ(t->screen().find("Not found"), std::string::npos) << t->screen();
  }
  quitUnchanged(*t);
}
