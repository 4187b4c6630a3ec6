// The message viewer as a user meets it on the headless screen: the header
// box and the "Viewing text" window at their places, the colours of the line
// kinds, stepping with the bell, Del, Alt+V, Home and End on a long message,
// the write-target keys, closing back to the packet window, and packets
// written by crashwrite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/dialog.h"
#include "messages/msg_text_view.h"
#include "messages/msg_view_window.h"
#include "messages/view_message.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "program_run.h"
#include "session/viewer_text.h"
#include "shell_app_fixture.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"

using shelltest::Contains;
namespace fs = std::filesystem;

namespace {

struct MsgFields {
  std::string from, to, subject;
  std::string text;  // AREA line, head, body and tail, CR line ends
  std::uint16_t attribute = 0;
  bool deleted = false;
};

std::unique_ptr<packet::TPktMsg> MakeMsg(const MsgFields& s) {
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 100;
  f.destNet = 5030;
  f.destNode = 200;
  f.attribute = s.attribute;
  f.date = "21 Oct 00  00:25:46";
  f.fromName = s.from;
  f.toName = s.to;
  f.subject = s.subject;
  auto m = packet::BuildMsg(f, s.text);
  m->setDeleted(s.deleted);
  return m;
}

// Writes a type 2+ packet of the messages into `path`.
void WritePacket(const fs::path& path, const std::vector<MsgFields>& msgs) {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100");
  a.dest = packet::ParseFtnAddr("2:5030/200");
  a.when = {2000, 10, 21, 0, 25, 46};
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(a));
  for (const MsgFields& s : msgs) pkt->Messages.push_back(MakeMsg(s));
  packet::MemoryStream out;
  ASSERT_TRUE(pkt->Store(out));
  testutil::writeFile(path, out.data());
}

const std::string kIntl = "\x01INTL 2:5030/200 2:5020/100\r";

// Three netmails; the second has a MSGID and a quote, tear line, origin and
// SEEN-BY; the third is echomail.
std::vector<MsgFields> ThreeMessages() {
  return {
      {"Ivan Petrov", "Vasily Pupkin", "Modem settings", kIntl + "Hello there.\rSecond line.\r",
       0x0001},
      {"Second Sender", "Second Reader", "Second subject",
       kIntl + "\x01MSGID: 2:5020/100 12345678\r" + "Hi Vasily!\r" + "  VP> quoted text\r" +
           "plain text\r" + "--- tear line\r" + " * Origin: my station (2:5020/100)\r" +
           "SEEN-BY: 5020/100 200\r" + "\x01PATH: 5020/100\r"},
      {"Third Sender", "All", "Echo subject", "AREA:NET.CHAT\r" + kIntl + "Echo text\r"},
  };
}

class ViewerTest : public shelltest::ShellTest {
 protected:
  // QUAVERN on a packet of these messages, the packet window open.
  void openOn(const std::vector<MsgFields>& msgs) {
    const fs::path p = dir / "view.pkt";
    WritePacket(p, msgs);
    start({p.string()});
    run();
    ASSERT_NE(editor::FindMsgPane(), nullptr);
  }
  void press(std::uint16_t code, std::uint16_t shift = 0) {
    key(code, shift);
    run();
  }
  // Rows in desktop coordinates (the menu bar is screen row 0).
  std::string row(int y) const { return backend.text(y + 1); }
  std::string row(int y, int x1, int x2) const { return row(y).substr(x1, x2 - x1); }
  std::uint8_t attrAt(int x, int y) const { return backend.attr(x, y + 1); }
  // The text rows of the viewer: desktop rows 7 to 22 (the window reaches
  // one row below the desktop, whose last row is its text's last).
  static constexpr int kTextRows = 16;
  std::string textRow(int i) const { return trimRight(row(7 + i, 0, 79)); }
  static std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  static editor::TMsgViewWindow* viewer() {
    for (kit::TView* v : kit::deskTop->views())
      if (auto* w = dynamic_cast<editor::TMsgViewWindow*>(v)) return w;
    return nullptr;
  }
  // The attribute of application palette entry n in colour mode, as shipped.
  static std::uint8_t entry(int n) {
    return editor::DefaultPalette(editor::PaletteMode::Color)[static_cast<std::size_t>(n - 1)];
  }
};

