/*
 * Tests how a loaded message becomes editor text (EditorTextOf, with kludges shown or hidden and
 * word wrap on or off) and how edited text plus a header record become a message again through
 * BuildStoredMsg, StoreEditedMsg and BuildAppendedMsg. The checks cover the head, body and tail
 * split and the exact bytes WriteMessage produces. Parameterized tables cover the split rules,
 * round trips check that an unchanged message keeps every byte, and a seeded random run checks
 * that no printing character is lost. PacketSession tests check store and append indexes, flags
 * and refusals, with the clock and random source pinned in SetUp and reset in TearDown.
 */
#include "session/msg_store.h"
#include "session/packet_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "packet/ftn.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"

namespace {

using namespace std::string_literals;
using editor::BuildAppendedMsg;
using editor::BuildStoredMsg;
using editor::EditorTextOf;
using editor::TMsgHeaderData;
using packet::TPktMsg;

// A control line: the byte 1 and the text (kept apart so "\x01F..." is never
// read as one hexadecimal escape).
std::string K(std::string_view text) {
  return "\x01"s + std::string(text);
}

// The PID line that BuildAppendedMsg puts after the generated address lines of every new head, as
// the append cases expect.
const std::string kPid = K("PID: QUAVERN Utility, Ver 01h/Win32/fifteenth test edition\r");

// A message as the packet holds it after loading: fields, then the text
// split into area, head, body and tail.
std::unique_ptr<TPktMsg> MakeMsg(std::string_view text,
                                 std::string_view date = "01 Jan 26  10:00:00") {
  // Net and node numbers but no zone: unless the text has INTL, orig is 0:5/7 and dest 0:5/9, with
  // a point only from an FMPT line. EXPECT_NE is used rather than ASSERT, since a fatal assertion
  // cannot be used in a function that returns a value.
  packet::MsgFields f;
  f.origNet = 5;
  f.origNode = 7;
  f.destNet = 5;
  f.destNode = 9;
  f.date = std::string(date);
  f.fromName = "Old From";
  f.toName = "Old To";
  f.subject = "Old subject";
  auto msg = packet::BuildMsg(f, text);
  EXPECT_NE(msg, nullptr);
  return msg;
}

// A header record with fixed names and subject. When storing, an empty address leaves the
// message's own, and a non-empty area makes the message an echomail.
TMsgHeaderData Rec(std::string orig, std::string dest, std::string area = "") {
  TMsgHeaderData r;
  r.from = "Ann Author";
  r.origAddr = std::move(orig);
  r.to = "Bob Reader";
  r.destAddr = std::move(dest);
  r.subject = "Subject line";
  r.area = std::move(area);
  return r;
}

// The message as written into a packet: type word, fixed header, names,
// AREA line, head, body, tail, NUL.
std::string Written(const TPktMsg& msg) {
  // Returns the message's full packet bytes, so tests can compare byte for byte.
  packet::MemoryStream s;
  EXPECT_TRUE(packet::WriteMessage(msg, s));
  return std::string(s.data().begin(), s.data().end());
}

// Counts matches, each search starting one byte past the last, so overlaps count.
std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// ---- the text put into the editor ---------------------------------------------------

struct EditorTextCase {
  const char* what;
  std::string body;
  bool showKludges;
  bool crByWords;
  std::string expected;
};

// Lets gtest name a failing case by its description instead of a byte dump.
void PrintTo(const EditorTextCase& c, std::ostream* os) {
  *os << c.what;
}

class EditorText : public ::testing::TestWithParam<EditorTextCase> {};

// The expected text is the case's body alone, with the fixed head and tail around it only when
// kludges are shown; word wrap only ever changes the body.
TEST_P(EditorText, IsHeadBodyTailAsAsked) {
  const EditorTextCase& c = GetParam();
  TPktMsg msg;
  msg.setHead(K("MSGID: 2:5/7 1234abcd\r"));
  msg.setBody(c.body);
  msg.setTail("SEEN-BY: 5/7\r" + K("PATH: 5/7\r"));
  const std::string head = c.showKludges ? K("MSGID: 2:5/7 1234abcd\r") : "";
  const std::string tail = c.showKludges ? "SEEN-BY: 5/7\r" + K("PATH: 5/7\r") : "";
  EXPECT_EQ(EditorTextOf(msg, c.showKludges, c.crByWords), head + c.expected + tail);
}

// 60 'a', a blank, 30 'b', a blank and 8 'c' make 100 characters. The last blank before column 80
// is the one at index 60, so the first line is the 60 'a' and the remaining 39 characters fit on
// the second.
const std::string k100 = std::string(60, 'a') + " " + std::string(30, 'b') + " " + "cccccccc";
// Lines of exactly 80 and 79 characters sit at the edge of the wrap width.
const std::string k80 = std::string(80, 'x');
const std::string k79 = std::string(79, 'y');

// Without wrapping, the body is given byte for byte. With wrapping, each line end (CR LF, lone LF,
// LF CR) becomes one CR and a tab becomes eight blanks. A NUL is dropped, a last line without CR
// gets one, a word over 80 characters is cut at 80, and 8-bit bytes stay.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorText,
    ::testing::Values(
        EditorTextCase{"hidden kludges: the body alone", "Hello\rWorld\r", false, false,
                       "Hello\rWorld\r"},
        EditorTextCase{"shown kludges: head, body, tail unchanged", "Hello\r", true, false,
                       "Hello\r"},
        EditorTextCase{"without word wrap every byte stays", "a\tb\r\nlong\nNo end", false, false,
                       "a\tb\r\nlong\nNo end"},
        EditorTextCase{"empty body", "", true, true, ""},
        EditorTextCase{"a 100-character line ends at its last blank before column 80", k100 + "\r",
                       false, true,
                       std::string(60, 'a') + "\r" + std::string(30, 'b') + " cccccccc\r"},
        EditorTextCase{"a 79-character line with its CR stays", k79 + "\r", false, true,
                       k79 + "\r"},
        EditorTextCase{"an 80-character line with its CR gets no empty line after it",
                       k80 + "\rnext\r", false, true, k80 + "\rnext\r"},
        EditorTextCase{"a 100-character word is cut at 80", std::string(100, 'z') + "\r", false,
                       true, std::string(80, 'z') + "\r" + std::string(20, 'z') + "\r"},
        EditorTextCase{"a tab becomes eight blanks", "a\tb\r", false, true, "a        b\r"},
        EditorTextCase{"CR LF line ends become CR", "one\r\ntwo\r\n", false, true, "one\rtwo\r"},
        EditorTextCase{"a lone LF ends its line", "one\ntwo\r", false, true, "one\rtwo\r"},
        EditorTextCase{"LF CR is one line end", "one\n\rtwo\r", false, true, "one\rtwo\r"},
        EditorTextCase{"a NUL in the body goes, the text after it stays", "ab\0cd\r"s, false, true,
                       "abcd\r"},
        EditorTextCase{"the last line gets its CR and keeps its last byte", "Hello\rX", false, true,
                       "Hello\rX\r"},
        EditorTextCase{"8-bit characters stay", "\x8f\xe0\xa8\xa2\xa5\xe2\r", true, true,
                       "\x8f\xe0\xa8\xa2\xa5\xe2\r"}));

