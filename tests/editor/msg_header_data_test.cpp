/*
 * Checks the editor's header record: its bytes as six length-prefixed short strings, its round
 * trip through ToRecord and FromRecord, and what FillMsgHeaderData takes from a built message.
 */
#include "session/msg_header_data.h"

#include <gtest/gtest.h>

#include "packet/msg_text.h"
#include "test_util.h"

namespace editor {
namespace {

TEST(MsgHeaderData, RecordBytesAreSixShortStringsInControlOrder) {
  TMsgHeaderData d{"Ann", "2:5020/1.5", "Bob", "2:5030/7", "Hi", "TEST"};
  const testutil::Bytes b = testutil::recordBytes(ToRecord(d));
  // The 286 bytes are from 37, origAddr 33, to 37, destAddr 33, subject 73 and area 73. Each field
  // opens with its length byte, for example 10 for the 10-character origin address.
  ASSERT_EQ(b.size(), 286u);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 'A');
  EXPECT_EQ(b[37], 10);  // origAddr after from's 37 bytes
  EXPECT_EQ(b[70], 3);   // to
  EXPECT_EQ(b[107], 8);  // destAddr
  EXPECT_EQ(b[140], 2);  // subject
  EXPECT_EQ(b[213], 4);  // area
  EXPECT_EQ(FromRecord(ToRecord(d)), d);
}

TEST(MsgHeaderData, FilledFromAMessage) {
  packet::MsgFields f;
  f.fromName = "Ann";
  f.toName = "Bob\rjunk";
  f.subject = "Subject";
  f.origNet = 5020;
  f.origNode = 1;
  auto msg = packet::BuildMsg(f,
                              "AREA:TEST\r\x01INTL 2:5030/7 2:5020/1\r\x01"
                              "FMPT 5\rbody\r");
  ASSERT_TRUE(msg);
  const TMsgHeaderData d = FillMsgHeaderData(*msg);
  EXPECT_EQ(d.from, "Ann");
  // The to name stops at its CR.
  EXPECT_EQ(d.to, "Bob");
  EXPECT_EQ(d.subject, "Subject");
  EXPECT_EQ(d.area, "TEST");
  // The origin comes from INTL's second address plus the FMPT point; a message with no zone gives
  // an empty origin.
  EXPECT_EQ(d.origAddr, "2:5020/1.5");
  EXPECT_EQ(d.destAddr, "2:5030/7");

  packet::MsgFields zoneless;
  auto plain = packet::BuildMsg(zoneless, "text\r");
  ASSERT_TRUE(plain);
  EXPECT_EQ(FillMsgHeaderData(*plain).origAddr, "");
}

}  // namespace
}  // namespace editor
