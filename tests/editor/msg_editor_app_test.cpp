// The message editor and new messages as a user meets them in QUAVERN: the
// header dialog with its attribute keys, the editor window with its keys,
// colours and close question, the new-message window's saves, and the
// kit's clipboard made at start-up.
#include <algorithm>
#include <fstream>
#include <string>

#include "kit/edit_window.h"
#include "kit/indicator.h"
#include "messages/msg_edit_window.h"
#include "messages/msg_editor.h"
#include "messages/msg_header_dialog.h"
#include "messages/new_msg_window.h"
#include "packet/ftn.h"
#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;

namespace {

// Occurrences of `needle` in `hay`.
int Count(std::string_view hay, std::string_view needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string_view::npos; p = hay.find(needle, p + 1))
    ++n;
  return n;
}

// The attribute of application palette entry n in colour mode, as shipped.
std::uint8_t Entry(int n) {
  return DefaultPalette(PaletteMode::Color)[static_cast<std::size_t>(n - 1)];
}

}  // namespace

class MsgEditorTest : public ShellTest {
 protected:
  // QUAVERN on the netmail sample, its first message's text replaced.
  void startWith(std::string_view body, std::string_view head = {}, std::string_view tail = {}) {
    startOn("netmail.pkt");
    ASSERT_NE(session().packet(), nullptr);
    packet::TPktMsg& m = *session().packet()->Messages.at(0);
    m.setHead(head);
    m.setBody(body);
    m.setTail(tail);
    session().currentMsg = 0;
  }
  // Edit message on the first message, the header dialog left with OK.
  void openEditor() {
    command(cmEditMsg);
    key(kit::kbEnter);
    run();
    ASSERT_NE(window(), nullptr) << screenText();
  }
  static TMsgEditWindow* window() {
    for (kit::TView* v : kit::deskTop->views()) {
      if (auto* w = dynamic_cast<TMsgEditWindow*>(v)) return w;
    }
    return nullptr;
  }
  std::string text() { return window()->editor->Text(); }
  // Screen rows of the editor's text: window row 1 is screen row 8.
  static constexpr int kTextRow = 8;
  // The character-code view on the window's top frame line.
  std::string charCode() const { return backend.text(7).substr(48, 10); }
  // The row of snapshot n between columns x1 and x2.
  std::string snapRow(std::size_t n, int y, int x1, int x2) const {
    return backend.snapshots().at(n).text(y).substr(x1, x2 - x1);
  }
};

TEST_F(MsgEditorTest, HeaderDialogShowsTheMessageAtItsPlaces) {
  startWith("Hello\r");
  packet::TPktMsg& m = *session().packet()->Messages[0];
  m.setAttribute(0x0001);
  command(cmEditMsg);
  snap();
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  const TMsgHeaderData rec = FillMsgHeaderData(m);
  // The dialog is at desktop (0,0)-(80,7): screen rows 1 to 7.
  EXPECT_TRUE(Contains(snapRow(0, 1, 0, 80), " Message #1 "));
  EXPECT_EQ(snapRow(0, 2, 3, 11), "From   :");
  EXPECT_EQ(snapRow(0, 2, 41, 50), "OrigAddr:");
  EXPECT_EQ(snapRow(0, 3, 3, 11), "To     :");
  EXPECT_EQ(snapRow(0, 3, 41, 50), "DestAddr:");
  EXPECT_EQ(snapRow(0, 4, 3, 11), "Subject:");
  EXPECT_EQ(snapRow(0, 5, 3, 11), "AREA   :");
  EXPECT_TRUE(Contains(snapRow(0, 5, 69, 79), "OK"));
  EXPECT_EQ(snapRow(0, 2, 13, 13 + rec.from.size()), rec.from);
  EXPECT_EQ(snapRow(0, 2, 52, 52 + rec.origAddr.size()), rec.origAddr);
  EXPECT_EQ(snapRow(0, 3, 13, 13 + rec.to.size()), rec.to);
  EXPECT_EQ(snapRow(0, 3, 52, 52 + rec.destAddr.size()), rec.destAddr);
  EXPECT_EQ(snapRow(0, 4, 13, 13 + rec.subject.size()), rec.subject);
  EXPECT_EQ(snapRow(0, 6, 2, 2 + packet::AttrText(1).size()), packet::AttrText(1));
  // The key list below: desktop (0,8)-(80,23), its text from screen row 10.
  EXPECT_TRUE(Contains(snapRow(0, 9, 0, 80), " Attributes "));
  const std::string list = AttributeKeyListText();
  EXPECT_EQ(snapRow(0, 10, 1, 76), list.substr(0, 75));
  EXPECT_EQ(snapRow(0, 15, 1, 76), list.substr(5 * 77, 75));
  // Cancel went back to the packet window and changed nothing.
  EXPECT_TRUE(Contains(screenText(), "Header information"));
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(m.attribute(), 0x0001);
  EXPECT_FALSE(session().msgsModified);
}