// Word wrap touches only the body: a 120-digit TZUTC line in the head and a long SEEN-BY in the
// tail come back whole.
TEST(EditorText, WordWrapLeavesHeadAndTailAsTheyAre) {
  TPktMsg msg;
  const std::string longKludge = K("TZUTC: ") + std::string(120, '1') + "\r";
  msg.setHead(longKludge);
  msg.setBody("Hi\r");
  msg.setTail("SEEN-BY: " + std::string(100, '5') + "\r");
  EXPECT_EQ(EditorTextOf(msg, true, true),
            longKludge + "Hi\r" + "SEEN-BY: " + std::string(100, '5') + "\r");
}

// ---- Store message ------------------------------------------------------------------

struct StoreCase {
  // oldText is split by BuildMsg into the old head, body and tail, and edited is what the editor
  // gives back. showKludges says whether that text included head and tail. head, body and tail are
  // what the store must make.
  const char* what;
  std::string oldText;  // split as a built message's
  TMsgHeaderData rec;
  std::string edited;
  bool showKludges;
  std::string head, body, tail;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << c.what;
}

class StoreRules : public ::testing::TestWithParam<StoreCase> {};

// Each case is stored with attribute 0 and its own record.
TEST_P(StoreRules, BuildHeadBodyAndTail) {
  const StoreCase& c = GetParam();
  auto old = MakeMsg(c.oldText);
  auto msg = BuildStoredMsg(*old, c.rec, 0, c.edited, c.showKludges);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->head(), c.head);
  EXPECT_EQ(msg->body(), c.body);
  EXPECT_EQ(msg->tail(), c.tail);
}

// MSGID is re-addressed to the record's origin and REPLY to its destination, each keeping its
// serial and line end, unless the address is empty or the MSGID holds no FTN address. Old INTL,
// FMPT and TOPT lines are dropped and rebuilt from the record: INTL names dest then orig without
// points, and FMPT and TOPT carry the points. They are left out entirely when a zone is 0. A
// control line typed within the body moves to the tail; with kludges hidden, the old head and tail
// stay and a typed control line follows the old tail. NULs are dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreRules,
    ::testing::Values(
        StoreCase{"hidden: MSGID 2:5/7 re-addressed to 2:5/8, serial kept",
                  K("MSGID: 2:5/7 1234abcd\r") + "Hello\r", Rec("2:5/8", ""), "Hello\r", false,
                  K("MSGID: 2:5/8 1234abcd\r"), "Hello\r", ""},
        StoreCase{"shown: MSGID in the text re-addressed", K("MSGID: 2:5/7 1234abcd\r") + "Hello\r",
                  Rec("2:5/8", ""), K("MSGID: 2:5/7 1234abcd\r") + "Hello\r", true,
                  K("MSGID: 2:5/8 1234abcd\r"), "Hello\r", ""},
        StoreCase{"REPLY re-addressed to the destination", K("REPLY: 2:5/1 0000beef\r") + "Hi\r",
                  Rec("2:5/8", "2:5/9"), "Hi\r", false,
                  K("INTL 2:5/9 2:5/8\r") + K("REPLY: 2:5/9 0000beef\r"), "Hi\r", ""},
        StoreCase{"MSGID without a serial keeps its line end", K("MSGID: 2:5/7\r") + "Hi\r",
                  Rec("2:5/8", ""), "Hi\r", false, K("MSGID: 2:5/8\r"), "Hi\r", ""},
        StoreCase{"a gated MSGID (no FTN address) stays as it is",
                  K("MSGID: <a1@example.org> 5f3e\r") + "Hi\r", Rec("2:5/8", ""), "Hi\r", false,
                  K("MSGID: <a1@example.org> 5f3e\r"), "Hi\r", ""},
        StoreCase{"an empty origin in the record leaves MSGID as it is",
                  K("MSGID: 2:5/7 1234abcd\r") + "Hi\r", Rec("", ""), "Hi\r", false,
                  K("MSGID: 2:5/7 1234abcd\r"), "Hi\r", ""},
        StoreCase{"a MSGID with a domain is re-addressed whole",
                  K("MSGID: 2:5/7@fidonet 1234abcd\r") + "Hi\r", Rec("2:5/8@fidonet", ""), "Hi\r",
                  false, K("MSGID: 2:5/8@fidonet 1234abcd\r"), "Hi\r", ""},
        StoreCase{"hidden: old INTL/FMPT/TOPT rebuilt from the record",
                  K("INTL 1:1/1 1:2/2\r") + K("FMPT 3\r") + K("TOPT 4\r") + K("PID: X\r") + "Hi\r",
                  Rec("2:5020/1.5", "1:234/56.7"), "Hi\r", false,
                  K("INTL 1:234/56 2:5020/1\r") + K("FMPT 5\r") + K("TOPT 7\r") + K("PID: X\r"),
                  "Hi\r", ""},
        StoreCase{"hidden: old INTL/FMPT/TOPT dropped when a zone is 0",
                  K("INTL 1:1/1 1:2/2\r") + K("FMPT 3\r") + K("TOPT 4\r") + "Hi\r",
                  Rec("5/7", "2:5/9"), "Hi\r", false, "", "Hi\r", ""},
        StoreCase{"shown: INTL/FMPT/TOPT typed in the text dropped and rebuilt", "Hi\r",
                  Rec("2:5/7.1", "2:5/9"), K("FMPT 9\r") + K("INTL 1:1/1 1:2/2\r") + "Hi\r", true,
                  K("INTL 2:5/9 2:5/7\r") + K("FMPT 1\r"), "Hi\r", ""},
        StoreCase{"shown: a control line typed mid-body goes to the tail, SEEN-BY stays", "Hi\r",
                  Rec("", ""), "one\r" + K("CHRS: CP866 2\r") + "SEEN-BY: 5/7\rtwo\r", true, "",
                  "one\rSEEN-BY: 5/7\rtwo\r", K("CHRS: CP866 2\r")},
        StoreCase{"hidden: old tail kept, a typed control line after it",
                  "Hi\rSEEN-BY: 5/7\r" + K("PATH: 5/7\r"), Rec("", ""),
                  "Hi\r" + K("NOTE: x\r") + "more\r", false, "", "Hi\rmore\r",
                  "SEEN-BY: 5/7\r" + K("PATH: 5/7\r") + K("NOTE: x\r")},
        StoreCase{"hidden: an old tail without its last CR gets one", "Hi\rSEEN-BY: 5/7",
                  Rec("", ""), "Hi\r", false, "", "Hi\r", "SEEN-BY: 5/7\r"},
        StoreCase{"hidden: a body without a final CR keeps the tail on its own line",
                  "Hi\rSEEN-BY: 5/7\r", Rec("", ""), "Bye", false, "", "Bye\r", "SEEN-BY: 5/7\r"},
        StoreCase{"hidden: a control line longer than 79 characters survives whole",
                  K("TZUTC: ") + std::string(100, '7') + "\r" + K("PID: X\r") + "Hi\r", Rec("", ""),
                  "Hi\r", false, K("TZUTC: ") + std::string(100, '7') + "\r" + K("PID: X\r"),
                  "Hi\r", ""},
        StoreCase{"shown: a control line longer than 79 characters stays in the head", "Hi\r",
                  Rec("", ""), K("X: ") + std::string(300, 'q') + "\rHi\r", true,
                  K("X: ") + std::string(300, 'q') + "\r", "Hi\r", ""},
        StoreCase{"hidden: a SEEN-BY line in the old head does not end the walk",
                  K("MSGID: 2:5/7 1\r") + "SEEN-BY: 5/7\r" + K("PID: X\r") + "Hi\r",
                  Rec("2:5/7", ""), "Hi\r", false,
                  K("MSGID: 2:5/7 1\r") + "SEEN-BY: 5/7\r" + K("PID: X\r"), "Hi\r", ""},
        StoreCase{"a NUL in the text is dropped, the rest kept", "Hi\r", Rec("", ""),
                  "ab\0cd\r"s + K("X: 1\0\r"s), true, "", "abcd\r", K("X: 1\r")},
        StoreCase{"an empty text: no body", K("PID: X\r") + "Hi\r", Rec("", ""), "", false,
                  K("PID: X\r"), "", ""},
        StoreCase{"a text of one control line without CR", "Hi\r", Rec("", ""), K("X: 1"), true,
                  K("X: 1\r"), "", ""},
        StoreCase{"CR LF text: a control line after CR LF goes to the tail", "Hi\r", Rec("", ""),
                  "one\r\n" + K("X: 1\r\n") + "two\r\n", true, "", "one\r\ntwo\r\n", K("X: 1\r\n")},
        StoreCase{"a last body line without CR stays as typed", "Hi\r", Rec("", ""), "one\rtwo",
                  true, "", "one\rtwo", ""}));