TEST_F(ViewerTest, EnterShowsHeaderBoxAndTextAtTheirPlaces) {
  openOn(ThreeMessages());
  press(kit::kbDown);
  press(kit::kbDown);
  press(kit::kbEnter);
  ASSERT_NE(viewer(), nullptr) << screenText();
  EXPECT_EQ(session().currentMsg, 2);
  EXPECT_TRUE(Contains(row(0), "Message #3/3")) << row(0);
  EXPECT_FALSE(Contains(row(0), "*Deleted*"));
  EXPECT_EQ(row(1, 2, 10), "From   :");
  EXPECT_EQ(trimRight(row(1, 11, 40)), "Third Sender");
  EXPECT_EQ(trimRight(row(1, 40, 78)), "2:5020/100");
  EXPECT_EQ(row(2, 2, 10), "To     :");
  EXPECT_EQ(trimRight(row(2, 11, 40)), "All");
  EXPECT_EQ(trimRight(row(2, 40, 78)), "2:5030/200");
  EXPECT_EQ(row(3, 2, 10), "Subject:");
  EXPECT_EQ(trimRight(row(3, 11, 78)), "Echo subject");
  EXPECT_EQ(trimRight(row(4, 58, 78)), "21 Oct 00  00:25:46");
  EXPECT_EQ(row(5, 3, 18), " AREA:NET.CHAT ");
  EXPECT_TRUE(Contains(row(6), "Viewing text")) << row(6);
  EXPECT_EQ(textRow(0), "Echo text");
  EXPECT_EQ(textRow(1), "");
  // The packet window is gone, and F12 with it; closing will bring it back.
  EXPECT_EQ(editor::FindMsgPane(), nullptr);
  EXPECT_EQ(editor::FindHeaderPane(), nullptr);
  EXPECT_FALSE(kit::CommandEnabled(editor::cmPacketInfo));
  EXPECT_TRUE(scene().reopenPacketWindow);
  EXPECT_EQ(editor::WindowCount(), 3);  // the banner, the header box, the viewer
}

TEST_F(ViewerTest, HeaderBoxValues) {
  const auto msg = MakeMsg({"A", "B", "S", "AREA:ECHO\rx\r", 0x0001 | 0x0010, true});
  const editor::MsgHeaderBoxValues v = editor::ViewerHeaderBoxValues(*msg, 4, 12);
  EXPECT_EQ(v.title, "Message #5/12");
  EXPECT_EQ(v.from, "A");
  EXPECT_EQ(v.to, "B");
  EXPECT_EQ(v.subject, "S");
  EXPECT_EQ(v.area, "ECHO");
  EXPECT_EQ(v.attrText, packet::MsgAttrText(*msg));
  EXPECT_FALSE(v.attrText.empty());
  EXPECT_EQ(v.date, "21 Oct 00  00:25:46");
  EXPECT_TRUE(v.deleted);
}

TEST_F(ViewerTest, AttributesAndDeletedMarkInTheBox) {
  std::vector<MsgFields> msgs = ThreeMessages();
  msgs[0].attribute = 0x0001 | 0x0010;  // private, file attached
  openOn(msgs);
  session().packet()->Messages[0]->setDeleted(true);  // a saved packet holds no deleted message
  press(kit::kbEnter);
  ASSERT_NE(viewer(), nullptr);
  const std::string attrs = packet::MsgAttrText(*session().packet()->Messages[0]);
  EXPECT_EQ(row(4, 2, 2 + static_cast<int>(attrs.size())), attrs);
  EXPECT_EQ(row(0, 65, 75), " *Deleted*");
  EXPECT_EQ(row(5, 0, 20).find("AREA"), std::string::npos);  // netmail: no area
}

