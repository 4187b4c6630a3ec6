/*
 * Tests the message-text helpers. CutLine shortens a line at a delimiter, a NUL or a maximum, and
 * can wrap at a blank. SplitText divides a message text into area name, head, body and tail, and
 * applies the head's control lines to the addresses. BuildMsg, ParseKludge and the writers of
 * control lines and CR line ends are tested too. Most tests run tables of cases under SCOPED_TRACE
 * so a failure names its case.
 */
#include "packet/msg_text.h"

#include <gtest/gtest.h>

namespace packet {
namespace {

// CutLine returns the kept length and shortens the line to it, delimiter included, plus an LF
// after the delimiter when asked. A string ending before the maximum is cut at the NUL past its
// last character, and that NUL counts: "Hi" gives 3. Only positions below the maximum are tested,
// so a delimiter standing at the maximum is not seen.
TEST(CutLine, CutsAtDelimiterNulOrMaximum) {
  const struct {
    const char* name;
    std::string line;
    std::size_t maxLen;
    bool takeLf;
    std::string want;
  } cases[] = {
      {"to the CR", "Hello\rWorld", 255, true, "Hello\r"},
      {"CR LF kept", "Hello\r\nWorld", 255, true, "Hello\r\n"},
      {"LF left when not taken", "Hello\r\nWorld", 255, false, "Hello\r"},
      {"NUL inside", std::string("Hi\0there", 8), 255, true, std::string("Hi\0", 3)},
      {"NUL after the filled characters", "Hi", 255, true, std::string("Hi\0", 3)},
      {"maximum", std::string(300, 'x'), 255, true, std::string(255, 'x')},
      {"maximum zero", "abc", 0, true, ""},
      {"maximum one", "abc", 1, true, "a"},
      {"character at the maximum is not tested", "ab\rc", 3, true, "ab\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    EXPECT_EQ(CutLine(line, c.maxLen, '\r', false, c.takeLf), c.want.size());
    EXPECT_EQ(line, c.want);
  }
}

TEST(CutLine, WrapsAtTheLastBlankOnlyWhenAskedAndOn) {
  // The text is "word " repeated and cut to 100 characters, so blanks stand at positions 4, 9,
  // ..., 74, 79. The last one below the maximum of 79 is at 74, and wrapping turns it into a CR.
  std::string words;
  while (words.size() < 100) words += "word ";
  words.resize(100);
  std::string line = words;
  EXPECT_EQ(CutLine(line, 79, '\r', true, false, true), 75u);  // blank at position 75
  EXPECT_EQ(line, words.substr(0, 74) + "\r");
  line = words;
  EXPECT_EQ(CutLine(line, 79, '\r', true, false, false), 79u);  // option off
  line = words;
  EXPECT_EQ(CutLine(line, 79, '\r', false, false, true), 79u);  // not asked
  line = std::string(100, 'x');
  EXPECT_EQ(CutLine(line, 79, '\r', true, false, true), 79u);  // no blank: full length
  line = std::string(78, 'x') + " \r";
  // The blank at position 78 is the last one below the maximum. The line already ends right after
  // it, so no wrap is made and all 79 characters are kept.
  EXPECT_EQ(CutLine(line, 79, '\r', true, false, true), 79u);  // the next one is CR
}

struct SplitCase {
  const char* name;
  std::string text;  // with its NUL
  std::string area, head, body, tail;
};

// The reassembly in the test below fixes how the area line is held: its last byte goes to areaEnd,
// and the name is what lies between "AREA:" and that byte. So "AREA:X\r\n" keeps the CR in the
// name. The 265-byte area line is cut at 255 bytes: 5 for "AREA:", 249 for the name and 1 for
// areaEnd, leaving 10 N's to start the body.
std::vector<SplitCase> splitCases() {
  const std::string msgid = "\x01MSGID: 2:5020/100.5 1234abcd\r";
  const std::string seenPath = "SEEN-BY: 5020/200\r\x01PATH: 5020/100\r";
  // When the tail's last line has no CR, the CR that ended the body moves into the tail. A
  // 255-character line with no CR fills one run, so the SEEN-BY text right after it is still taken
  // as a tail line.
  return {
      {"area and one line", std::string("AREA:NET.CHAT\rHello\r\0", 21), "NET.CHAT", "", "Hello\r",
       ""},
      {"head body tail", msgid + "Hello\r" + seenPath + '\0', "", msgid, "Hello\r", seenPath},
      {"empty text", std::string(1, '\0'), "", "", "", ""},
      {"last line without CR", std::string("Hi\rSEEN-BY: 5020/1\0", 19), "", "", "Hi",
       "\rSEEN-BY: 5020/1"},
      // Counted to the tail, yet the body is the first body-length bytes: the boundary moves.
      {"control line between ordinary lines", std::string("a\r\x01X\rb\r\0", 8), "", "", "a\r\x01X",
       "\rb\r"},
      {"only control lines, last without CR", std::string("\x01PID: x\0", 8), "", "\x01PID: x", "",
       ""},
      {"area line with CR LF", std::string("AREA:X\r\nHi\r\0", 12), "X\r", "", "Hi\r", ""},
      {"area line is all", std::string("AREA:X\0", 7), "X", "", "", ""},
      {"empty area name stays in the head", std::string("AREA:\rHi\r\0", 10), "", "AREA:\r", "Hi\r",
       ""},
      {"AREA further down is text", std::string("Hi\rAREA:X\r\0", 11), "", "", "Hi\rAREA:X\r", ""},
      {"long line counted in runs", std::string(255, 'a') + "SEEN-BY: 1/1\r" + '\0', "", "",
       std::string(255, 'a'), "SEEN-BY: 1/1\r"},
      {"overlong area line", "AREA:" + std::string(260, 'N') + "\rHi\r" + '\0',
       std::string(249, 'N'), "", std::string(10, 'N') + "\rHi\r", ""},
  };
}

TEST(SplitText, ReadingCutsAreaHeadBodyTail) {
  for (const auto& c : splitCases()) {
    SCOPED_TRACE(c.name);
    TPktMsg msg;
    SplitText(msg, c.text, SplitMode::Reading);
    EXPECT_EQ(msg.areaName(), c.area);
    EXPECT_EQ(msg.head(), c.head);
    EXPECT_EQ(msg.body(), c.body);
    EXPECT_EQ(msg.tail(), c.tail);
    // Put back together, the parts are the text.
    const std::string areaLine =
        msg.areaName().empty() ? ""
                               : "AREA:" + std::string(msg.areaName()) + std::string(msg.areaEnd());
    // Joining "AREA:", name, areaEnd, head, body, tail and the NUL must give the input back, so no
    // byte is lost or doubled at any boundary.
    EXPECT_EQ(areaLine + std::string(msg.head()) + std::string(msg.body()) +
                  std::string(msg.tail()) + '\0',
              c.text);
  }
}

TEST(SplitText, AreaTextIsTheNameCutTo72) {
  TPktMsg msg;
  SplitText(msg, "AREA:" + std::string(80, 'Q') + "\r" + '\0', SplitMode::Reading);
  EXPECT_EQ(msg.areaName().size(), 80u);
  EXPECT_EQ(msg.areaText(), std::string(72, 'Q'));
}

// Building mode takes the text as given and adds no NUL, so an unended last line stays whole. The
// head's control lines are still applied, as FMPT 7 shows. A NUL inside the text ends it, and what
// follows is dropped.
TEST(SplitText, BuildingKeepsTheTextWithoutAddingItsNul) {
  TPktMsg msg;
  SplitText(msg, "AREA:NET.CHAT\rHello", SplitMode::Building);
  EXPECT_EQ(msg.areaName(), "NET.CHAT");
  EXPECT_EQ(msg.body(), "Hello");
  SplitText(msg,
            "\x01"
            "FMPT 7",
            SplitMode::Building);
  EXPECT_EQ(msg.head(),
            "\x01"
            "FMPT 7");
  EXPECT_EQ(msg.orig().Point, 7);
  SplitText(msg, std::string("Hi\r\0junk", 8), SplitMode::Building);
  EXPECT_EQ(msg.body(), "Hi\r");
  EXPECT_EQ(msg.tail(), "");
  SplitText(msg, "AREA:X", SplitMode::Building);
  EXPECT_EQ(msg.areaName(), "X");
  EXPECT_EQ(msg.areaEnd(), "");
}

// The same message goes through every case. The expectations require each split to start again
// from these fixed-header nets and nodes, with zone and point 0, before the head's lines change
// them.
TEST(ParseKludge, HeadLinesSetAddressesAndFlags) {
  TPktMsg msg;
  msg.setOrigNet(5020);
  msg.setOrigNode(100);
  msg.setDestNet(5020);
  msg.setDestNode(200);
  // INTL names the destination first. FMPT and TOPT set points on either side of INTL. An FTN
  // MSGID address replaces the whole origin, domain included. A MSGID without a zone, with node
  // 70000, with text after the address or with an empty domain changes nothing. A REPLY with an
  // address sets the destination; one with a letter does not.
  const struct {
    const char* name;
    std::string head;
    TFtnAddr orig, dest;
  } cases[] = {
      {"preset from the fixed header", "", {0, 5020, 100, 0, ""}, {0, 5020, 200, 0, ""}},
      {"INTL then FMPT",
       "\x01INTL 2:5020/100 1:234/5\r\x01"
       "FMPT 7\r",
       {1, 234, 5, 7, ""},
       {2, 5020, 100, 0, ""}},
      {"FMPT and TOPT before INTL keep their points",
       "\x01"
       "FMPT 7\r\x01TOPT 3\r\x01INTL 2:5020/100 1:234/5\r",
       {1, 234, 5, 7, ""},
       {2, 5020, 100, 3, ""}},
      {"TOPT", "\x01TOPT 3\r", {0, 5020, 100, 0, ""}, {0, 5020, 200, 3, ""}},
      {"MSGID after INTL wins",
       "\x01INTL 2:5020/200 2:5020/100\r\x01"
       "FMPT 5\r"
       "\x01MSGID: 2:5020/100.9@fido 1234abcd\r",
       {2, 5020, 100, 9, "fido"},
       {2, 5020, 200, 0, ""}},
      // A MSGID sets the origin only with an FTN address; gated ids keep what the header,
      // INTL and FMPT gave.
      {"MSGID of gated mail",
       "\x01INTL 2:5020/200 2:5020/100\r\x01"
       "FMPT 5\r"
       "\x01MSGID: <id@host.example> 1a2b3c4d\r",
       {2, 5020, 100, 5, ""},
       {2, 5020, 200, 0, ""}},
      {"MSGID without a zone",
       "\x01MSGID: 5020/100 1a2b3c4d\r",
       {0, 5020, 100, 0, ""},
       {0, 5020, 200, 0, ""}},
      {"MSGID with a node out of range",
       "\x01MSGID: 2:5020/70000 1a2b3c4d\r",
       {0, 5020, 100, 0, ""},
       {0, 5020, 200, 0, ""}},
      {"MSGID with more after the address",
       "\x01MSGID: 2:5020/100x 1a2b3c4d\r",
       {0, 5020, 100, 0, ""},
       {0, 5020, 200, 0, ""}},
      {"MSGID with an empty domain",
       "\x01MSGID: 2:5020/100@ 1a2b3c4d\r",
       {0, 5020, 100, 0, ""},
       {0, 5020, 200, 0, ""}},
      {"MSGID with a point",
       "\x01MSGID: 2:5020/100.7 1a2b3c4d\r",
       {2, 5020, 100, 7, ""},
       {0, 5020, 200, 0, ""}},
      {"REPLY with an address",
       "\x01REPLY: 2:5020/300 1234abcd\r",
       {0, 5020, 100, 0, ""},
       {2, 5020, 300, 0, ""}},
      {"REPLY with a letter",
       "\x01REPLY: abc 1234\r",
       {0, 5020, 100, 0, ""},
       {0, 5020, 200, 0, ""}},
      {"unknown control line",
       "\x01"
       "CHRS: CP866 2\r",
       {0, 5020, 100, 0, ""},
       {0, 5020, 200, 0, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SplitText(msg, c.head + "Body\r" + '\0', SplitMode::Reading);
    EXPECT_EQ(msg.orig(), c.orig);
    EXPECT_EQ(msg.dest(), c.dest);
  }
}

// Each FLAGS line sets one entry per listed flag and clears the entries of the earlier line. DIR
// and HLD mark entries 0 and 10; CFM alone then leaves only entry 13.
TEST(ParseKludge, FlagsLineSetsItsMarksAndClearsTheOldOnes) {
  TPktMsg msg;
  ParseKludge(msg,
              "\x01"
              "FLAGS: DIR HLD\r");
  TFlagsArray want{};
  want[0] = want[10] = 1;
  EXPECT_EQ(msg.flagsArray(), want);
  ParseKludge(msg,
              "\x01"
              "FLAGS: CFM\r");
  want = {};
  want[13] = 1;
  EXPECT_EQ(msg.flagsArray(), want);
  EXPECT_EQ(MsgAttrText(msg), "RRc ");
}

TEST(BuildMsg, FillsTheFixedHeaderAndSplits) {
  // BuildMsg copies the numbers and cuts each text to its field: the date to 19 characters, the
  // 40-character to-name to 35 and the 80-character subject to 71. The unset cost comes out 0, and
  // the INTL line fills in both zones.
  const auto msg = BuildMsg({.origNode = 100,
                             .destNode = 200,
                             .origNet = 5020,
                             .destNet = 5021,
                             .attribute = 0x0101,
                             .date = "13 Dec 26  09:05:07 and more",
                             .toName = std::string(40, 'T'),
                             .fromName = "Vasily Pupkin",
                             .subject = std::string(80, 'S')},
                            "\x01INTL 2:5021/200 2:5020/100\rHello\r");
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->origNode(), 100);
  EXPECT_EQ(msg->destNode(), 200);
  EXPECT_EQ(msg->origNet(), 5020);
  EXPECT_EQ(msg->destNet(), 5021);
  EXPECT_EQ(msg->attribute(), 0x0101);
  EXPECT_EQ(msg->cost(), 0);
  EXPECT_EQ(msg->dateText(), "13 Dec 26  09:05:07");
  EXPECT_EQ(msg->toName(), std::string(35, 'T'));
  EXPECT_EQ(msg->fromName(), "Vasily Pupkin");
  EXPECT_EQ(msg->subject(), std::string(71, 'S'));
  EXPECT_EQ(msg->orig(), (TFtnAddr{2, 5020, 100, 0, ""}));
  EXPECT_EQ(msg->dest(), (TFtnAddr{2, 5021, 200, 0, ""}));
  EXPECT_EQ(msg->head(), "\x01INTL 2:5021/200 2:5020/100\r");
  EXPECT_EQ(msg->body(), "Hello\r");
  EXPECT_FALSE(msg->deleted());

  const auto empty = BuildMsg({}, "");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->HeadLen() + empty->BodyLen() + empty->TailLen(), 0);
}

// IntlLine writes the destination before the origin, the order the reader takes it in. PointLines
// writes nothing when both points are 0. SEEN-BY and PATH carry net and node only.
TEST(LinesWeWrite, AddressAndEchoControlLines) {
  const TFtnAddr orig{2, 5020, 1, 5, ""};
  const TFtnAddr dest{1, 234, 56, 7, ""};
  EXPECT_EQ(IntlLine(orig, dest), "\x01INTL 1:234/56 2:5020/1\r");
  EXPECT_EQ(PointLines(orig, dest),
            "\x01"
            "FMPT 5\r\x01TOPT 7\r");
  EXPECT_EQ(PointLines({2, 5020, 1, 0, ""}, {1, 234, 56, 0, ""}), "");
  EXPECT_EQ(SeenByPathLines(orig), "SEEN-BY: 5020/1\r\x01PATH: 5020/1\r");
}

// CR LF, a lone LF and LF CR each become one CR. Every NUL is dropped after the pairs are judged:
// in "x\r\0\ny" the NUL keeps CR and LF apart, so the LF becomes a second CR.
TEST(LinesWeWrite, LineEndsAsCr) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\r\nb\r\n", "a\rb\r"},
      {"a\nb\n", "a\rb\r"},
      {"a\n\rb", "a\rb"},
      {"a\n\nb", "a\r\rb"},
      {std::string("a\0b\r", 4), "ab\r"},
      {"\nab\n", "\rab\r"},
      {std::string("\0\n\0", 3), "\r"},
      {std::string("x\r\0\ny", 5), "x\r\ry"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithCrLineEnds(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace packet