// The attribute comes from the argument, cost is 0 and the deleted mark is cleared. From offset 12
// on, the fixed header, including the byte changed at 31, is the old message's, so the date field
// is not re-formatted. Names, subject and area come from the record, and nets, nodes, zones and
// points from its addresses.
TEST(StoreMsg, TakesTheRecordAttributeAndOldDateAndClearsDeleted) {
  auto old = MakeMsg("Hi\r", "31 Dec 99  23:59:59");
  // A date field with bytes after its NUL stays byte for byte.
  auto fixed = old->fixedHdr();
  fixed[31] = 'Z';
  old->setFixedHdr(fixed);
  old->setDeleted(true);
  auto msg =
      BuildStoredMsg(*old, Rec("2:5020/1.5", "1:234/56.7", "NET.CHAT"), 0x0181, "Hi\r", false);
  ASSERT_NE(msg, nullptr);
  EXPECT_FALSE(msg->deleted());
  EXPECT_EQ(msg->attribute(), 0x0181);
  EXPECT_EQ(msg->cost(), 0);
  EXPECT_TRUE(std::equal(old->fixedHdr().begin() + 12, old->fixedHdr().end(),
                         msg->fixedHdr().begin() + 12));
  EXPECT_EQ(msg->fromName(), "Ann Author");
  EXPECT_EQ(msg->toName(), "Bob Reader");
  EXPECT_EQ(msg->subject(), "Subject line");
  EXPECT_EQ(msg->areaName(), "NET.CHAT");
  EXPECT_EQ(msg->origNet(), 5020);
  EXPECT_EQ(msg->origNode(), 1);
  EXPECT_EQ(msg->destNet(), 234);
  EXPECT_EQ(msg->destNode(), 56);
  EXPECT_EQ(msg->orig(), (packet::TFtnAddr{2, 5020, 1, 5, {}}));
  EXPECT_EQ(msg->dest(), (packet::TFtnAddr{1, 234, 56, 7, {}}));
}

// A packet read from disk can hold a body without its last CR, the tail then
// starting with it: nothing is added between them.
TEST(StoreMsg, ATailStartingWithCrAfterAnUnendedBody) {
  // The body "Hi" has no CR and the tail starts with one: the store adds nothing between them,
  // only a closing CR at the end of the tail.
  auto old = MakeMsg("Hi\r");
  old->setBody("Hi");
  old->setTail("\rSEEN-BY: 5/7");
  auto msg = BuildStoredMsg(*old, Rec("", ""), 0, EditorTextOf(*old, false, false), false);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->body(), "Hi");
  EXPECT_EQ(msg->tail(), "\rSEEN-BY: 5/7\r");
}

// An address the record leaves empty (its zone unknown) keeps the message's
// address; one typed is taken, and an unreadable one gives the zero address.
TEST(StoreMsg, EmptyAddressesKeepTheMessagesOwn) {
  // There is no INTL, so the zone is 0 and the old addresses are 0:5/7.3 and 0:5/9. An empty or
  // blank address keeps them, and the head gets FMPT 3 back but no INTL. A typed "nonsense"
  // destination gives the zero address, and with no point and no zone the head is empty.
  auto old = MakeMsg(K("FMPT 3\r") + "Hi\r");  // 0:5/7.3 to 0:5/9
  auto kept = BuildStoredMsg(*old, Rec("", " "), 0, "Hi\r", false);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->orig(), (packet::TFtnAddr{0, 5, 7, 3, {}}));
  EXPECT_EQ(kept->dest(), (packet::TFtnAddr{0, 5, 9, 0, {}}));
  EXPECT_EQ(kept->origNet(), 5);
  EXPECT_EQ(kept->destNode(), 9);
  EXPECT_EQ(kept->head(), K("FMPT 3\r"));  // rebuilt from the kept point, no INTL

  auto typed = BuildStoredMsg(*old, Rec("2:5020/1", "nonsense"), 0, "Hi\r", false);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->orig(), (packet::TFtnAddr{2, 5020, 1, 0, {}}));
  EXPECT_EQ(typed->dest(), packet::TFtnAddr{});
  EXPECT_EQ(typed->head(), "");
}

// With kludges shown, the body "Hi" and the tail "\rSEEN-BY: 5/7" join into one text with no blank
// line. Hidden, only the body is shown, and its last line gets a CR.
TEST(StoreMsg, AnUnendedBodyRewrappedWithItsTailShownGetsNoBlankLine) {
  auto old = MakeMsg("Hi\r");
  old->setBody("Hi");
  old->setTail("\rSEEN-BY: 5/7");
  EXPECT_EQ(EditorTextOf(*old, true, true), "Hi\rSEEN-BY: 5/7");
  EXPECT_EQ(EditorTextOf(*old, false, true), "Hi\r");
}