TEST_F(ViewerTest, EachLineKindInItsColour) {
  openOn(ThreeMessages());
  settings().config.options |= editor::cfShowKludges;
  press(kit::kbDown);
  press(kit::kbEnter);
  ASSERT_NE(viewer(), nullptr);
  // Entries of the window: 6 normal (application 13), 8 tear line (15),
  // 9 origin (130), 10 kludges (131), 11 quoted (132).
  const struct {
    const char* text;
    int entry;
    int restEntry;  // the blanks after the text
  } rows[] = {
      {"\x01INTL 2:5030/200 2:5020/100", 131, 131},
      {"\x01MSGID: 2:5020/100 12345678", 131, 131},
      {"Hi Vasily!", 13, 13},
      {"  VP> quoted text", 132, 13},
      {"plain text", 13, 13},
      {"--- tear line", 15, 13},
      {" * Origin: my station (2:5020/100)", 130, 13},
      {"SEEN-BY: 5020/100 200", 131, 131},
      {"\x01PATH: 5020/100", 131, 131},
      {"", 13, 13},
  };
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    SCOPED_TRACE(rows[i].text);
    EXPECT_EQ(textRow(i), rows[i].text);
    EXPECT_EQ(attrAt(0, 7 + i), entry(rows[i].entry));
    EXPECT_EQ(attrAt(78, 7 + i), entry(rows[i].restEntry));
  }
  EXPECT_EQ(attrAt(0, 7 + kTextRows - 1), entry(13));  // below the text
  // The five colours differ, so the checks above tell the kinds apart.
  const std::vector<std::uint8_t> all{entry(13), entry(15), entry(130), entry(131), entry(132)};
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
}

TEST_F(ViewerTest, RightAndLeftStepWithTheBellAtTheEnds) {
  openOn(ThreeMessages());
  settings().config.options |= editor::cfSound;
  press(kit::kbEnter);
  ASSERT_TRUE(Contains(row(0), "Message #1/3"));
  editor::TMsgViewWindow* const first = viewer();
  const struct {
    std::uint16_t key;
    int current;
    const char* title;
    int beeps;
  } steps[] = {
      {kit::kbLeft, 0, "Message #1/3", 1},  {kit::kbRight, 1, "Message #2/3", 1},
      {kit::kbRight, 2, "Message #3/3", 1}, {kit::kbRight, 2, "Message #3/3", 2},
      {kit::kbLeft, 1, "Message #2/3", 2},  {kit::kbLeft, 0, "Message #1/3", 2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.title);
    press(s.key);
    EXPECT_EQ(session().currentMsg, s.current);
    EXPECT_TRUE(Contains(row(0), s.title)) << row(0);
    EXPECT_EQ(backend.beeps(), s.beeps);
    EXPECT_EQ(viewer(), first);  // the same window shows the other message
    EXPECT_EQ(editor::WindowCount(), 3);
    EXPECT_EQ(editor::FindMsgPane(), nullptr);  // stepping never brings the list back
  }
  EXPECT_EQ(textRow(0), "Hello there.");
  // Without the sound option the ends are silent.
  settings().config.options &= ~editor::cfSound;
  press(kit::kbLeft);
  EXPECT_EQ(backend.beeps(), 2);
}

// Stepping shows the other message in the windows already there: every cell
// below the menu bar (whose clock may move on) as a viewer opened on that
// message from the list shows it: the title, the names, the area name on
// the frame or none, the deleted mark, the text and its colours.
TEST_F(ViewerTest, ASteppedToMessageLooksAsOneOpenedFromTheList) {
  std::vector<MsgFields> msgs = ThreeMessages();
  msgs[1].attribute = 0x0002;
  openOn(msgs);
  session().packet()->Messages[0]->setDeleted(true);
  settings().config.options |= editor::cfShowKludges;
  auto screenBelowMenu = [&] {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> rows;
    for (int y = 1; y < 25; ++y) {
      std::vector<std::uint8_t> attrs;
      for (int x = 0; x < 80; ++x) attrs.push_back(backend.attr(x, y));
      rows.emplace_back(backend.text(y), attrs);
    }
    return rows;
  };
  auto fresh = [&](int index) {
    press(kit::kbEsc);  // back to the list
    ASSERT_NE(editor::FindMsgPane(), nullptr);
    session().currentMsg = index;
    command(editor::cmViewMsg);
    run();
  };
  press(kit::kbEnter);
  for (const std::uint16_t step : {kit::kbRight, kit::kbRight, kit::kbLeft, kit::kbLeft}) {
    press(step);
    const int index = session().currentMsg;
    SCOPED_TRACE(index);
    const auto stepped = screenBelowMenu();
    fresh(index);
    EXPECT_EQ(screenBelowMenu(), stepped);
  }
}