TEST(AttributeKeyList, SixLinesOfTwoEntries) {
  const std::string t = AttributeKeyListText();
  const std::string lines[] = {
      " Private                     <Alt+P>  \xB3  Crash                      <Alt+C>",
      " Kill                        <Alt+K>  \xB3  Hold                       <Alt+H>",
      " Transit                     <Alt+T>  \xB3  Attach                     <Alt+A>",
      " Freq                        <Alt+F>  \xB3  Orphan                     <Alt+O>",
      " RRc                         <Alt+R>  \xB3  RRq                        <Alt+Q>",
      " URq                         <Alt+U>  \xB3  ARq                        <Alt+W>",
  };
  std::string expected;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.size(), 75u);
    expected += l + "\r\n";
  }
  EXPECT_EQ(t, expected);
}

TEST(AttributeKeys, EachAltKeyFlipsItsBit) {
  const struct {
    std::uint16_t key;
    std::uint16_t bit;
  } cases[] = {
      {kit::kbAltP, 0x0001}, {kit::kbAltC, 0x0002}, {kit::kbAltA, 0x0010}, {kit::kbAltT, 0x0020},
      {kit::kbAltO, 0x0040}, {kit::kbAltK, 0x0080}, {kit::kbAltH, 0x0200}, {kit::kbAltF, 0x0800},
      {kit::kbAltQ, 0x1000}, {kit::kbAltR, 0x2000}, {kit::kbAltW, 0x4000}, {kit::kbAltU, 0x8000},
      {kit::kbAltB, 0},      {kit::kbAltX, 0},      {kit::kbF2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AttrKeyBit(c.key), c.bit) << std::hex << c.key;
}

TEST_F(MsgEditorTest, AttributeKeysAndArrowsInTheHeaderDialog) {
  startWith("Hello\r");
  session().packet()->Messages[0]->setAttribute(0);
  command(cmEditMsg);
  key(kit::kbAltP);
  key(kit::kbAltC);
  snap();
  key(kit::kbAltC);  // off again
  key(kit::kbDown);  // OrigAddr
  key(kit::kbDown);  // To
  backend.pushText("Zed");
  key(kit::kbUp);  // OrigAddr
  key(kit::kbUp);  // From
  backend.pushText("Me");
  key(kit::kbEnter);
  run();
  EXPECT_EQ(snapRow(0, 6, 2, 2 + packet::AttrText(3).size()), packet::AttrText(3));
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(window()->attribute(), 0x0001);
  EXPECT_EQ(window()->header().to, "Zed");
  EXPECT_EQ(window()->header().from, "Me");
  // The header box shows what was entered.
  EXPECT_TRUE(Contains(backend.text(3), "Zed"));
  EXPECT_TRUE(Contains(backend.text(5), packet::AttrText(1)));
}

TEST_F(MsgEditorTest, AnAttributeOnlyChangeMarksTheEditorModified) {
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change);
    startWith("Hello\r");
    session().packet()->Messages[0]->setAttribute(0);
    command(cmEditMsg);
    if (change) key(kit::kbAltP);
    key(kit::kbEnter);
    run();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->editor->Modified(), change);
    EXPECT_EQ(window()->indicator->modified, change);
    // The indicator at window (6,0)-(25,1): screen columns 5 to 23 of row 7.
    EXPECT_EQ(Contains(backend.text(7).substr(5, 19),
                       std::string(1, static_cast<char>(kit::TIndicator::modifiedMark))),
              change);
    program.reset();
    edtest::ResetKitState();
  }
}

TEST_F(MsgEditorTest, EditorWindowShowsTheTextAndTheHeaderBox) {
  startWith("First line\rSecond line\r", "\x01MSGID: 2:5020/1 1234abcd\r", "SEEN-BY: 5020/1\r");
  for (const bool kludges : {false, true}) {
    SCOPED_TRACE(kludges);
    settings().config.options = kludges ? (settings().config.options | cfShowKludges)
                                        : (settings().config.options & ~cfShowKludges);
    openEditor();
    const std::string expected = kludges ? "\x01MSGID: 2:5020/1 1234abcd\rFirst line\rSecond line\r"
                                           "SEEN-BY: 5020/1\r"
                                         : "First line\rSecond line\r";
    EXPECT_EQ(text(), expected);
    EXPECT_FALSE(window()->editor->Modified());
    EXPECT_TRUE(Contains(backend.text(1), "Message #1/3"));
    EXPECT_TRUE(Contains(backend.text(kTextRow + (kludges ? 1 : 0)), "First line"));
    // The packet window is gone and its commands are off.
    EXPECT_FALSE(Contains(screenText(), "Header information"));
    const std::uint16_t off[] = {kit::cmNew,     kit::cmOpen,   kit::cmSave, kit::cmSaveAs,
                                 cmReloadPacket, cmClosePacket, cmPacketInfo};
    for (std::uint16_t c : off) EXPECT_FALSE(kit::CommandEnabled(c)) << c;
    EXPECT_TRUE(scene().reopenPacketWindow);
    command(kit::cmClose);
    run();
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(Contains(screenText(), "Header information")) << screenText();
    EXPECT_TRUE(kit::CommandEnabled(cmPacketInfo));
  }
}