// flagsArray follows the head's FLAGS line. The head is kept, so the stored message's marks equal
// the old ones.
TEST(StoreMsg, FlagsMarksFollowTheHead) {
  auto old = MakeMsg(K("FLAGS: DIR HLD\r") + "Hi\r");
  ASSERT_EQ(old->flagsArray()[0], 1);
  auto msg = BuildStoredMsg(*old, Rec("", ""), 0, "Hi\r", false);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->flagsArray(), old->flagsArray());
}

// Opening a message in the editor and storing it unchanged keeps its bytes,
// with kludges shown and hidden alike.
TEST(StoreMsg, AnUnchangedEchomailKeepsItsBytes) {
  // An echomail with MSGID, PID, tear, origin, SEEN-BY and PATH lines. All four combinations of
  // shown and wrap give the same bytes as before, even though the record's destination is empty.
  const std::string text = "AREA:NET.CHAT\r" + K("MSGID: 2:5020/1 1234abcd\r") + kPid +
                           "Hello\r\r--- tear\r * Origin: here (2:5020/1)\r" +
                           "SEEN-BY: 5020/1 2\r" + K("PATH: 5020/1\r");
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 5020;
  f.destNode = 2;
  f.attribute = 0x0100;
  f.date = "01 Jan 26  10:00:00";
  f.fromName = "Ann";
  f.toName = "All";
  f.subject = "Hello";
  auto old = packet::BuildMsg(f, text);
  ASSERT_NE(old, nullptr);
  const TMsgHeaderData rec = editor::FillMsgHeaderData(*old);
  ASSERT_EQ(rec.destAddr, "");  // zone unknown: the dialog shows no address
  for (bool shown : {false, true}) {
    for (bool wrap : {false, true}) {
      auto msg =
          BuildStoredMsg(*old, rec, old->attribute(), EditorTextOf(*old, shown, wrap), shown);
      ASSERT_NE(msg, nullptr);
      EXPECT_EQ(Written(*msg), Written(*old)) << "shown " << shown << " wrap " << wrap;
    }
  }
}

// An edited netmail, byte for byte as the packet gets it: new origin point,
// new subject and attribute, a line typed, kludges hidden.
TEST(StoreMsg, AnEditedNetmailByteForByte) {
  // Changing the origin point from 5 to 6 rewrites FMPT and the MSGID's address but keeps INTL,
  // whose addresses carry no point. The typed "PS" line joins the body ahead of the Via line,
  // which stays in the tail, and the new attribute 0x0001 and subject reach the fixed header and
  // names.
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 234;
  f.destNode = 56;
  f.date = "01 Jan 26  10:00:00";
  f.fromName = "Ann";
  f.toName = "Bob";
  f.subject = "Old";
  auto old = packet::BuildMsg(f, K("INTL 1:234/56 2:5020/1\r") + K("FMPT 5\r") +
                                     K("MSGID: 2:5020/1.5 0badf00d\r") + K("PID: X\r") +
                                     "Hi Bob\r" + K("Via 2:5020/1 @20260101\r"));
  ASSERT_NE(old, nullptr);
  TMsgHeaderData rec = editor::FillMsgHeaderData(*old);
  ASSERT_EQ(rec.origAddr, "2:5020/1.5");
  rec.origAddr = "2:5020/1.6";
  rec.subject = "New";
  const std::string text = EditorTextOf(*old, false, false) + "PS\r";
  auto msg = BuildStoredMsg(*old, rec, 0x0001, text, false);
  ASSERT_NE(msg, nullptr);
  const std::string expected =
      "\x02\x00"s
      "\x01\x00\x38\x00\x9c\x13\xea\x00\x01\x00\x00\x00"s
      "01 Jan 26  10:00:00\0"s
      "Bob\0Ann\0New\0"s +
      K("INTL 1:234/56 2:5020/1\r") + K("FMPT 6\r") + K("MSGID: 2:5020/1.6 0badf00d\r") +
      K("PID: X\r") + "Hi Bob\rPS\r" + K("Via 2:5020/1 @20260101\r") + "\0"s;
  EXPECT_EQ(Written(*msg), expected);
}

// ---- storing what the editor gives back ----------------------------------------------

// An echomail as a real packet holds it: CR LF line ends, a paragraph of one
// long line that the editor shows wrapped, a tab, no INTL, FMPT or TOPT.
const std::string kParagraph =
    "Die Ostertreffen der letzten Jahre waren immer gut besucht, dieses Jahr wird es "
    "vermutlich eher gegen Ende April.";
// CR LF line ends, a paragraph longer than 80 characters and a tab: all things the wrapped editor
// text shows differently from the stored bytes.
const std::string kEchoBody = "Hallo zusammen,\r\n\r\n" + kParagraph +
                              "\r\n\tMit Tab\r\nGruss\r\n\r\n--- tear\r\n * Origin: here "
                              "(2:5020/1.5)\r\n";

// The origin's point appears only in MSGID and the origin line; there is no FMPT.
std::unique_ptr<TPktMsg> RealEchomail() {
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 5020;
  f.destNode = 2;
  f.date = "01 Jan 26  10:00:00";
  f.fromName = "Ann";
  f.toName = "All";
  f.subject = "Ostern";
  auto msg = packet::BuildMsg(f, "AREA:NET.CHAT\r\n" + K("MSGID: 2:5020/1.5 1234abcd\r\n") + kPid +
                                     kEchoBody + "SEEN-BY: 5020/1 2\r\n" + K("PATH: 5020/1\r\n"));
  EXPECT_NE(msg, nullptr);
  return msg;
}

// A netmail whose MSGID comes before its INTL: rebuilding would move INTL to
// the front, so only a store that leaves it alone keeps its bytes.
std::unique_ptr<TPktMsg> RealNetmail() {
  auto msg = MakeMsg(K("MSGID: 2:5020/1.5 0badf00d\r") + K("INTL 1:234/56 2:5020/1\r") +
                     K("FMPT 5\r") + kEchoBody + K("Via 2:5020/1 @20260101\r"));
  return msg;
}

// Opened in the editor and stored without a change (header, attribute and
// text as they were): the message keeps every byte, with kludges shown or
// hidden, with the word-wrap layout or without.
TEST(StoreEdited, AnUnchangedMessageKeepsEveryByte) {
  // StoreEditedMsg also takes the wrap flag the text was made with. old is marked deleted and is
  // un-marked only while its comparison bytes are taken, then marked again. So each store starts
  // from a deleted original and must give an undeleted copy with otherwise the same bytes.
  for (auto make : {RealEchomail, RealNetmail}) {
    auto old = make();
    old->setDeleted(true);
    for (bool shown : {false, true}) {
      for (bool wrap : {false, true}) {
        const std::string text = EditorTextOf(*old, shown, wrap);
        auto msg = editor::StoreEditedMsg(*old, editor::FillMsgHeaderData(*old), old->attribute(),
                                          text, shown, wrap);
        ASSERT_NE(msg, nullptr);
        old->setDeleted(false);
        EXPECT_EQ(Written(*msg), Written(*old)) << "shown " << shown << " wrap " << wrap;
        EXPECT_FALSE(msg->deleted());
        old->setDeleted(true);
      }
    }
  }
}

