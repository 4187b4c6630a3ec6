// The packet window: texts of the message list, the two panes on screen,
// the list keys, the counter, and applying the header pane.
#include <gtest/gtest.h>
#include <cstring>

#include "kit/dialog.h"
#include "kit/input_line.h"
#include "session/header_data.h"
#include "session/msg_list_model.h"
#include "test_util.h"
#include "ui_fixture.h"
#include "windows/color_text.h"
#include "windows/dialog_data.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"

using edtest::LoadInto;
using edtest::MakePacket;

namespace {

// Sets s to exactly n characters: shorter text is padded with spaces on the right, and resize
// would also cut longer text, though every call here passes shorter text.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Each list line is 74 characters: a one-character mark ('*' when deleted, else a space), the From
// name padded to 35, then space, bar, space and the To name padded to 35. So the bar always sits
// at index 37 (1 + 35 + 1), and the width is 1 + 35 + 3 + 35 = 74. Empty names give the same
// layout, all spaces around the bar.
TEST(MsgListModel, ListLineHasNamesAroundTheBarAndMarksDeleted) {
  const std::string name35(35, 'N');
  const struct {
    const char* label;
    std::string from, to;
    bool deleted;
    std::string expected;
  } cases[] = {
      {"plain", "John Smith", "All", false,
       " " + pad("John Smith", 35) + " \xB3 " + pad("All", 35)},
      {"deleted", "A", "B", true, "*" + pad("A", 35) + " \xB3 " + pad("B", 35)},
      {"full names", name35, name35, false, " " + name35 + " \xB3 " + name35},
      {"empty names", "", "", false, std::string(37, ' ') + "\xB3" + std::string(36, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    packet::TPktMsg m;
    m.setFromName(c.from);
    m.setToName(c.to);
    m.setDeleted(c.deleted);
    const std::string line = editor::MsgListLine(m);
    EXPECT_EQ(line.size(), 74u);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(line[37], '\xB3');
  }
}

// The origin is padded to 38 columns and the destination follows it. An address in zone 0 prints
// as blanks but keeps its 38 columns, and a default-constructed destination adds nothing after
// them.
TEST(MsgListModel, AddressLineSkipsZoneZeroAddresses) {
  packet::TPktMsg m;
  m.setOrig(packet::ParseFtnAddr("2:5020/100.5"));
  m.setDest(packet::ParseFtnAddr("1:234/5"));
  EXPECT_EQ(editor::MsgAddressLine(m), pad("2:5020/100.5", 38) + "1:234/5");
  m.setOrig(packet::ParseFtnAddr("0:5020/100"));
  EXPECT_EQ(editor::MsgAddressLine(m), std::string(38, ' ') + "1:234/5");
  m.setDest({});
  EXPECT_EQ(editor::MsgAddressLine(m), std::string(38, ' '));
}

// The counter is a space, the one-based current index, a slash and the count; with no messages the
// index stays 0. LastMsgIndexFor is count minus one, but never below 0, so 0 and 1 messages both
// give 0.
TEST(MsgListModel, CounterAndLastIndex) {
  EXPECT_EQ(editor::MsgCounterText(0, 0), " 0/0");
  EXPECT_EQ(editor::MsgCounterText(0, 3), " 1/3");
  EXPECT_EQ(editor::MsgCounterText(9, 10), " 10/10");
  const struct {
    std::size_t count;
    int last;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}};
  for (const auto& c : cases) EXPECT_EQ(editor::LastMsgIndexFor(c.count), c.last) << c.count;
}

// From column 65 to one past the text; a counter too long for the pane (a million
// messages in 80 columns) moves left to end at the pane's edge instead of being cut.
TEST(MsgListModel, CounterColumnsKeepTheCounterInsideThePane) {
  // The right edge is the left column plus the text length plus one: " 9/10" (5 characters) gives
  // 65 + 5 + 1 = 71. " 1000000/1000000" (16) would end at 82 past an 80-wide pane, so it is moved
  // left to 80 - 17 = 63. With width 100 it fits at 65.
  const struct {
    const char* text;
    int paneWidth, left, right;
  } cases[] = {{" 9/10", 80, 65, 71},
               {" 100000/100000", 80, 65, 80},
               {" 1000000/1000000", 80, 63, 80},
               {" 1/1000000", 80, 65, 76},
               {" 1000000/1000000", 100, 65, 82}};
  for (const auto& c : cases) {
    // The length is given in bytes through strlen, so the columns depend only on the text's size.
    const auto at = editor::MsgCounterColumns(std::strlen(c.text), c.paneWidth);
    EXPECT_EQ(at.left, c.left) << c.text;
    EXPECT_EQ(at.right, c.right) << c.text;
  }
}

// An 80-character subject is read back as 71, the width the field keeps; the shorter area name
// comes back whole.
TEST(MsgListModel, SubjectAndAreaStopAtNulAnd72Characters) {
  packet::TPktMsg m;
  m.setSubject(std::string(80, 's'));
  m.setAreaName("NET_CHAT");
  EXPECT_EQ(editor::MsgSubjectText(m), std::string(71, 's'));  // the field keeps 71
  EXPECT_EQ(editor::MsgAreaText(m), "NET_CHAT");
}

// Record layout: a length byte, then the text. From starts at 0 (length 12, text 1 to 12, NUL at
// 13), To at 33, Password at 66 (8 characters ending at 74, with no NUL before Date's length byte
// at 75), and Date's 19 characters at 76 to 94, for 96 bytes in all.
TEST(HeaderPaneRecord, ControlOrderWithLengthBytes) {
  editor::TPktHeaderData d{"2:5020/100.5", "2:5020/200", "EIGHTCHR", "21/10/2000 00:25:46"};
  const testutil::Bytes b = testutil::recordBytes(editor::ToRecord(d));
  ASSERT_EQ(b.size(), 96u);
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 13), "2:5020/100.5");
  EXPECT_EQ(b[13], 0);  // NUL after the text
  EXPECT_EQ(b[33], 10);
  EXPECT_EQ(b[66], 8);
  EXPECT_EQ(std::string(b.begin() + 67, b.begin() + 75), "EIGHTCHR");
  EXPECT_EQ(b[75], 19);
  EXPECT_EQ(std::string(b.begin() + 76, b.begin() + 95), "21/10/2000 00:25:46");
  // When every field fits, FromRecord after ToRecord gives back the same data. A password longer
  // than 8 is cut to its first 8 characters.
  EXPECT_EQ(editor::FromRecord(editor::ToRecord(d)), d);
  d.password = "MUCH TOO LONG";
  EXPECT_EQ(editor::FromRecord(editor::ToRecord(d)).password, "MUCH TOO");
}