TEST_F(ViewerTest, AltVShowsAndHidesKludgesOnTheSameMessage) {
  openOn(ThreeMessages());
  ASSERT_EQ(settings().config.options & editor::cfShowKludges, 0u);
  press(kit::kbDown);
  press(kit::kbEnter);
  EXPECT_EQ(textRow(0), "Hi Vasily!");
  press(kit::kbAltV);
  EXPECT_NE(settings().config.options & editor::cfShowKludges, 0u);
  EXPECT_EQ(session().currentMsg, 1);
  EXPECT_TRUE(Contains(row(0), "Message #2/3"));
  EXPECT_EQ(textRow(0), "\x01INTL 2:5030/200 2:5020/100");
  EXPECT_EQ(textRow(7), "SEEN-BY: 5020/100 200");
  press(kit::kbAltV);
  EXPECT_EQ(settings().config.options & editor::cfShowKludges, 0u);
  EXPECT_EQ(session().currentMsg, 1);
  EXPECT_EQ(textRow(0), "Hi Vasily!");
  EXPECT_EQ(editor::WindowCount(), 3);
}

TEST_F(ViewerTest, DelAsksMarksAndStepsOnButStaysOnTheLast) {
  openOn(ThreeMessages());
  press(kit::kbEnter);
  // No: nothing changes.
  key(kit::kbDel);
  snap();
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_EQ(boxLines(0), (std::vector<std::string>{"Are you sure want to del/undel it?"}));
  EXPECT_FALSE(session().packet()->Messages[0]->deleted());
  EXPECT_EQ(session().currentMsg, 0);
  EXPECT_FALSE(session().msgsModified);
  // Yes on the first: marked, and the next message is shown.
  key(kit::kbDel);
  backend.pushText("y");
  run();
  EXPECT_TRUE(session().packet()->Messages[0]->deleted());
  EXPECT_TRUE(session().msgsModified);
  EXPECT_EQ(session().currentMsg, 1);
  EXPECT_TRUE(Contains(row(0), "Message #2/3"));
  // Yes on the last: marked, and the viewer stays on it with the old box.
  press(kit::kbRight);
  key(kit::kbDel);
  backend.pushText("y");
  run();
  EXPECT_TRUE(session().packet()->Messages[2]->deleted());
  EXPECT_EQ(session().currentMsg, 2);
  EXPECT_TRUE(Contains(row(0), "Message #3/3"));
  EXPECT_FALSE(Contains(row(0), "*Deleted*"));
  // Shown again, the box has the mark; Del once more takes it away.
  press(kit::kbAltV);
  EXPECT_TRUE(Contains(row(0), "*Deleted*"));
  key(kit::kbDel);
  backend.pushText("y");
  run();
  EXPECT_FALSE(session().packet()->Messages[2]->deleted());
}

TEST_F(ViewerTest, EscReturnsToThePacketWindowOnTheLastViewedMessage) {
  openOn(ThreeMessages());
  press(kit::kbEnter);
  press(kit::kbRight);
  press(kit::kbRight);
  press(kit::kbLeft);
  ASSERT_EQ(session().currentMsg, 1);
  press(kit::kbEsc);
  EXPECT_EQ(viewer(), nullptr);
  ASSERT_NE(editor::FindMsgPane(), nullptr);
  ASSERT_NE(editor::FindHeaderPane(), nullptr);
  EXPECT_EQ(editor::FindMsgPane()->listBox->focused, 1);
  EXPECT_TRUE(Contains(screenText(), " 2/3"));
  EXPECT_TRUE(Contains(screenText(), "Second subject"));
  EXPECT_TRUE(kit::CommandEnabled(editor::cmPacketInfo));
  EXPECT_FALSE(scene().reopenPacketWindow);
  EXPECT_EQ(editor::WindowCount(), 3);  // the banner and the two panes
  // Enter views the focused message again.
  press(kit::kbEnter);
  EXPECT_TRUE(Contains(row(0), "Message #2/3"));
}

TEST_F(ViewerTest, TheCloseBoxReturnsToThePacketWindowToo) {
  openOn(ThreeMessages());
  press(kit::kbDown);
  press(kit::kbEnter);
  press(kit::kbRight);
  ASSERT_EQ(session().currentMsg, 2);
  ASSERT_EQ(row(6, 1, 4), "[\xFE]") << row(6);  // the viewer's close box
  backend.pushClick({2, 7});
  run();
  EXPECT_EQ(viewer(), nullptr);
  ASSERT_NE(editor::FindMsgPane(), nullptr) << screenText();
  EXPECT_EQ(editor::FindMsgPane()->listBox->focused, 2);
  EXPECT_EQ(editor::WindowCount(), 3);
}