// One line changed in the wrapped layout: every other line keeps its bytes
// (the paragraph its single line, CR LF, the tab), the changed line is
// stored as the editor gives it, and the echomail gains no INTL, FMPT or
// TOPT although its origin is a point.
TEST(StoreEdited, LinesNotChangedKeepTheirBytes) {
  auto old = RealEchomail();
  for (bool shown : {false, true}) {
    // The wrapped text differs from the body because the paragraph is broken, yet only the changed
    // line's bytes may change.
    std::string text = EditorTextOf(*old, shown, true);
    ASSERT_EQ(text.find(kParagraph), std::string::npos) << "the paragraph is shown wrapped";
    text.replace(text.find("Gruss\r"), 6, "Viele Gruesse\r");
    auto msg = editor::StoreEditedMsg(*old, editor::FillMsgHeaderData(*old), old->attribute(), text,
                                      shown, true);
    ASSERT_NE(msg, nullptr);
    // The expected bytes are the old ones with the 7-byte "Gruss\r\n" replaced by the edited line
    // as the editor gives it, ending in a lone CR.
    const std::string expected =
        std::string(Written(*old)).replace(Written(*old).find("Gruss\r\n"), 7, "Viele Gruesse\r");
    EXPECT_EQ(Written(*msg), expected) << "shown " << shown;
  }
}

// Lines inserted, deleted and changed in several places: the stretches in
// between keep their bytes.
TEST(StoreEdited, EditsInSeveralPlaces) {
  // After these edits the body keeps the old bytes everywhere else: the empty line's CR LF, the
  // whole paragraph on one line, and the tab line with its tab and CR LF. The inserted line and
  // the changed origin line end in CR, and head and tail are unchanged.
  auto old = RealEchomail();
  std::string text = EditorTextOf(*old, false, true);
  text.replace(0, text.find('\r') + 1, "");                            // first line deleted
  text.insert(text.find("        Mit Tab"), "Neue Zeile\r");           // a line inserted
  text.replace(text.find(" * Origin: here"), 15, " * Origin: there");  // the origin changed
  auto msg = editor::StoreEditedMsg(*old, editor::FillMsgHeaderData(*old), old->attribute(), text,
                                    false, true);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->body(), "\r\n" + kParagraph +
                             "\r\nNeue Zeile\r\tMit Tab\r\nGruss\r\n\r\n"
                             "--- tear\r\n * Origin: there (2:5020/1.5)\r");
  EXPECT_EQ(msg->head(), old->head());
  EXPECT_EQ(msg->tail(), old->tail());
}

// A changed header stores the text's untouched lines as they were, too; an
// echomail's own FMPT follows the record, a netmail gets its address lines.
TEST(StoreEdited, AChangedHeaderAndTheAddressLines) {
  // Changing the subject and the origin point keeps the body bytes and re-addresses MSGID to .6.
  // No FMPT is added, since the echomail had none. An echomail that had FMPT gets just FMPT 6, and
  // a netmail gets INTL, FMPT and TOPT from the record.
  auto old = RealEchomail();
  TMsgHeaderData rec = editor::FillMsgHeaderData(*old);
  rec.subject = "Ostern 2026";
  rec.origAddr = "2:5020/1.6";
  auto msg = editor::StoreEditedMsg(*old, rec, old->attribute(), EditorTextOf(*old, false, true),
                                    false, true);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->subject(), "Ostern 2026");
  EXPECT_EQ(msg->body(), kEchoBody);
  EXPECT_EQ(msg->head(), K("MSGID: 2:5020/1.6 1234abcd\r\n") + kPid);

  auto withFmpt = MakeMsg("AREA:NET.CHAT\r" + K("FMPT 5\r") + "Hi\r");
  msg = editor::StoreEditedMsg(*withFmpt, Rec("2:5020/1.6", "1:234/56.7", "NET.CHAT"), 0, "Hi\r",
                               false, true);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->head(), K("FMPT 6\r"));  // no INTL, no TOPT: it had neither

  auto netmail = MakeMsg("Hi\r");
  msg = editor::StoreEditedMsg(*netmail, Rec("2:5020/1.6", "1:234/56.7"), 0, "Hi\r", false, true);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->head(), K("INTL 1:234/56 2:5020/1\r") + K("FMPT 6\r") + K("TOPT 7\r"));
}

// A reply's REPLY line names the original's MSGID, whose address may be
// written otherwise than the reply's destination (here without the point the
// original's FMPT gave). A later save with the destination left as it was
// keeps the line; a destination the user changed re-addresses it.
TEST(StoreEdited, AReplysReplyLineStaysThroughLaterSaves) {
  // The reply is built with a REPLY line for 2:5020/100 while its destination is 2:5020/100.5.
  // Saving with that record again, shown or hidden and with a line added, keeps the line exactly
  // once. Only a changed destination re-addresses it, here to 2:5020/101.
  TMsgHeaderData rec = Rec("2:5020/200", "2:5020/100.5");
  auto reply = BuildAppendedMsg(rec, 0x0001, "Thanks\r", "13 Dec 26  15:00:00", "1234ABCD",
                                K("REPLY: 2:5020/100 0badf00d\r"));
  ASSERT_NE(reply, nullptr);
  for (bool shown : {false, true}) {
    const std::string text = EditorTextOf(*reply, shown, false) + "PS\r";
    auto saved = editor::StoreEditedMsg(*reply, rec, 0x0001, text, shown, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Count(saved->head(), K("REPLY: 2:5020/100 0badf00d\r")), 1u) << saved->head();
  }
  rec.destAddr = "2:5020/101";
  auto moved = editor::StoreEditedMsg(*reply, rec, 0x0001, "Thanks\r", false, false);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(Count(moved->head(), K("REPLY: 2:5020/101 0badf00d\r")), 1u) << moved->head();
}

// ---- Append message -----------------------------------------------------------------

struct AppendCase {
  const char* what;
  TMsgHeaderData rec;
  std::string edited;
  std::string head, body, tail;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << c.what;
}

class AppendRules : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendRules, BuildHeadBodyAndTail) {
  const AppendCase& c = GetParam();
  // The date and serial are fixed, so the generated MSGID reads "1234ABCD" in each expected head.
  auto msg = BuildAppendedMsg(c.rec, 0, c.edited, "13 Dec 26  15:00:00", "1234ABCD");
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->head(), c.head);
  EXPECT_EQ(msg->body(), c.body);
  EXPECT_EQ(msg->tail(), c.tail);
}