class PacketWindowTest : public edtest::UiTest {
 protected:
  // Loads a generated packet, sets the current index before the window opens so the focus and
  // counter start from it, then runs the UI so the panes draw.
  void open(int messages, int current = 0) {
    LoadInto(session(), MakePacket(messages));
    session().currentMsg = current;
    editor::OpenPacketWindow(session(), settings());
    run();
  }
  editor::TMsgListDialog* pane() const { return msgPane(); }
};

TEST_F(PacketWindowTest, HeaderPaneShowsTheHeaderAtItsPlaces) {
  open(3);
  // The pane's row y is screen row y + 1 (the menu bar is above the desktop).
  EXPECT_NE(row(1).find(" Header information "), std::string::npos);
  // row(y, from, to) reads a half-open column range: the 13-character label fills columns 1 to 13.
  EXPECT_EQ(row(2, 1, 14), " Packet From:");
  EXPECT_EQ(row(2, 15, 30), pad(" 2:5020/100.5", 15));
  EXPECT_EQ(row(2, 33, 51), pad("Packet Type : 2+", 18));
  EXPECT_NE(row(2, 67, 79).find("Change"), std::string::npos);
  EXPECT_EQ(row(3, 1, 14), " Packet To  :");
  EXPECT_EQ(row(3, 15, 30), pad(" 2:5020/200", 15));
  EXPECT_EQ(row(4, 1, 14), " Password   :");
  EXPECT_EQ(row(4, 15, 25), pad(" SECRET", 10));
  EXPECT_EQ(row(4, 25, 37), " Product id:");
  EXPECT_EQ(row(4, 38, 67), pad("Unknown", 29));
  // attr takes the column first and the row second, the reverse of row(); both ends of the
  // product-name field use palette entry 2.
  EXPECT_EQ(attr(38, 4), entry(2));
  EXPECT_EQ(attr(66, 4), entry(2));
  EXPECT_NE(row(4, 67, 77).find("Save"), std::string::npos);
  EXPECT_EQ(row(5, 1, 14), " Date       :");
  EXPECT_EQ(row(5, 15, 37), pad(" 21/10/2000 00:25:46", 22));
  ASSERT_NE(headerPane(), nullptr);
  ASSERT_NE(headerPane()->productName, nullptr);
  EXPECT_EQ(session().headerData.password, "SECRET");
}