TEST_F(MsgEditorTest, AltKStartsAKludgeLine) {
  const struct {
    int rights;
    const char* expected;
  } cases[] = {
      {0, "\x01Hello world\r"},
      {1,
       "H\x01"
       "ello world\r"},
      {5, "Hello\r\x01 world\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    startWith("Hello world\r");
    openEditor();
    for (int i = 0; i < c.rights; ++i) key(kit::kbRight);
    key(kit::kbAltK);
    run();
    EXPECT_EQ(text(), c.expected);
    EXPECT_TRUE(window()->editor->Modified());
    program.reset();
    edtest::ResetKitState();
  }
}

TEST_F(MsgEditorTest, AltBackspaceUndoesTheLastTyping) {
  startWith("Text\r");
  openEditor();
  backend.pushText("abc");
  run();
  ASSERT_EQ(text(), "abcText\r");
  key(kit::kbAltBack);
  run();
  EXPECT_EQ(text(), "Text\r");
}

TEST_F(MsgEditorTest, EmptyAddressFieldsAreAccepted) {
  // A message without zones shows empty address fields; OK must still work,
  // and an address cleared by the user counts as none.
  startWith("Text\r");
  packet::TPktMsg& m = *session().packet()->Messages[0];
  m.setOrig(packet::TFtnAddr{});
  m.setDest(packet::TFtnAddr{});
  m.setHead("");
  command(cmEditMsg);
  key(kit::kbEnter);
  run();
  ASSERT_NE(window(), nullptr) << screenText();
  EXPECT_EQ(window()->header().origAddr, "");
  EXPECT_EQ(window()->header().destAddr, "");
  EXPECT_FALSE(Contains(screenText(), "Incorect data"));
}

TEST_F(MsgEditorTest, CharacterCodeViewFollowsTheCursor) {
  startWith("A\xE9\tz\r");
  settings().config.options &= ~cfCrByWords;  // the tab stays a tab
  openEditor();
  EXPECT_EQ(charCode(), "[65  0x41]");
  key(kit::kbRight);
  run();
  EXPECT_EQ(charCode(), "[233 0xE9]");
  key(kit::kbRight);
  run();
  EXPECT_EQ(charCode(), "[9   0x09]");
  key(kit::kbCtrlPgDn);
  run();
  EXPECT_EQ(charCode(), "[0   0x00]");
}

TEST_F(MsgEditorTest, RealLineEndsTabsAndEightBitText) {
  const std::string body = "One\r\nTwo\nThree\tX\xE9\r";
  const struct {
    bool wrap;
    const char* rows[3];
  } cases[] = {
      // A CR LF pair ends one line; a lone LF is shown as its glyph; a tab
      // reaches the next multiple of 8.
      {false, {"One", "Two\nThree       X\xE9", ""}},
      // With the word-wrap option the text is laid out for the editor.
      {true, {"One", "Two", "Three        X\xE9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wrap);
    startWith(body);
    if (c.wrap)
      settings().config.options |= cfCrByWords;
    else
      settings().config.options &= ~cfCrByWords;
    openEditor();
    for (int r = 0; r < 3; ++r) {
      std::string row = backend.text(kTextRow + r).substr(0, 79);
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, c.rows[r]) << r;
    }
    // Stored again unchanged, the text keeps its bytes.
    if (!c.wrap) {
      key(kit::kbF2);
      run();
      EXPECT_EQ(session().packet()->Messages[0]->body(), body);
    }
    program.reset();
    edtest::ResetKitState();
  }
}

TEST(CharCodeText, DecimalLeftAlignedThenHex) {
  EXPECT_EQ(CharCodeText(65), "[65  0x41]");
  EXPECT_EQ(CharCodeText(0), "[0   0x00]");
  EXPECT_EQ(CharCodeText(1), "[1   0x01]");
  EXPECT_EQ(CharCodeText(255), "[255 0xFF]");
}

TEST(SelectionAttr, LineForegroundOnSelectionBackground) {
  const struct {
    std::uint8_t line, selection, expected;
  } cases[] = {
      {0x1E, 0x71, 0x7E},  // yellow quote on the grey selection
      {0x17, 0x71, 0x70},  // grey on grey becomes black on grey
      {0x1F, 0x2F, 0x2F},  // white text keeps white on green
      {0x12, 0x2F, 0x20},  // green on green becomes black
  };
  for (const auto& c : cases)
    EXPECT_EQ(SelectionAttr(c.line, c.selection), c.expected)
        << std::hex << int(c.line) << " " << int(c.selection);
}

TEST_F(MsgEditorTest, LinesAreColouredByTheirKind) {
  startWith(" AB> quoted\r-> no quote\r--- tear\r * Origin: here (2:5020/1)\rplain\rSEEN-BY: 1/1\r",
            "\x01MSGID: 2:5020/1 1\r");
  settings().config.options |= cfShowKludges;
  openEditor();
  // Application entries behind the editor's six: normal 13, selected 14,
  // tear line 15, origin 130, kludges 131, quoted 132.
  const struct {
    int row;
    int entry;
  } rows[] = {{0, 131}, {1, 132}, {2, 13}, {3, 15}, {4, 130}, {5, 13}, {6, 131}, {7, 13}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(backend.attr(2, kTextRow + r.row), Entry(r.entry));
    EXPECT_EQ(backend.attr(70, kTextRow + r.row), Entry(r.entry));
  }
  // Selected quoted text keeps the quote's foreground on the selection's
  // background; the rest of the line stays in the quote's colour.
  const std::size_t quote = text().find(" AB>");
  window()->editor->SetSelect(quote, quote + 4, false);
  window()->editor->DrawView();
  run();
  EXPECT_EQ(backend.attr(1, kTextRow + 1), SelectionAttr(Entry(132), Entry(14)));
  EXPECT_EQ(backend.attr(6, kTextRow + 1), Entry(132));
  // Selected normal text is drawn as the kit draws a selection.
  const std::size_t plain = text().find("plain");
  window()->editor->SetSelect(plain, plain + 5, false);
  window()->editor->DrawView();
  run();
  EXPECT_EQ(backend.attr(0, kTextRow + 5), SelectionAttr(Entry(13), Entry(14)));
}

TEST_F(MsgEditorTest, F2StoresTheMessageInPlace) {
  startWith("Old text\r");
  openEditor();
  backend.pushText("New ");
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_EQ(session().packet()->Messages[0]->body(), "New Old text\r");
  EXPECT_TRUE(session().msgsModified);
  EXPECT_FALSE(window()->editor->Modified());
  EXPECT_FALSE(window()->indicator->modified);
  key(kit::kbF2);  // the same text again: still three messages
  run();
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_EQ(session().packet()->Messages[0]->body(), "New Old text\r");
}

TEST_F(MsgEditorTest, TheCloseQuestionsThreeAnswers) {
  const struct {
    const char* answer;  // typed into the box; empty: Esc
    bool closed;
    const char* body;
  } cases[] = {
      {"y", true, "xOld\r"},
      {"n", true, "Old\r"},
      {"", false, "Old\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    startWith("Old\r");
    openEditor();
    backend.pushText("x");
    run();
    command(kit::cmClose);
    snap();
    if (*c.answer)
      backend.pushText(c.answer);
    else
      key(kit::kbEsc);
    run();
    EXPECT_TRUE(Contains(snapText(backend.snapshots().size() - 1), "Do you want save changes?"));
    EXPECT_EQ(window() == nullptr, c.closed);
    EXPECT_EQ(Contains(screenText(), "Header information"), c.closed);
    EXPECT_EQ(session().packet()->Messages[0]->body(), c.body);
    EXPECT_TRUE(scene().closeCascade);
    if (!c.closed) {
      EXPECT_EQ(text(), "xOld\r");
      EXPECT_TRUE(Contains(backend.text(1), "Message #1/3"));  // the header box stays too
    }
    program.reset();
    edtest::ResetKitState();
  }
}

TEST_F(MsgEditorTest, ARefusedStoreKeepsTheTextAndSaysSo) {
  startWith("Old\r");
  openEditor();
  backend.pushText("x");
  run();
  session().packet()->Messages.clear();  // nothing left to store over
  key(kit::kbF2);
  snap();
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Not enough memory"));
  EXPECT_TRUE(window()->editor->Modified());
  EXPECT_FALSE(session().msgsModified);
  // Closing still asks, and Yes with a refused store keeps the window.
  command(kit::cmClose);
  backend.pushText("y");
  key(kit::kbEnter);
  run();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(text(), "xOld\r");
}

TEST_F(MsgEditorTest, NewMessageWithKludgesShownKeepsItsControlLinesThroughLaterSaves) {
  startOn("netmail.pkt");
  settings().config.options |= cfShowKludges;
  settings().config.name = "Sysop Name";
  settings().config.address = packet::ParseFtnAddr("2:5020/1.5");
  settings().config.tear = "tear";
  settings().config.origin = "Home";
  command(cmNewMsg);
  snap();
  backend.pushText("All");  // the cursor starts in To
  key(kit::kbDown);
  backend.pushText("2:5030/7");
  key(kit::kbDown);
  backend.pushText("Hi");
  key(kit::kbDown);
  backend.pushText("TEST.AREA");
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), " Message #4 "));
  EXPECT_EQ(snapRow(0, 2, 13, 23), "Sysop Name");
  EXPECT_EQ(snapRow(0, 2, 52, 62), "2:5020/1.5");
  ASSERT_NE(window(), nullptr);
  EXPECT_NE(dynamic_cast<TNewMsgWindow*>(window()), nullptr);
  EXPECT_TRUE(Contains(backend.text(1), "New Message"));
  EXPECT_EQ(text(), "\r--- tear\r * Origin: Home (2:5020/1.5)\r");

  backend.pushText("Hello");
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  EXPECT_TRUE(dynamic_cast<TNewMsgWindow*>(window())->appended());
  EXPECT_EQ(session().currentMsg, 3);
  // The text now holds the generated lines; the cursor is still after "Hello".
  EXPECT_TRUE(Contains(text(), "\x01MSGID: 2:5020/1.5 "));
  const std::size_t cur = window()->editor->model().cursor();
  EXPECT_EQ(text().substr(cur - 5, 5), "Hello");
  EXPECT_FALSE(window()->editor->Modified());

  backend.pushText(" again");
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  const packet::TPktMsg& m = *session().packet()->Messages[3];
  const std::string all =
      std::string(m.head()) + "|" + std::string(m.body()) + "|" + std::string(m.tail());
  EXPECT_TRUE(Contains(std::string(m.body()), "Hello again")) << all;
  EXPECT_EQ(Count(all, "\x01MSGID: "), 1) << all;
  EXPECT_EQ(Count(all, "\x01PID: "), 1) << all;
  // An echomail (TEST.AREA): INTL and FMPT route netmail, and none is added.
  EXPECT_EQ(Count(all, "\x01INTL "), 0) << all;
  EXPECT_EQ(Count(all,
                  "\x01"
                  "FMPT "),
            0)
      << all;
  EXPECT_EQ(Count(all, "SEEN-BY: "), 1) << all;
  EXPECT_EQ(Count(all, "\x01PATH: "), 1) << all;
  EXPECT_EQ(m.areaName(), "TEST.AREA");
  EXPECT_EQ(m.subject(), "Hi");
}