TEST_F(ViewerTest, BackInALongListTheLastViewedMessageIsInSight) {
  std::vector<MsgFields> msgs;
  for (int i = 1; i <= 60; ++i)
    msgs.push_back({"From " + std::to_string(i), "To " + std::to_string(i),
                    "Subject " + std::to_string(i), kIntl + "Text\r"});
  openOn(msgs);
  press(kit::kbEnter);
  for (int i = 0; i < 44; ++i) key(kit::kbRight);
  run();
  ASSERT_EQ(session().currentMsg, 44);
  EXPECT_TRUE(Contains(row(0), "Message #45/60"));
  press(kit::kbEsc);
  ASSERT_NE(editor::FindMsgPane(), nullptr);
  EXPECT_EQ(editor::FindMsgPane()->listBox->focused, 44);
  EXPECT_TRUE(Contains(screenText(), " From 45 ")) << screenText();
  EXPECT_TRUE(Contains(screenText(), "Subject 45")) << screenText();
  EXPECT_TRUE(Contains(screenText(), " 45/60")) << screenText();
}

TEST_F(ViewerTest, LongMessageCanBeScrolledToItsFirstLine) {
  const auto line = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "Line %04d ", i);
    return text + std::string(60, 'x');
  };
  std::string body;
  for (int i = 0; i < 600; ++i) body += line(i) + "\r";
  ASSERT_GT(body.size(), 40000u);  // twice the classic 20480-byte view
  openOn({{"A", "B", "Long", kIntl + body}});
  press(kit::kbEnter);
  ASSERT_NE(viewer(), nullptr);
  EXPECT_EQ(viewer()->text->rowCount(), 601);  // the lines and the empty line
  EXPECT_EQ(viewer()->text->size.y, kTextRows);
  EXPECT_EQ(textRow(0), line(0));
  // End: the last line and the empty line at the bottom of what shows.
  press(kit::kbEnd);
  EXPECT_EQ(textRow(kTextRows - 2), line(599));
  EXPECT_EQ(textRow(kTextRows - 1), "");
  press(kit::kbHome);
  EXPECT_EQ(textRow(0), line(0));
  press(kit::kbCtrlPgDn);
  EXPECT_EQ(textRow(kTextRows - 2), line(599));
  press(kit::kbCtrlPgUp);
  EXPECT_EQ(textRow(0), line(0));
  // PgDn pages by what shows: the last line seen comes to the top, none is
  // skipped.
  press(kit::kbPgDn);
  EXPECT_EQ(textRow(0), line(kTextRows - 1));
  press(kit::kbPgDn);
  EXPECT_EQ(textRow(0), line(2 * (kTextRows - 1)));
  press(kit::kbPgUp);
  press(kit::kbPgUp);
  EXPECT_EQ(textRow(0), line(0));
  press(kit::kbDown);
  EXPECT_EQ(textRow(0), line(1));
}

TEST_F(ViewerTest, TheWheelAndTheScrollArrowsTurnTheText) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "Line " + std::to_string(i) + "\r";
  openOn({{"A", "B", "Long", kIntl + body}});
  press(kit::kbEnter);
  ASSERT_EQ(textRow(0), "Line 0");
  using kit::TEvent;
  // The wheel over the text: three lines a notch.
  backend.push(TEvent::mouseEvent(kit::evMouseWheel, {20, 12}, 0, kit::meWheelDown));
  backend.push(TEvent::mouseEvent(kit::evMouseWheel, {20, 12}, 0, kit::meWheelDown));
  run();
  EXPECT_EQ(textRow(0), "Line 6");
  backend.push(TEvent::mouseEvent(kit::evMouseWheel, {20, 12}, 0, kit::meWheelUp));
  run();
  EXPECT_EQ(textRow(0), "Line 3");
  // One click on an arrow of the scroll bar: one line.
  ASSERT_EQ(row(22, 79, 80), "\x1F");
  backend.pushClick({79, 23});
  run();
  EXPECT_EQ(textRow(0), "Line 4");
  ASSERT_EQ(row(7, 79, 80), "\x1E");
  backend.pushClick({79, 8});
  backend.pushClick({79, 8});
  run();
  EXPECT_EQ(textRow(0), "Line 2");
}