// The generated head is MSGID (origin text and serial, where an empty origin leaves two blanks),
// then INTL for netmail with both zones known, FMPT and TOPT for points, PID, and finally the kept
// leading control lines, with INTL dropped and REPLY re-addressed. An echomail gets no routing
// lines; its tail gets SEEN-BY and PATH for the origin's net/node after any typed SEEN-BY. Control
// lines inside the text go to the tail. An echomail's last body line gets a CR; a netmail's stays
// as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, AppendRules,
    ::testing::Values(
        AppendCase{"netmail 2:5020/1.5 to 2:5030/7: MSGID, INTL, FMPT, no TOPT, PID",
                   Rec("2:5020/1.5", "2:5030/7"), "Hello\r",
                   K("MSGID: 2:5020/1.5 1234ABCD\r") + K("INTL 2:5030/7 2:5020/1\r") +
                       K("FMPT 5\r") + kPid,
                   "Hello\r", ""},
        AppendCase{"point to a point in another zone: INTL, FMPT and TOPT",
                   Rec("2:5020/1.5", "1:234/56.7"), "Hi\r",
                   K("MSGID: 2:5020/1.5 1234ABCD\r") + K("INTL 1:234/56 2:5020/1\r") +
                       K("FMPT 5\r") + K("TOPT 7\r") + kPid,
                   "Hi\r", ""},
        // INTL, FMPT and TOPT route netmail: an echomail gets none of them.
        AppendCase{"echomail from 2:5020/1.5: no INTL or FMPT, SEEN-BY and PATH 5020/1",
                   Rec("2:5020/1.5", "2:5020/2", "NET.CHAT"), "Hi\r",
                   K("MSGID: 2:5020/1.5 1234ABCD\r") + kPid, "Hi\r",
                   "SEEN-BY: 5020/1\r" + K("PATH: 5020/1\r")},
        AppendCase{"an empty origin text: the tear line has no end, the SEEN-BY its own line",
                   Rec("2:5020/1", "", "NET.CHAT"), "Hi\r\r--- tear",
                   K("MSGID: 2:5020/1 1234ABCD\r") + kPid, "Hi\r\r--- tear\r",
                   "SEEN-BY: 5020/1\r" + K("PATH: 5020/1\r")},
        AppendCase{"netmail without origin text ends with the tear text", Rec("2:5020/1", ""),
                   "Hi\r\r--- tear", K("MSGID: 2:5020/1 1234ABCD\r") + kPid, "Hi\r\r--- tear", ""},
        AppendCase{"an unparsable address: no INTL, MSGID carries the text as entered",
                   Rec("nowhere", "2:5/9"), "Hi\r", K("MSGID: nowhere 1234ABCD\r") + kPid, "Hi\r",
                   ""},
        AppendCase{"a control line inserted mid-text moves to the tail, the text after stays",
                   Rec("", ""), "one\r" + K("X: 1\r") + "two\r", K("MSGID:  1234ABCD\r") + kPid,
                   "one\rtwo\r", K("X: 1\r")},
        AppendCase{
            "leading control lines: INTL dropped, REPLY re-addressed, others kept",
            Rec("2:5/1", "2:5/2"),
            K("INTL 1:1/1 1:1/2\r") + K("REPLY: 9:9/9 00000001\r") + K("CHRS: CP866 2\r") + "Hi\r",
            K("MSGID: 2:5/1 1234ABCD\r") + K("INTL 2:5/2 2:5/1\r") + kPid +
                K("REPLY: 2:5/2 00000001\r") + K("CHRS: CP866 2\r"),
            "Hi\r", ""},
        AppendCase{"SEEN-BY typed in the text goes to the tail before the generated lines",
                   Rec("2:5020/1", "", "A"), "Hi\rSEEN-BY: 1/1\rBye\r",
                   K("MSGID: 2:5020/1 1234ABCD\r") + kPid, "Hi\rBye\r",
                   "SEEN-BY: 1/1\rSEEN-BY: 5020/1\r" + K("PATH: 5020/1\r")},
        AppendCase{"a typed tail line without CR gets one", Rec("", ""), "Hi\r" + K("X: 1"),
                   K("MSGID:  1234ABCD\r") + kPid, "Hi\r", K("X: 1\r")},
        AppendCase{"template lines end CR LF: a control line after one is still found", Rec("", ""),
                   "Dear Bob,\r\n" + K("X: 1\r\n") + "Bye\r\n", K("MSGID:  1234ABCD\r") + kPid,
                   "Dear Bob,\r\nBye\r\n", K("X: 1\r\n")},
        AppendCase{"an empty text: head only", Rec("", ""), "", K("MSGID:  1234ABCD\r") + kPid, "",
                   ""}));

// An echomail to a point in another zone still gets no INTL, FMPT or TOPT; the written bytes carry
// the attribute 0x0101 and the record's names.
TEST(AppendMsg, FieldsAndWrittenBytes) {
  auto msg = BuildAppendedMsg(Rec("2:5020/1.5", "1:234/56.7", "NET.CHAT"), 0x0101, "Hi\r",
                              "13 Dec 26  15:00:00", "1234ABCD");
  ASSERT_NE(msg, nullptr);
  EXPECT_FALSE(msg->deleted());
  EXPECT_EQ(msg->dateText(), "13 Dec 26  15:00:00");
  const std::string expected =
      "\x02\x00"s                                          // type
      "\x01\x00\x38\x00\x9c\x13\xea\x00\x01\x01\x00\x00"s  // nodes, nets, attribute, cost
      "13 Dec 26  15:00:00\0"s                             // date
      "Bob Reader\0Ann Author\0Subject line\0"s +          // names, subject
      "AREA:NET.CHAT\r" +
      K("MSGID: 2:5020/1.5 1234ABCD\r") + kPid +  // an echomail: no INTL, FMPT or TOPT
      "Hi\r" + "SEEN-BY: 5020/1\r" + K("PATH: 5020/1\r") + "\0"s;
  EXPECT_EQ(Written(*msg), expected);
}

// The new-message window reloads its text from the appended message after
// the first save (kludges shown): later saves keep the generated lines once.
TEST(AppendThenStore, GeneratedLinesSurviveExactlyOnce) {
  // Three saves in a row, each made from the text of the previous result, with "More" added in the
  // second. The generated lines must appear once, and a re-read must still find SEEN-BY and PATH
  // in the tail.
  const TMsgHeaderData rec = Rec("2:5020/1.5", "1:234/56.7", "NET.CHAT");
  auto appended = BuildAppendedMsg(rec, 0, "Hi\r\r--- tear\r * Origin: here (2:5020/1.5)\r",
                                   "13 Dec 26  15:00:00", "1234ABCD");
  ASSERT_NE(appended, nullptr);
  for (bool shown : {true, false}) {
    auto current = std::make_unique<TPktMsg>(*appended);
    for (int save = 0; save < 3; ++save) {
      std::string text = EditorTextOf(*current, shown, false);
      if (save == 1) text.insert(text.find("Hi\r") + 3, "More\r");
      auto next = BuildStoredMsg(*current, rec, 0, text, shown);
      ASSERT_NE(next, nullptr);
      current = std::move(next);
    }
    const std::string bytes = Written(*current);
    EXPECT_EQ(Count(bytes, K("MSGID: 2:5020/1.5 1234ABCD\r")), 1u) << shown;
    EXPECT_EQ(Count(bytes, kPid), 1u) << shown;
    EXPECT_EQ(Count(bytes, "SEEN-BY: 5020/1\r"), 1u) << shown;
    EXPECT_EQ(Count(bytes, K("PATH: 5020/1\r")), 1u) << shown;
    // An echomail: INTL, FMPT and TOPT route netmail, and no save adds them.
    EXPECT_EQ(Count(bytes, K("INTL ")), 0u) << shown;
    EXPECT_EQ(Count(bytes, K("FMPT ")), 0u) << shown;
    EXPECT_EQ(Count(bytes, K("TOPT ")), 0u) << shown;
    EXPECT_NE(bytes.find("Hi\rMore\r\r--- tear\r"), std::string::npos) << shown;
    // Read back as a tosser would: SEEN-BY and PATH in the tail again.
    auto reread = MakeMsg(std::string(current->head()) + std::string(current->body()) +
                          std::string(current->tail()));
    EXPECT_EQ(reread->tail(), "SEEN-BY: 5020/1\r" + K("PATH: 5020/1\r")) << shown;
  }
}