TEST_F(MsgEditorTest, NewMessageCancelAddsNothing) {
  startOn("netmail.pkt");
  command(cmNewMsg);
  key(kit::kbEsc);
  run();
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_EQ(window(), nullptr);
  EXPECT_TRUE(Contains(screenText(), "Header information"));
  EXPECT_TRUE(kit::CommandEnabled(kit::cmNew));
}

TEST_F(MsgEditorTest, NewMessageClosedUnsavedAsksAndNoAddsNothing) {
  startOn("netmail.pkt");
  settings().config.address = packet::ParseFtnAddr("2:5020/1.5");
  command(cmNewMsg);
  key(kit::kbEnter);
  run();
  ASSERT_NE(window(), nullptr);
  backend.pushText("text");
  run();
  command(kit::cmClose);
  backend.pushText("n");
  run();
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_FALSE(session().msgsModified);
}

TEST_F(MsgEditorTest, NewMessageTemplatePlacesTheCursor) {
  {
    std::ofstream tpl(dir / "QUAVERN.TPL", std::ios::binary);
    tpl << "Hello @TNAME!\r\n@POSITION\r\n; a comment\r\nBye\r\n";
  }
  startOn("netmail.pkt");
  settings().config.address = packet::ParseFtnAddr("2:5020/1.5");
  settings().config.tear = "t";
  settings().config.origin = "";
  command(cmNewMsg);
  backend.pushText("Bob");
  key(kit::kbEnter);
  run();
  ASSERT_NE(window(), nullptr);
  // Message text lines end in CR, whatever the template file's line ends.
  EXPECT_EQ(text(), "Hello Bob!\r\rBye\r\r--- t");
  EXPECT_EQ(window()->editor->model().cursor(), std::string("Hello Bob!\r").size());
}