// The Messages frame on row 8 carries the labels and the counter in entry 5. List rows start at
// row 9, the address line is on row 18 in entry 129, subject and area are in entry 128, and the
// key hint is on row 21.
TEST_F(PacketWindowTest, MessagesPaneShowsListDetailsCounterAndHint) {
  open(3);
  EXPECT_NE(row(8).find(" Messages "), std::string::npos);
  EXPECT_EQ(row(8, 15, 22), " From: ");
  EXPECT_EQ(row(8, 56, 61), " To: ");
  EXPECT_EQ(row(8, 65, 70), " 1/3 ");
  EXPECT_EQ(attr(65, 8), entry(5));
  EXPECT_EQ(attr(69, 8), entry(5));
  // Columns 2 to 76 are 74 wide, exactly the width MsgListLine gives.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(row(9 + i, 2, 76),
              editor::MsgListLine(*session().packet()->Messages[static_cast<std::size_t>(i)]))
        << i;
  // The address line runs from column 3 to 78: the first message's origin padded to 38, then its
  // destination, all padded to 75.
  EXPECT_EQ(row(18, 3, 78), pad(pad("2:5020/1", 38) + "2:5020/1001", 75));
  EXPECT_EQ(attr(3, 18), entry(129));
  EXPECT_EQ(row(19, 2, 10), "Subject:");
  EXPECT_EQ(attr(2, 19), entry(33));  // the dialog's active frame colour
  EXPECT_EQ(row(19, 11, 78), pad("Subject 1", 67));
  EXPECT_EQ(attr(11, 19), entry(128));
  EXPECT_EQ(row(20, 5, 10), "AREA:");
  EXPECT_EQ(row(20, 11, 78), pad("AREA_1", 67));
  EXPECT_EQ(attr(11, 20), entry(128));
  EXPECT_EQ(row(21, 1, 78), pad(" Enter - View\xB3 F4 - Edit\xB3Ins - New\xB3"
                                "Del - Del/UnDel\xB3 Alt+Ins - Import MSG file",
                                77));
  // Three messages give 2, count minus one as LastMsgIndexFor computes.
  EXPECT_EQ(session().lastMsgIndex(), 2);
}

// Down moves the list focus and currentMsg together, and the counter, subject, area and address
// redraw for index 1.
TEST_F(PacketWindowTest, DetailsFollowTheFocus) {
  open(3);
  key(kit::kbDown);
  EXPECT_EQ(session().currentMsg, 1);
  EXPECT_EQ(row(8, 65, 70), " 2/3 ");
  EXPECT_EQ(row(19, 11, 20), "Subject 2");
  EXPECT_EQ(row(20, 11, 17), "AREA_2");
  EXPECT_EQ(row(18, 3, 11), "2:5020/2");
}

// Del toggles the focused message's deleted mark, sets msgsModified and moves the focus down one.
// On the last entry the focus stays, so a second Del there clears the mark again; the '*' shows in
// the list row's first column.
TEST_F(PacketWindowTest, DelMarksAndMovesDownExceptOnTheLast) {
  open(3);
  key(kit::kbDel);
  EXPECT_TRUE(session().packet()->Messages[0]->deleted());
  EXPECT_TRUE(session().msgsModified);
  EXPECT_EQ(pane()->listBox->focused, 1);
  EXPECT_EQ(row(9, 2, 3), "*");
  EXPECT_EQ(row(8, 65, 70), " 2/3 ");
  key(kit::kbDown);
  key(kit::kbDel);
  EXPECT_TRUE(session().packet()->Messages[2]->deleted());
  EXPECT_EQ(pane()->listBox->focused, 2);  // the last keeps the focus
  key(kit::kbDel);
  EXPECT_FALSE(session().packet()->Messages[2]->deleted());  // a second Del removes the mark
  EXPECT_EQ(row(11, 2, 3), " ");
}