// ---- no byte is lost, whatever the text -----------------------------------------------

// The printing characters of a text, sorted: what must survive every walk
// (only blanks, tabs, line ends and NULs may change, lines may move).
std::string Ink(std::string_view text) {
  // Keeps printing characters only, sorted: blanks, tabs, line ends and NULs are dropped and order
  // is ignored, so a line moved to the tail or re-wrapped compares equal. For example, "b a\r" and
  // "ab" both give "ab".
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') out += c;
  std::sort(out.begin(), out.end());
  return out;
}

// Random texts of the pieces messages are made of (no INTL, FMPT or TOPT,
// which are rebuilt, and MSGID/REPLY stay as they are under empty addresses).
std::string RandomText(std::mt19937& rng) {
  // Pieces covering the split rules: a lone control byte, kludges, SEEN-BY, PATH and AREA lines, a
  // 90-character word for the wrap, all three line ends, a NUL and an 8-bit byte.
  static const std::vector<std::string> pieces = {"a",
                                                  "bc ",
                                                  " ",
                                                  "\r",
                                                  "\n",
                                                  "\r\n",
                                                  "\t",
                                                  "\0"s,
                                                  "\x01",
                                                  K("MSGID: 2:5/7 1\r"),
                                                  K("PID: x\r"),
                                                  "SEEN-BY: 1/1\r",
                                                  K("PATH: 1/1\r"),
                                                  "AREA:X\r",
                                                  std::string(90, 'w'),
                                                  "-- ",
                                                  " * Origin: o\r",
                                                  "\xff"};
  std::string text;
  // Between 0 and 59 pieces per text.
  const int n = static_cast<int>(rng() % 60);
  for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
  return text;
}

TEST(NoByteLost, EditorTextStoreAndAppendKeepEveryCharacter) {
  // A fixed seed makes every round repeatable, and each check prints its round number.
  std::mt19937 rng(20261213);
  for (int round = 0; round < 3000; ++round) {
    const std::string oldText = RandomText(rng);
    auto old = MakeMsg(oldText);
    ASSERT_NE(old, nullptr);
    const std::string oldParts =
        std::string(old->head()) + std::string(old->body()) + std::string(old->tail());
    for (bool wrap : {false, true}) {
      // Shown text keeps every printing character of head, body and tail, wrapped or not; wrapped
      // hidden text holds no LF and no NUL.
      EXPECT_EQ(Ink(EditorTextOf(*old, true, wrap)), Ink(oldParts)) << round;
      const std::string rewrapped = EditorTextOf(*old, false, true);
      if (wrap) {
        EXPECT_EQ(rewrapped.find_first_of("\n\0"s), std::string::npos) << round;
      }
    }
    const std::string text = RandomText(rng);
    for (bool shown : {false, true}) {
      auto msg = BuildStoredMsg(*old, Rec("", ""), 0, text, shown);
      ASSERT_NE(msg, nullptr);
      const std::string parts =
          std::string(msg->head()) + std::string(msg->body()) + std::string(msg->tail());
      EXPECT_EQ(parts.find('\0'), std::string::npos) << round;
      // Hidden: the old head's control lines and the old tail stay.
      std::string expected = text;
      // With kludges hidden, the old head and tail are kept alongside the typed text, and under
      // empty addresses the MSGID lines stay as they are, so the characters must match.
      if (!shown) expected += std::string(old->head()) + std::string(old->tail());
      EXPECT_EQ(Ink(parts), Ink(expected)) << round << " shown " << shown;
      // A non-empty head or tail must end with a line end.
      EXPECT_TRUE(msg->head().empty() || msg->head().back() == '\r' || msg->head().back() == '\n')
          << round;
      EXPECT_TRUE(msg->tail().empty() || msg->tail().back() == '\r' || msg->tail().back() == '\n')
          << round;
    }
    // The same text appended: the head starts with the generated MSGID (empty origin, serial "1")
    // and PID, and everything else carries the text's characters. There is no area, so no SEEN-BY
    // or PATH is added.
    auto appended = BuildAppendedMsg(Rec("", ""), 0, text, "13 Dec 26  15:00:00", "1");
    ASSERT_NE(appended, nullptr);
    const std::string generated = K("MSGID:  1\r") + kPid;
    ASSERT_EQ(appended->head().substr(0, generated.size()), generated);
    EXPECT_EQ(Ink(std::string(appended->head().substr(generated.size())) +
                  std::string(appended->body()) + std::string(appended->tail())),
              Ink(text))
        << round;
  }
}

// ---- storing into the packet session -------------------------------------------------

class SessionStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock, so the date text of an appended message is known.
    packet::SetClock([] { return packet::DateTime{2026, 12, 13, 15, 4, 5}; });
    unsigned n = 0;
    // Successive calls return 0, 1, ... 15, then 0 again; AppendAddsOneMessageAtTheEnd sees the
    // serial as 01234567.
    packet::SetRandomSource([n]() mutable { return n++ % 16; });
  }
  // Empty functions restore the defaults, so later tests do not inherit these sources.
  void TearDown() override {
    packet::SetClock({});
    packet::SetRandomSource({});
  }
  // Opens a new packet holding messages whose bodies read "Message 0\r", "Message 1\r" and so on.
  void OpenPacketWith(int messages) {
    session.adopt(std::make_unique<packet::TPacket>());
    for (int i = 0; i < messages; ++i)
      session.packet()->Messages.push_back(MakeMsg("Message " + std::to_string(i) + "\r"));
  }
  // Builds an edit with the given text and header; kludgesShown tells the store whether the text
  // includes head and tail.
  static editor::MessageEdit Edit(std::string text, editor::TMsgHeaderData header = Rec("", ""),
                                  bool kludgesShown = false) {
    editor::MessageEdit e;
    e.header = std::move(header);
    e.text = std::move(text);
    e.kludgesShown = kludgesShown;
    return e;
  }
  editor::PacketSession session;
};