// A reply to the netmail sample's first message, Alt+R in the list: the header dialog
// comes filled from the original, the text holds its body quoted and the cursor stands
// below the quote; the first save puts the REPLY line after the new MSGID.
TEST_F(MsgEditorTest, ReplyToANetmailQuotesItAndAnswersItsMsgid) {
  startOn("netmail.pkt");
  settings().config.name = "Ivan Petrov";
  settings().config.address = packet::ParseFtnAddr("2:5020/200");
  settings().config.tear = "t";
  settings().config.origin = "";
  key(kit::kbAltR);
  snap();
  key(kit::kbEnter);
  run();
  const std::string dialog = snapText(0);
  EXPECT_TRUE(Contains(dialog, " Message #4 ")) << dialog;
  EXPECT_TRUE(Contains(dialog, "Vasily Pupkin")) << dialog;
  EXPECT_TRUE(Contains(dialog, "2:5020/100.5")) << dialog;
  EXPECT_TRUE(Contains(dialog, "Re: modem settings")) << dialog;
  EXPECT_FALSE(Contains(dialog, "Re: Re:")) << dialog;
  ASSERT_NE(window(), nullptr) << screenText();
  const std::string quote =
      " VP> Hello, Ivan!\r\r"
      " IP>> What init string do you use for the ZyXEL?\r\r"
      " VP> ATZ and then AT&F&C1&D2, nothing more. Works on both lines.\r\r"
      " VP> Best regards, Vasily.\r";
  EXPECT_EQ(text(), quote + "\r--- t");
  EXPECT_EQ(window()->editor->model().cursor(), quote.size());

  backend.pushText("Thanks!");
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  const packet::TPktMsg& m = *session().packet()->Messages[3];
  EXPECT_EQ(m.toName(), "Vasily Pupkin");
  EXPECT_EQ(m.subject(), "Re: modem settings");
  EXPECT_EQ(packet::FormatFtnAddr(m.dest(), 32), "2:5020/100.5");
  const std::string head(m.head());
  const std::size_t msgid = head.find("\x01MSGID: 2:5020/200 ");
  ASSERT_EQ(msgid, 0u) << head;
  const std::string reply = "\x01REPLY: 2:5020/100.5 1a2b3c4d\r";
  EXPECT_EQ(head.substr(head.find('\r') + 1, reply.size()), reply) << head;
  EXPECT_TRUE(Contains(head, "\x01TOPT 5\r")) << head;
  EXPECT_EQ(std::string(m.body()), quote + "Thanks!\r--- t");
}