// The counter view grows to fit its text (6 columns for " 9/10 ", 7 for " 10/10 ") but does not
// shrink. The shorter text is padded with a space, still in entry 5, so no old character is left
// on the frame.
TEST_F(PacketWindowTest, CounterWidensAndNeverNarrows) {
  open(10, 8);
  EXPECT_EQ(row(8, 65, 71), " 9/10 ");
  EXPECT_EQ(pane()->counterText->size.x, 6);
  key(kit::kbDown);
  EXPECT_EQ(row(8, 65, 72), " 10/10 ");
  EXPECT_EQ(pane()->counterText->size.x, 7);
  key(kit::kbUp);
  EXPECT_EQ(row(8, 65, 72), " 9/10  ");
  EXPECT_EQ(pane()->counterText->size.x, 7);
  EXPECT_EQ(attr(71, 8), entry(5));
}

// An index of 7 in a 3-message packet becomes 2 on opening; the session, list focus, counter and
// subject all agree on the last message.
TEST_F(PacketWindowTest, CurrentIndexPastTheEndNamesTheLastMessage) {
  open(3, 7);
  EXPECT_EQ(session().currentMsg, 2);
  EXPECT_EQ(pane()->listBox->focused, 2);
  EXPECT_EQ(row(8, 65, 70), " 3/3 ");
  EXPECT_EQ(row(19, 11, 20), "Subject 3");
}