// Storing index 1 twice replaces that message each time and clears its deleted mark, leaving the
// neighbours and the count alone.
TEST_F(SessionStore, StoreTwiceReplacesTheSameMessage) {
  OpenPacketWith(3);
  session.packet()->Messages[1]->setDeleted(true);
  for (int i = 0; i < 2; ++i) {
    const editor::StoreResult r = session.storeMessage(1, Edit("Edited\r", Rec("2:5/8", "2:5/9")));
    ASSERT_TRUE(r.stored());
    EXPECT_EQ(r.index, 1u);
    EXPECT_TRUE(session.msgsModified);
    ASSERT_EQ(session.packet()->Messages.size(), 3u);
    EXPECT_EQ(session.packet()->Messages[1]->body(), "Edited\r");
    EXPECT_FALSE(session.packet()->Messages[1]->deleted());
    EXPECT_EQ(session.packet()->Messages[0]->body(), "Message 0\r");
    EXPECT_EQ(session.packet()->Messages[2]->body(), "Message 2\r");
  }
}

// The text was shown with kludges and has no PID line, so the user removed it and the head ends up
// empty.
TEST_F(SessionStore, StoreGoesByTheKludgesTheTextWasShownWith) {
  OpenPacketWith(1);
  session.packet()->Messages[0] = MakeMsg(K("PID: X\r") + "Hi\r");
  // The head was shown and the user deleted it.
  ASSERT_TRUE(session.storeMessage(0, Edit("Hi\r", Rec("", ""), true)).stored());
  EXPECT_EQ(session.packet()->Messages[0]->head(), "");
}

// With no packet, store and append both give NoMessage; with two messages, -1, 2 and 99 are out of
// range. None of them sets msgsModified or touches the packet.
TEST_F(SessionStore, ARefusedStoreLeavesThePacketAsItWas) {
  EXPECT_EQ(session.storeMessage(0, Edit("Text\r")).error, editor::StoreError::NoMessage);
  EXPECT_EQ(session.appendMessage(Edit("Text\r")).error, editor::StoreError::NoMessage);
  OpenPacketWith(2);
  const TPktMsg first = *session.packet()->Messages[0];
  for (int index : {-1, 2, 99}) {
    EXPECT_EQ(session.storeMessage(index, Edit("Text\r")).error, editor::StoreError::NoMessage)
        << index;
  }
  EXPECT_FALSE(session.msgsModified);
  ASSERT_EQ(session.packet()->Messages.size(), 2u);
  EXPECT_EQ(*session.packet()->Messages[0], first);
}

// Appending to an empty packet gives index 0 and makes it current. The addresses, the clock's date
// and the first 27 head bytes (the control byte, "MSGID: ", the address, a blank and the
// eight-digit serial) come from the edit and SetUp.
TEST_F(SessionStore, AppendAddsOneMessageAtTheEnd) {
  OpenPacketWith(0);
  editor::MessageEdit edit = Edit("Hello\r", Rec("2:5020/1.5", "1:234/56.7"));
  edit.attribute = 0x0001;
  const editor::StoreResult r = session.appendMessage(edit);
  ASSERT_TRUE(r.stored());
  ASSERT_EQ(session.packet()->Messages.size(), 1u);
  EXPECT_EQ(r.index, 0u);
  EXPECT_EQ(session.currentMsg, 0);
  EXPECT_TRUE(session.hasMessages());
  EXPECT_TRUE(session.msgsModified);
  const TPktMsg& msg = *session.packet()->Messages[0];
  EXPECT_EQ(msg.orig(), (packet::TFtnAddr{2, 5020, 1, 5, {}}));
  EXPECT_EQ(msg.dest(), (packet::TFtnAddr{1, 234, 56, 7, {}}));
  EXPECT_EQ(msg.dateText(), "13 Dec 26  15:04:05");
  EXPECT_EQ(msg.attribute(), 0x0001);
  EXPECT_EQ(msg.head().substr(0, 27), K("MSGID: 2:5020/1.5 01234567"));

  // The second save of the same window replaces it.
  edit.text = EditorTextOf(msg, true, false) + "PS\r";
  edit.kludgesShown = true;
  ASSERT_TRUE(session.storeMessage(0, edit).stored());
  ASSERT_EQ(session.packet()->Messages.size(), 1u);
  EXPECT_EQ(session.packet()->Messages[0]->body(), "Hello\rPS\r");
}

// The new message lands after the last one and becomes current at 2, even though 0 was current.
TEST_F(SessionStore, AppendGoesAfterTheLastMessage) {
  OpenPacketWith(2);
  session.currentMsg = 0;
  ASSERT_TRUE(session.appendMessage(Edit("New\r", Rec("2:5/1", "2:5/2"))).stored());
  ASSERT_EQ(session.packet()->Messages.size(), 3u);
  EXPECT_EQ(session.currentMsg, 2);
  EXPECT_EQ(session.packet()->Messages[2]->body(), "New\r");
  EXPECT_EQ(session.packet()->Messages[0]->body(), "Message 0\r");
}

// ---- the text of a new message -------------------------------------------------------

TEST(NewMessageText, SignatureBlockWithAndWithoutOrigin) {
  // Without a template, the text is an empty line, the tear line and an origin line with the given
  // address, and no cursor is set. With an empty origin, the text ends right after the tear text,
  // with no CR.
  editor::TConfigRecord config = editor::TConfigRecord::startup();
  config.tear = "QUAVERN";
  config.origin = "Home node";
  const editor::TemplateFile none;
  auto t = editor::NewMessageText(none, {}, config, "2:5020/1.5");
  EXPECT_EQ(t.text, "\r--- QUAVERN\r * Origin: Home node (2:5020/1.5)\r");
  EXPECT_FALSE(t.cursor);

  config.origin = "";
  t = editor::NewMessageText(none, {}, config, "2:5020/1.5");
  EXPECT_EQ(t.text, "\r--- QUAVERN");
}

// @TNAME is replaced by the to name, the @POSITION line becomes an empty line and the ';' line is
// dropped. The cursor, 11, is the length of "Hello Bob!\r", which is the start of that empty line.
TEST(NewMessageText, TemplateLinesThenSignatureAndTheCursor) {
  editor::TConfigRecord config = editor::TConfigRecord::startup();
  config.tear = "t";
  editor::TemplateFile tpl;
  tpl.status = editor::TemplateReadStatus::Ok;
  tpl.lines = {"Hello @TNAME!", "@POSITION", ";comment", "Bye"};
  editor::TemplateValues values;
  values.toName = "Bob";
  const auto t = editor::NewMessageText(tpl, values, config, "");
  EXPECT_EQ(t.text, "Hello Bob!\r\rBye\r\r--- t");
  ASSERT_TRUE(t.cursor);
  EXPECT_EQ(*t.cursor, 11u);
}

}  // namespace