// A reply to an echomail, through the command: the same area, no destination and so no
// INTL, FMPT or TOPT; SEEN-BY and PATH as for any new echomail.
TEST_F(MsgEditorTest, ReplyToAnEchomailStaysInItsArea) {
  startOn("echomail.pkt");
  settings().config.name = "Ivan Petrov";
  settings().config.address = packet::ParseFtnAddr("2:5020/200");
  settings().config.tear = "t";
  settings().config.origin = "Home";
  session().currentMsg = 0;
  command(cmReplyMsg);
  key(kit::kbEnter);
  run();
  ASSERT_NE(window(), nullptr) << screenText();
  EXPECT_TRUE(Contains(screenText(), "NET.CHAT")) << screenText();
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  const packet::TPktMsg& m = *session().packet()->Messages[3];
  EXPECT_EQ(m.areaName(), "NET.CHAT");
  EXPECT_EQ(m.toName(), "Vasily Pupkin");
  EXPECT_EQ(m.subject(), "Re: Winter meeting");
  const std::string head(m.head());
  EXPECT_TRUE(Contains(head, "\x01REPLY: 2:5020/100 4d5e6f70\r")) << head;
  EXPECT_FALSE(Contains(head, "INTL")) << head;
  EXPECT_FALSE(Contains(head, "FMPT")) << head;
  EXPECT_FALSE(Contains(head, "TOPT")) << head;
  EXPECT_TRUE(Contains(std::string(m.body()),
                       " VP> Who is coming to the winter meeting on Saturday?\r"
                       " VP> Same place as last year, from 18:00.\r"));
  EXPECT_EQ(std::string(m.tail()), "SEEN-BY: 5020/200\r\x01PATH: 5020/200\r");
}

// Without an address of ours a new message would name none in its MSGID,
// SEEN-BY, PATH and origin line: a box says why, the Configuration dialog
// takes the address, and the message goes on with it. Cancel there writes
// nothing.
TEST_F(MsgEditorTest, NewMessageWithoutOurAddressAsksForIt) {
  startOn("netmail.pkt");
  settings().config.tear = "t";
  settings().config.origin = "Home";
  ASSERT_EQ(settings().config.address.Zone, 0);
  command(cmNewMsg);
  backend.pushText("All");
  key(kit::kbEnter);  // the header dialog: OK
  snap();
  key(kit::kbEnter);  // the box: OK
  snap();
  key(kit::kbTab);  // from the name to the address
  backend.pushText("2:5020/1.5");
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Your address is not set")) << snapText(0);
  EXPECT_TRUE(Contains(snapText(1), "Your Address:")) << snapText(1);
  ASSERT_NE(window(), nullptr) << screenText();
  EXPECT_EQ(settings().config.address, packet::ParseFtnAddr("2:5020/1.5"));
  EXPECT_EQ(text(), "\r--- t\r * Origin: Home (2:5020/1.5)\r");
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  const packet::TPktMsg& m = *session().packet()->Messages[3];
  EXPECT_EQ(m.head().substr(0, 19), "\x01MSGID: 2:5020/1.5 ") << m.head();
}