// currentMsg is set to 0 before the focus moves to 2, so the check after each key shows that the
// focused entry, not the earlier value, is what the posted command acts on.
TEST_F(PacketWindowTest, ListKeysPostCommandsForTheFocusedMessage) {
  open(3);
  const struct {
    std::uint16_t key;
    std::uint16_t command;
  } cases[] = {{kit::kbEnter, editor::cmViewMsg},
               {kit::kbF4, editor::cmEditMsg},
               {kit::kbIns, editor::cmNewMsg},
               {kit::kbAltIns, editor::cmImportMsg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared for each case, so each key must post exactly one command.
    program->commands.clear();
    session().currentMsg = 0;
    pane()->listBox->FocusItem(2);
    key(c.key);
    EXPECT_EQ(program->commands, std::vector<std::uint16_t>{c.command});
    EXPECT_EQ(session().currentMsg, 2);
  }
}

// With no messages the counter reads 0/0, the details are blank and no area view exists. Enter, F4
// and Del post nothing and leave msgsModified unset, while Ins and Alt+Ins still post their
// commands in order.
TEST_F(PacketWindowTest, EmptyPacketShowsZeroCounterAndOnlyNewAndImportWork) {
  open(0);
  EXPECT_EQ(row(8, 65, 70), " 0/0 ");
  EXPECT_EQ(row(18, 3, 78), std::string(75, ' '));
  EXPECT_EQ(row(19, 11, 78), std::string(67, ' '));
  EXPECT_EQ(pane()->areaText, nullptr);
  for (std::uint16_t k : {kit::kbEnter, kit::kbF4, kit::kbDel}) key(k);
  EXPECT_TRUE(program->commands.empty());
  EXPECT_FALSE(session().msgsModified);
  key(kit::kbIns);
  key(kit::kbAltIns);
  EXPECT_EQ(program->commands, (std::vector<std::uint16_t>{editor::cmNewMsg, editor::cmImportMsg}));
}

// Opening again reuses both panes (same pointers, no new desktop views) and enables cmSave again
// after it was disabled.
TEST_F(PacketWindowTest, OpeningAgainKeepsOpenPanes) {
  open(3);
  kit::TView* header = headerPane();
  kit::TView* msgs = msgPane();
  const std::size_t views = kit::deskTop->views().size();
  kit::DisableCommand(kit::cmSave);
  editor::OpenPacketWindow(session(), settings());
  EXPECT_EQ(headerPane(), header);
  EXPECT_EQ(msgPane(), msgs);
  EXPECT_EQ(kit::deskTop->views().size(), views);
  EXPECT_TRUE(kit::CommandEnabled(kit::cmSave));
  // A closed pane is built again.
  kit::Destroy(msgs);
  EXPECT_EQ(msgPane(), nullptr);
  editor::OpenPacketWindow(session(), settings());
  EXPECT_NE(msgPane(), nullptr);
  EXPECT_EQ(headerPane(), header);
}

// TColorText takes a palette entry directly and fills its whole width. TPaletteText takes an index
// into the dialog's palette: 2 maps to entry 33 and 13 to entry 44.
TEST_F(PacketWindowTest, ColorTextMapsItsEntryAndPaletteTextMapsThroughTheDialog) {
  auto* d = new kit::TDialog(kit::TRect(0, 0, 30, 6), "T");
  auto* color = new editor::TColorText(kit::TRect(1, 1, 11, 2), "abc", 128);
  auto* frameText = new editor::TPaletteText(kit::TRect(1, 2, 11, 3), 2, "two");
  auto* greyText = new editor::TPaletteText(kit::TRect(1, 3, 11, 4), 13, "thirteen");
  d->Insert(color);
  d->Insert(frameText);
  d->Insert(greyText);
  kit::deskTop->Insert(d);
  run();
  EXPECT_EQ(row(2, 1, 11), pad("abc", 10));  // the whole width, text from column 0
  EXPECT_EQ(attr(1, 2), entry(128));
  EXPECT_EQ(attr(10, 2), entry(128));
  EXPECT_EQ(attr(1, 3), entry(33));  // index 2: the active frame
  EXPECT_EQ(attr(1, 4), entry(44));  // index 13: a disabled button
  const auto& mono = settings().palettes.inUse(editor::PaletteMode::Monochrome);
  // Needed so the switch to monochrome is seen to change the colour; the monochrome table stores
  // entry n at index n - 1, here 128 at 127.
  ASSERT_NE(mono[127], entry(128));
  program->SetPaletteMode(kit::apMonochrome);
  EXPECT_EQ(attr(1, 2), mono[127]);  // both follow the mode
  EXPECT_EQ(attr(1, 3), mono[32]);
  program->SetPaletteMode(kit::apColor);
  EXPECT_EQ(attr(1, 2), entry(128));
}

// The palette in use is the one store of colours: a changed entry (as the
// colour dialog, a palette file or QUAVERN.INI change it) recolours the
// panes that are already open at the next redraw.
TEST_F(PacketWindowTest, APaletteChangeRecoloursTheOpenPanes) {
  // Writing entry n at index n - 1 and redrawing changes the open views, so they look colours up
  // at draw time rather than keeping their own.
  open(3);
  ASSERT_EQ(attr(11, 19), entry(128));  // subject, "Context"
  ASSERT_EQ(attr(3, 18), entry(129));   // address line, "Infolist AddrLine"
  ASSERT_EQ(attr(38, 4), entry(2));     // product name
  auto& inUse = settings().palettes.inUse(editor::PaletteMode::Color);
  inUse[128 - 1] = 0x1E;
  inUse[129 - 1] = 0x2A;
  inUse[2 - 1] = 0x4F;
  program->RedrawAll();
  EXPECT_EQ(attr(11, 19), 0x1E);
  EXPECT_EQ(attr(11, 20), 0x1E);  // area
  EXPECT_EQ(attr(3, 18), 0x2A);
  EXPECT_EQ(attr(38, 4), 0x4F);
  // The counter on the frame keeps following its entry after it changed text.
  inUse[5 - 1] = 0x5C;
  key(kit::kbDown);
  program->RedrawAll();
  EXPECT_EQ(row(8, 65, 70), " 2/3 ");
  EXPECT_EQ(attr(65, 8), 0x5C);
}

// Fills the pane through SetViewData, sends cmClose straight to the pane's HandleEvent, then runs
// so the close and any box it raises are handled.
class ApplyHeaderTest : public PacketWindowTest {
 protected:
  // Puts `edit` into the pane's fields and closes the pane.
  void closeWith(const editor::TPktHeaderData& edit) {
    editor::SetViewData(*headerPane(), editor::ToRecord(edit));
    kit::TEvent e = kit::TEvent::command(kit::cmClose);
    headerPane()->HandleEvent(e);
    run();
  }
};

// Only the date changed. Read as day/month/year hour:minute:second, "01/02/2003 04:05:06" sets Day
// 1, Month 2, Year 2003, Hour 4, Minute 5 and Second 6; every other header field stays as before,
// and headerModified is set.
TEST_F(ApplyHeaderTest, OnlyTheDateChanged) {
  open(1);
  const packet::TPktHeader before = session().packet()->Header;
  editor::TPktHeaderData edit = session().headerData;
  edit.date = "01/02/2003 04:05:06";
  closeWith(edit);
  EXPECT_EQ(headerPane(), nullptr);  // closed
  EXPECT_TRUE(session().headerModified);
  packet::TPktHeader expected = before;
  expected.Year = 2003;
  expected.Month = 2;
  expected.Day = 1;
  expected.Hour = 4;
  expected.Minute = 5;
  expected.Second = 6;
  EXPECT_EQ(session().packet()->Header, expected);
}

// For both starting values, closing with unchanged data neither sets nor clears headerModified,
// and neither does applying the pane again. The message pane is destroyed at the end of each
// round, so the next open builds both panes afresh.
TEST_F(ApplyHeaderTest, NothingChangedKeepsTheMark) {
  for (bool mark : {false, true}) {
    SCOPED_TRACE(mark);
    open(1);
    session().headerModified = mark;
    const packet::TPktHeader before = session().packet()->Header;
    closeWith(session().headerData);
    EXPECT_EQ(session().headerModified, mark);
    EXPECT_EQ(session().packet()->Header, before);
    editor::ApplyHeaderPane(session());  // again, as quitting does: still nothing
    EXPECT_EQ(session().headerModified, mark);
    kit::Destroy(msgPane());
  }
}

// "1:234/5.7" sets OrigNet 234 and OrigPoint 7, while DestNode keeps 200 from the unchanged To
// field "2:5020/200".
TEST_F(ApplyHeaderTest, PasswordAndAddressesReachTheHeader) {
  open(1);
  editor::TPktHeaderData edit = session().headerData;
  edit.password = "AB";
  edit.from = "1:234/5.7";
  closeWith(edit);
  EXPECT_TRUE(session().headerModified);
  EXPECT_EQ(session().packet()->Header.password(), "AB");
  EXPECT_EQ(session().packet()->Header.OrigPoint, 7);
  EXPECT_EQ(session().packet()->Header.OrigNet, 234);
  EXPECT_EQ(session().packet()->Header.DestNode, 200);
}

// Both Save and Save header copy the pane's fields into headerData and the header first, then post
// exactly one cmSaveHeader.
TEST_F(ApplyHeaderTest, SaveAppliesTheFieldsFirst) {
  for (std::uint16_t command : {std::uint16_t{kit::cmSave}, editor::cmSaveHeader}) {
    SCOPED_TRACE(command);
    open(1);
    program->commands.clear();
    editor::TPktHeaderData edit = session().headerData;
    edit.password = "NEWPASS";
    editor::SetViewData(*headerPane(), editor::ToRecord(edit));
    kit::TEvent save = kit::TEvent::command(command);
    headerPane()->HandleEvent(save);
    // If the pane leaves the event uncleared, the test hands it to the program, as the event loop
    // would.
    if (save.what != kit::evNothing) program->HandleEvent(save);  // the button's command goes on
    run();
    EXPECT_EQ(program->commands, std::vector<std::uint16_t>{editor::cmSaveHeader});
    EXPECT_EQ(session().headerData.password, "NEWPASS");  // what Save header writes
    EXPECT_EQ(session().packet()->Header.password(), "NEWPASS");
    EXPECT_TRUE(session().headerModified);
    kit::Destroy(headerPane());
    kit::Destroy(msgPane());
  }
}

// A To of "2:" stops the save: one box is shown (one snapshot is taken inside it), no command is
// posted and headerModified stays unset.
TEST_F(ApplyHeaderTest, SaveWithAnIncompleteFieldSavesNothing) {
  open(1);
  editor::TPktHeaderData edit = session().headerData;
  edit.to = "2:";
  editor::SetViewData(*headerPane(), editor::ToRecord(edit));
  backend.pushSnapshot();
  kit::TEvent save = kit::TEvent::command(kit::cmSave);
  headerPane()->HandleEvent(save);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(program->commands.empty());
  EXPECT_FALSE(session().headerModified);
}

// Down and Up in the header pane move the current field forward and back.
TEST_F(ApplyHeaderTest, HeaderPaneUpDown) {
  open(1);
  // Down moves from the first field to the next one, Up back.
  auto* pane = static_cast<kit::TGroup*>(headerPane());
  kit::TView* first = pane->current;
  kit::TEvent down = kit::TEvent::key(kit::kbDown);
  pane->HandleEvent(down);
  EXPECT_NE(pane->current, first);
  kit::TEvent up = kit::TEvent::key(kit::kbUp);
  pane->HandleEvent(up);
  EXPECT_EQ(pane->current, first);
}

// A From of "2:5020" without a node raises the error box, keeps the pane open and leaves the
// header untouched. Rows 8 to 16 of the snapshot are joined to search the box's text.
TEST_F(ApplyHeaderTest, IncompleteAddressKeepsThePaneOpenAndTheHeaderWhole) {
  open(1);
  const packet::TPktHeader before = session().packet()->Header;
  editor::TPktHeaderData edit = session().headerData;
  edit.from = "2:5020";
  backend.pushSnapshot();  // inside the error box
  closeWith(edit);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  std::string box;
  for (int y = 8; y <= 16; ++y) box += backend.snapshots()[0].text(y);
  EXPECT_NE(box.find("Incorect data in that field"), std::string::npos);
  ASSERT_NE(headerPane(), nullptr);  // still open
  EXPECT_EQ(session().packet()->Header, before);
  EXPECT_FALSE(session().headerModified);
  // Quitting applies the pane as it stands: the incomplete field is skipped.
  editor::ApplyHeaderPane(session());
  EXPECT_EQ(session().packet()->Header, before);
}

// Each wheel step moves three entries: two steps down take the focus from 0 to 6, and one up
// brings it back to 3. A click on the scroll bar's arrow at column 78 moves one entry, to 4, and
// posts nothing.
TEST_F(PacketWindowTest, TheMouseOnTheList) {
  using kit::TEvent;
  open(20);
  // The wheel over the list moves by three entries, the details with it.
  backend.push(TEvent::mouseEvent(kit::evMouseWheel, {10, 10}, 0, kit::meWheelDown));
  backend.push(TEvent::mouseEvent(kit::evMouseWheel, {10, 10}, 0, kit::meWheelDown));
  run();
  EXPECT_EQ(pane()->listBox->focused, 6);
  EXPECT_EQ(session().currentMsg, 6);
  EXPECT_EQ(row(19, 11, 20), "Subject 7");
  backend.push(TEvent::mouseEvent(kit::evMouseWheel, {10, 10}, 0, kit::meWheelUp));
  run();
  EXPECT_EQ(pane()->listBox->focused, 3);
  // One click on the scroll bar's down arrow: one entry.
  ASSERT_EQ(row(17, 78, 79), "\x1F");
  backend.pushClick({78, 17});
  run();
  EXPECT_EQ(pane()->listBox->focused, 4);
  EXPECT_TRUE(program->commands.empty());
  // A double click views the entry under the pointer.
  backend.pushClick({10, 11});  // the third row shown
  backend.push(
      TEvent::mouseEvent(kit::evMouseDown, {10, 11}, kit::mbLeftButton, kit::meDoubleClick));
  backend.push(TEvent::mouseEvent(kit::evMouseUp, {10, 11}, 0));
  run();
  // Checked against topItem because the list may have scrolled; row 11 is the third row shown, as
  // rows start at 9.
  EXPECT_EQ(session().currentMsg, pane()->listBox->topItem + 2);
  EXPECT_EQ(program->commands, std::vector<std::uint16_t>{editor::cmViewMsg});
}

// With one message, row 12 holds no entry, so a double click there posts no command.
TEST_F(PacketWindowTest, ADoubleClickBelowTheEntriesViewsNothing) {
  open(1);
  backend.push(
      kit::TEvent::mouseEvent(kit::evMouseDown, {10, 12}, kit::mbLeftButton, kit::meDoubleClick));
  backend.push(kit::TEvent::mouseEvent(kit::evMouseUp, {10, 12}, 0));
  run();
  EXPECT_TRUE(program->commands.empty());
}

// A single click on row 11 focuses index 2 and moves currentMsg, the counter and the subject with
// it.
TEST_F(PacketWindowTest, AClickOnTheListMovesTheDetailsToo) {
  open(3);
  backend.pushClick({10, 11});  // the third list row
  run();
  EXPECT_EQ(pane()->listBox->focused, 2);
  EXPECT_EQ(session().currentMsg, 2);
  EXPECT_EQ(row(8, 65, 70), " 3/3 ");
  EXPECT_EQ(row(19, 11, 20), "Subject 3");
}

}  // namespace