TEST_F(ViewerTest, AltWAndF7OpenTheWriteTarget) {
  openOn(ThreeMessages());
  press(kit::kbEnter);
  for (const std::uint16_t k : {kit::kbAltW, kit::kbF7}) {
    SCOPED_TRACE(k);
    const std::size_t n = backend.snapshots().size();
    key(k);
    snap();
    key(kit::kbEsc);
    run();
    ASSERT_EQ(backend.snapshots().size(), n + 1);
    const std::string shown = snapText(n);
    EXPECT_TRUE(Contains(shown, "Text file")) << shown;
    EXPECT_TRUE(Contains(shown, "Fido MSG file"));
    // Esc chose nothing: the viewer is still there on the same message.
    EXPECT_NE(viewer(), nullptr);
    EXPECT_TRUE(Contains(row(0), "Message #1/3"));
  }
}

// The crashwrite program on the PATH; empty when there is none.
std::string FindCrashwrite() {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string candidate = dirs.substr(from, to - from) + "/crashwrite";
    if (to > from && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return {};
}

TEST_F(ViewerTest, ShowsPacketsWrittenByCrashwrite) {
  const std::string crashwrite = FindCrashwrite();
  ASSERT_FALSE(crashwrite.empty())
      << "crashwrite is not installed (Debian package crashmail; scripts/setup.sh installs it)";
  // A text with a tab, a long line and 8-bit characters, lines ended LF.
  const std::string longLine(100, 'L');
  testutil::writeFile(dir / "text.txt", testutil::bytesOf("Hello\tthere.\n" + longLine +
                                                          "\n\x8F\xE0\xA8\xA2\xA5\xE2\n"));
  fs::create_directory(dir / "out");
  const auto result = testrun::run(
      crashwrite,
      {"DIR", (dir / "out").string(), "TEXT", (dir / "text.txt").string(), "FROMNAME",
       "Ivan Petrov", "FROMADDR", "2:5020/100", "TONAME", "All", "SUBJECT", "News of the week",
       "AREA", "NET.CHAT", "ORIGIN", "My station", "PKTTOADDR", "2:5020/1"},
      dir.path());
  ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
  fs::path made;
  for (const auto& e : fs::directory_iterator(dir / "out")) made = e.path();
  ASSERT_FALSE(made.empty());

  start({made.string()});
  run();
  ASSERT_NE(editor::FindMsgPane(), nullptr) << screenText();
  settings().config.options &= ~editor::cfCrByWords;
  press(kit::kbEnter);
  ASSERT_NE(viewer(), nullptr) << screenText();
  EXPECT_TRUE(Contains(row(0), "Message #1/1"));
  EXPECT_EQ(trimRight(row(1, 11, 40)), "Ivan Petrov");
  EXPECT_EQ(trimRight(row(1, 40, 78)), "2:5020/100");
  EXPECT_EQ(trimRight(row(2, 11, 40)), "All");
  EXPECT_EQ(trimRight(row(3, 11, 78)), "News of the week");
  EXPECT_EQ(row(5, 3, 18), " AREA:NET.CHAT ");
  EXPECT_EQ(textRow(0), "Hello" + std::string(8, ' ') + "there.");
  EXPECT_EQ(textRow(1), std::string(79, 'L'));
  EXPECT_EQ(textRow(2), std::string(21, 'L'));
  EXPECT_EQ(textRow(3), "\x8F\xE0\xA8\xA2\xA5\xE2");
  // The tear and origin lines crashwrite adds, in their colours.
  int tear = -1;
  for (int i = 0; i < kTextRows; ++i)
    if (textRow(i).rfind("--- ", 0) == 0) tear = i;
  ASSERT_GE(tear, 0) << screenText();
  EXPECT_EQ(attrAt(0, 7 + tear), entry(15));
  EXPECT_TRUE(textRow(tear + 1).rfind(" * Origin: My station", 0) == 0) << textRow(tear + 1);
  EXPECT_EQ(attrAt(0, 8 + tear), entry(130));
  // With kludges the MSGID line comes first.
  press(kit::kbAltV);
  EXPECT_TRUE(textRow(0).rfind("\x01MSGID: 2:5020/100", 0) == 0) << textRow(0);
  EXPECT_EQ(attrAt(0, 7), entry(131));
}

}  // namespace