TEST_F(MsgEditorTest, ReplyWithoutOurAddressAndTheDialogCancelledWritesNothing) {
  startOn("echomail.pkt");
  session().currentMsg = 0;
  command(cmReplyMsg);
  key(kit::kbEnter);  // the header dialog: OK
  key(kit::kbEnter);  // the box: OK
  snap();
  key(kit::kbEsc);  // the Configuration dialog: Cancel
  run();
  EXPECT_TRUE(Contains(snapText(0), "Your Address:")) << snapText(0);
  EXPECT_EQ(window(), nullptr);
  EXPECT_TRUE(Contains(screenText(), "Header information"));
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  EXPECT_FALSE(session().msgsModified);
}

// The name fields take no more than a message stores (35 characters): the 36th key is
// refused in the dialog, not dropped silently when the message is stored.
TEST_F(MsgEditorTest, NameFieldsTakeWhatAMessageStores) {
  startOn("netmail.pkt");
  settings().config.address = packet::ParseFtnAddr("2:5020/1.5");
  command(cmNewMsg);
  backend.pushText(std::string(35, 'x') + "Y");  // To
  key(kit::kbShiftTab);
  key(kit::kbShiftTab);  // From
  backend.pushText(std::string(34, 'f') + "ZW");
  snap();
  key(kit::kbEnter);
  run();
  EXPECT_FALSE(Contains(snapText(0), "xY")) << snapText(0);
  EXPECT_TRUE(Contains(snapText(0), "fZ")) << snapText(0);
  EXPECT_FALSE(Contains(snapText(0), "ZW")) << snapText(0);
  ASSERT_NE(window(), nullptr);
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  const packet::TPktMsg& m = *session().packet()->Messages[3];
  EXPECT_EQ(m.toName(), std::string(35, 'x'));
  EXPECT_EQ(m.fromName(), std::string(34, 'f') + "Z");
}

TEST(CursorAfterReload, KeepsTheBodyPlace) {
  const struct {
    const char* saved;
    std::size_t cursor, head, newLength;
    bool seenBy;
    std::size_t expected;
  } cases[] = {
      // "Hello" typed before the signature; the reloaded text has a head of 20.
      {"Hello\r--- t", 5, 20, 60, false, 25},
      // Control lines of the saved text went into the head or the tail.
      {"\x01X\rHello", 8, 20, 60, false, 25},
      {"\x01X\rHello", 1, 20, 60, false, 20},
      {"One\r\x01X\rTwo\r", 9, 0, 8, false, 6},
      {"One\r\x01X\rTwo\r", 2, 0, 8, false, 2},
      {"One\r\x01X\rTwo\r", 5, 0, 8, false, 4},  // on the moved line: the next one
      {"One\rSEEN-BY: 1/1\rTwo", 20, 0, 7, true, 7},
      {"One\rSEEN-BY: 1/1\rTwo", 18, 0, 20, false, 18},
      // Never past the end.
      {"Hello", 5, 20, 22, false, 22},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CursorAfterReload(c.saved, c.cursor, c.head, c.newLength, c.seenBy), c.expected)
        << c.saved << " " << c.cursor;
}

TEST_F(MsgEditorTest, StartUpMakesTheClipboardEditor) {
  startWith("Copy me\r");
  kit::TEditWindow* w = program->clipboardWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(kit::TEditor::clipboard, w->editor);
  EXPECT_EQ(w->owner, nullptr);  // never inserted
  EXPECT_EQ(w->getBounds(), kit::deskTop->getExtent());
  // Copy in the message editor fills it.
  openEditor();
  // Ctrl+Ins (New Packet in the menu, off while the editor is open) copies,
  // Shift+Ins pastes.
  window()->editor->SetSelect(0, 4, false);
  key(kit::kbCtrlIns);
  run();
  EXPECT_EQ(program->clipboardWindow()->editor->Text(), "Copy");
  key(kit::kbCtrlPgDn);
  key(kit::kbShiftIns);
  run();
  EXPECT_EQ(text(), "Copy me\rCopy");
  EXPECT_EQ(session().packet()->Messages.size(), 3u);
  program->Done();
  EXPECT_EQ(kit::TEditor::clipboard, nullptr);
}