// The keys help window, closed with the rest when the viewer opens, must not
// keep the viewer's close from bringing the packet window back.
TEST_F(ViewerTest, ViewingWithTheKeysHelpOpenStillReturnsToThePacketWindow) {
  openOn(ThreeMessages());
  press(kit::kbF1);
  ASSERT_TRUE(Contains(screenText(), "Keys"));
  command(editor::cmViewMsg);
  run();
  ASSERT_NE(viewer(), nullptr);
  EXPECT_TRUE(scene().closeCascade);
  EXPECT_EQ(editor::WindowCount(), 3) << screenText();
  press(kit::kbEsc);
  EXPECT_EQ(viewer(), nullptr);
  EXPECT_NE(editor::FindMsgPane(), nullptr);
  EXPECT_NE(editor::FindHeaderPane(), nullptr);
  EXPECT_EQ(editor::WindowCount(), 3);  // the banner and the two panes
}

// A match found is marked where it lies in the viewer, on each row it is shown in: the
// cells of the match and no others carry the selected colour, whatever tabs, cuts, the
// word wrap, shown kludges, LFs or wide characters came before it, and an earlier copy of
// the same bytes stays unmarked.
TEST_F(ViewerTest, TheMatchFoundIsMarkedWhereItLies) {
  const std::string chrsUtf8 = std::string("\x01") + "CHRS: UTF-8 4\r";
  const std::string wide = "\xe6\x97\xa5\xe6\x9c\xac";  // two letters of two columns each
  constexpr std::uint32_t wrap = editor::cfCrByWords;
  constexpr std::uint32_t kludges = editor::cfCrByWords | editor::cfShowKludges;
  const struct Case {
    const char* name;
    std::string text;  // after the INTL line
    const char* find;
    bool wholeWords;
    std::uint32_t options;
    std::vector<std::array<int, 3>> marked;  // text row, first column, columns
  } cases[] = {
      // clang-format off
      {"within one row", "Hello there, old friend.\r", "old friend", false, wrap, {{0, 13, 10}}},
      {"split by the 79-column cut", std::string(76, 'x') + "needle\r", "needle", false, 0,
       {{0, 76, 3}, {1, 0, 3}}},
      {"split by the word wrap", std::string(70, 'w') + " big red needle\r", "red needle",
       false, wrap, {{0, 75, 3}, {1, 0, 6}}},
      {"after a tab", "\tTab then word\r", "word", false, wrap, {{0, 17, 4}}},
      {"after a tab the cut shares", std::string(75, 'x') + "\tword\r", "word", false, 0,
       {{1, 4, 3}, {2, 0, 1}}},
      {"an earlier copy in a longer word", "modems are here\rmy modem\r", "modem", true, wrap,
       {{1, 3, 5}}},
      {"in the head, kludges shown", "\x01MSGID: 2:5020/100 1234\rText\r", "5020/100 1234",
       false, kludges, {{1, 10, 13}}},
      {"after CR LF line ends", "first\r\nsecond word\r\n", "word", false, wrap, {{1, 7, 4}}},
      {"after wide characters", chrsUtf8 + wide + " word\r", "word", false, wrap, {{0, 5, 4}}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openOn({{"Ivan Petrov", "Vasily Pupkin", "Subject", kIntl + c.text}});
    settings().config.options = c.options;
    press(kit::kbEnter);
    ASSERT_NE(viewer(), nullptr);
    packet::MsgQuery q;
    q.text = c.find;
    q.where = packet::lookText | packet::lookKludges;
    q.wholeWords = c.wholeWords;
    const packet::MsgFinder finder(q, settings().charsets);
    const auto hit = finder.firstIn(*session().message(0));
    ASSERT_TRUE(hit.has_value());
    viewer()->showFound(0, *session().message(0), *hit);
    run();
    const std::uint8_t selected = entry(14);
    for (int y = 0; y < kTextRows; ++y)
      for (int x = 0; x < 79; ++x) {
        bool want = false;
        for (const auto& m : c.marked) want = want || (m[0] == y && x >= m[1] && x < m[1] + m[2]);
        EXPECT_EQ(attrAt(x, 7 + y) == selected, want) << "row " << y << " column " << x;
      }
    press(kit::kbEsc);
    TearDown();
    SetUp();
  }
}