TEST_F(MsgEditorTest, AKludgeLineTypedInTheTextIsStoredOnceHoweverOftenF2IsPressed) {
  startWith("One\rTwo\r");
  settings().config.options &= ~cfShowKludges;
  openEditor();
  key(kit::kbDown);
  key(kit::kbAltK);
  backend.pushText("FLAGS DIR");
  key(kit::kbEnter);
  key(kit::kbF2);
  run();
  // The line went into the hidden tail, and out of the text; the cursor is
  // where it was, at the start of "Two".
  EXPECT_EQ(text(), "One\rTwo\r");
  EXPECT_EQ(window()->editor->model().cursor(), 4u);
  EXPECT_FALSE(window()->editor->Modified());
  key(kit::kbF2);
  key(kit::kbF2);
  run();
  const packet::TPktMsg& m = *session().packet()->Messages[0];
  const std::string all =
      std::string(m.head()) + "|" + std::string(m.body()) + "|" + std::string(m.tail());
  EXPECT_EQ(Count(all,
                  "\x01"
                  "FLAGS DIR"),
            1)
      << all;
  EXPECT_EQ(m.body(), "One\rTwo\r") << all;
}

TEST_F(MsgEditorTest, ANewMessagesKludgeLineIsStoredOnceWithKludgesHidden) {
  startOn("netmail.pkt");
  settings().config.options &= ~cfShowKludges;
  settings().config.address = packet::ParseFtnAddr("2:5020/1");
  command(cmNewMsg);
  backend.pushText("All");
  key(kit::kbEnter);
  run();
  ASSERT_NE(window(), nullptr);
  backend.pushText("Text");
  key(kit::kbAltK);  // column 4: a new line
  backend.pushText("FLAGS DIR");
  key(kit::kbEnter);
  key(kit::kbF2);
  run();
  EXPECT_FALSE(Contains(text(), "\x01"));
  EXPECT_TRUE(Contains(text(), "Text\r"));
  key(kit::kbF2);
  key(kit::kbF2);
  run();
  ASSERT_EQ(session().packet()->Messages.size(), 4u);
  const packet::TPktMsg& m = *session().packet()->Messages[3];
  const std::string all =
      std::string(m.head()) + "|" + std::string(m.body()) + "|" + std::string(m.tail());
  EXPECT_EQ(Count(all,
                  "\x01"
                  "FLAGS DIR"),
            1)
      << all;
  EXPECT_EQ(Count(all, "\x01MSGID: "), 1) << all;
  EXPECT_EQ(Count(all, "\x01PID: "), 1) << all;
}

TEST_F(MsgEditorTest, SavesGoByTheKludgesAsTheWindowWasOpened) {
  // The option changed while the editor is open (F9): the text still holds
  // what it was loaded with, and is stored as such.
  const std::string head = "\x01MSGID: 2:5020/100.5 1a2b3c4d\r";
  for (const bool shownAtOpen : {false, true}) {
    SCOPED_TRACE(shownAtOpen);
    startWith("Text\r", head, "SEEN-BY: 5020/1\r");
    packet::TPktMsg& m0 = *session().packet()->Messages[0];
    m0.setOrig(packet::ParseFtnAddr("2:5020/100.5"));
    if (shownAtOpen)
      settings().config.options |= cfShowKludges;
    else
      settings().config.options &= ~cfShowKludges;
    openEditor();
    settings().config.options ^= cfShowKludges;
    key(kit::kbF2);
    run();
    const packet::TPktMsg& m = *session().packet()->Messages[0];
    const std::string all =
        std::string(m.head()) + "|" + std::string(m.body()) + "|" + std::string(m.tail());
    EXPECT_EQ(Count(all, "\x01MSGID: 2:5020/100.5 1a2b3c4d"), 1) << all;
    EXPECT_EQ(Count(all, "SEEN-BY: 5020/1"), 1) << all;
    EXPECT_EQ((settings().config.options & cfShowKludges) != 0, !shownAtOpen);
    program.reset();
    edtest::ResetKitState();
  }
}

// A store the packet refuses changes nothing: not the options (the editor
// stores by the kludges it was opened with and never turns the option
// over to do so, where a failure could leave it turned over and saved into
// QUAVERN.INI), not the packet, not its modified mark.
TEST_F(MsgEditorTest, AStoreThatFailsLeavesTheOptionsAndThePacketAsTheyWere) {
  startOn("netmail.pkt");
  settings().config.options &= ~cfShowKludges;
  session().currentMsg = 2;
  openEditor();
  const std::uint32_t options = settings().config.options | cfShowKludges;
  settings().config.options = options;      // changed while the editor is open (F9)
  session().packet()->Messages.pop_back();  // the message stored to is gone
  const packet::TPktMsg first = *session().packet()->Messages[0];
  const packet::TPktMsg second = *session().packet()->Messages[1];
  backend.pushText("x");
  key(kit::kbF2);
  snap();
  key(kit::kbEnter);
  run();
  EXPECT_TRUE(Contains(snapText(0), "Not enough memory"));
  EXPECT_EQ(settings().config.options, options);
  ASSERT_EQ(session().packet()->Messages.size(), 2u);
  EXPECT_EQ(*session().packet()->Messages[0], first);
  EXPECT_EQ(*session().packet()->Messages[1], second);
  EXPECT_FALSE(session().msgsModified);
}
