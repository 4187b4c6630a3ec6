/*
 * Checks reading and writing of single message records. record builds a record as it lies in a
 * packet: type word, six fixed words, a 20-byte date field, then NUL-terminated to-name,
 * from-name, subject and text, with 34 bytes before the first name. withEnd adds the zero type
 * word that ends a packet. Tests feed these bytes to ReadMessage through memory or file streams
 * and check the parsed fields, the split of the text into area, head, body and tail, and the
 * outcome and error codes. They also cover realignment after a shifted record and that
 * WriteMessage reproduces the record byte for byte.
 */
#include "packet/pkt_msg.h"

#include <gtest/gtest.h>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;

// A packed message record as on disk: type 2, fixed header, names, subject, text + NUL.
Bytes record(std::string_view to, std::string_view from, std::string_view subject,
             std::string_view text, std::uint16_t type = 2) {
  // The type word goes low byte first, and each fixed word follows the same way. The first two
  // read back as origin and destination node and the fifth as the attribute.
  Bytes b{static_cast<std::uint8_t>(type & 0xFF), static_cast<std::uint8_t>(type >> 8)};
  const std::uint16_t words[] = {100, 200, 5020, 5020, 0x0101, 0};
  for (auto w : words) {
    b.push_back(static_cast<std::uint8_t>(w & 0xFF));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  // 19 characters plus the NUL below fill 20 bytes, so type, words and date take 2 + 12 + 20 = 34
  // bytes, the offset other tests count from.
  const std::string date = "13 Dec 26  09:05:07";
  b.insert(b.end(), date.begin(), date.end());
  b.push_back(0);
  // Each name gets its NUL even when empty, so an empty name is a single zero byte.
  for (auto s : {to, from, subject}) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  }
  // The record ends at the text's NUL with no end word; without withEnd that NUL is the stream's
  // last byte, which the failure table counts as damage.
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
  return b;
}

Bytes withEnd(Bytes b) {
  b.push_back(0);
  b.push_back(0);
  return b;
}

Bytes writeOne(const TPktMsg& msg) {
  MemoryStream out;
  EXPECT_TRUE(WriteMessage(msg, out));
  return out.data();
}

TEST(ReadMessage, ReadsEveryFieldAndWritesTheSameBytes) {
  // The AREA line leaves the body for areaName, kludges before the text go to head, and the
  // SEEN-BY and PATH lines form the tail, 18 + 16 = 34 bytes.
  const std::string text = std::string("AREA:NET.CHAT\r\x01MSGID: 2:5020/100.5 1234abcd\r") +
                           "Hello, All!\r--- \r * Origin: Home (2:5020/100.5)\r" +
                           "SEEN-BY: 5020/200\r\x01PATH: 5020/100\r";
  const Bytes rec = record("All", "Vasily Pupkin", "Hello", text);
  MemoryStream s(withEnd(rec));
  TPktMsg msg;
  ASSERT_EQ(ReadMessage(s, msg).outcome, ReadOutcome::Message);
  // The reader stops right after the text's NUL and leaves the end word for the next call.
  EXPECT_EQ(s.position(), rec.size());
  EXPECT_EQ(msg.origNode(), 100);
  EXPECT_EQ(msg.destNode(), 200);
  EXPECT_EQ(msg.attribute(), 0x0101);
  EXPECT_EQ(msg.dateText(), "13 Dec 26  09:05:07");
  EXPECT_EQ(msg.toName(), "All");
  EXPECT_EQ(msg.fromName(), "Vasily Pupkin");
  EXPECT_EQ(msg.subject(), "Hello");
  EXPECT_EQ(msg.areaName(), "NET.CHAT");
  EXPECT_EQ(msg.areaText(), "NET.CHAT");
  // The fixed words carry no zone or point, so zone 2 and point 5 come from addresses in the text.
  EXPECT_EQ(msg.orig(), (TFtnAddr{2, 5020, 100, 5, ""}));
  EXPECT_EQ(msg.head(), "\x01MSGID: 2:5020/100.5 1234abcd\r");
  EXPECT_EQ(msg.TailLen(), 34);
  EXPECT_EQ(testutil::firstDiff(writeOne(msg), rec), "");
  // Meeting the zero type word answers End with msgOk, not a failure.
  const MessageRead end = ReadMessage(s, msg);
  EXPECT_EQ(end.outcome, ReadOutcome::End);
  EXPECT_EQ(end.error, msgOk);
}

TEST(ReadMessage, RoundTripsEveryTextShape) {
  // Shapes that could upset the split: an empty text, a tail without CR, a lone kludge, and area
  // lines alone, with CR LF or with an empty name. There are also 300- and 255-character lines, a
  // 300-character area name and stray line ends, and each must come back byte for byte.
  const std::string texts[] = {
      "",
      "Hi\rSEEN-BY: 5020/1",
      "\x01PID: x",
      "AREA:X",
      "AREA:X\r\nHi\r\n",
      "AREA:\rHi\r",
      "a\r\x01X\rb\r",
      std::string(300, 'a') +
          "\r\x01"
          "FLAGS: DIR\r" +
          std::string(255, 'b') + "SEEN-BY: 1/1\r",
      "AREA:" + std::string(300, 'N') + "\rHi\r",
      "\n\n\r\r\x01\r",
  };
  for (const auto& text : texts) {
    // The trace shows the start of the text in hex, since the texts hold control characters.
    SCOPED_TRACE(testutil::hex(testutil::bytesOf(text.substr(0, 20))));
    const Bytes rec = record("To", "From", "Subj", text);
    MemoryStream s(withEnd(rec));
    TPktMsg msg;
    ASSERT_EQ(ReadMessage(s, msg).outcome, ReadOutcome::Message);
    EXPECT_EQ(testutil::firstDiff(writeOne(msg), rec), "");
  }
}

TEST(ReadMessage, NamesWithoutNulKeepWidthMinusOneAndUseTheWholeField) {
  // A to-name of 40 characters: 35 kept, the from-name starts 36 bytes in.
  Bytes rec = record(std::string(40, 'T'), "", "Subj", "Hi\r");
  MemoryStream s(withEnd(rec));
  TPktMsg msg;
  ASSERT_EQ(ReadMessage(s, msg).outcome, ReadOutcome::Message);
  // After the 36 bytes, the rest of the name and its NUL make the from-name "TTTT", the
  // from-name's own NUL gives an empty subject, and "Subj" becomes the body.
  EXPECT_EQ(msg.toName(), std::string(35, 'T'));
  EXPECT_EQ(msg.fromName(), "TTTT");
  EXPECT_EQ(msg.subject(), "");
  EXPECT_EQ(msg.body(), "Subj");
  // Written back, each string has its NUL again.
  EXPECT_EQ(testutil::firstDiff(writeOne(msg), record(std::string(35, 'T'), "TTTT", "", "Subj")),
            "");
}

TEST(ReadMessage, Failures) {
  const Bytes good = record("All", "Me", "Subj", "Hi\r");
  Bytes noNul = good;
  noNul.pop_back();
  // After the 34 fixed bytes come a to-name "A" and a from-name "BC" that the stream ends before
  // its NUL.
  Bytes cutAfterTo(good.begin(), good.begin() + 34);  // type and fixed header
  cutAfterTo.insert(cutAfterTo.end(), {'A', 0, 'B', 'C'});
  // An empty stream counts as damage but half a type word as a read failure; type 0 ends the
  // packet with code 0 whatever follows; a complete record whose NUL is the last byte still fails.
  const struct {
    const char* name;
    Bytes bytes;
    ReadOutcome want;
    int code;
  } cases[] = {
      {"empty stream", {}, ReadOutcome::Failed, msgDamaged},
      {"type 0 ends the packet", {0, 0, 2, 0}, ReadOutcome::End, 0},
      {"half a type word", {2}, ReadOutcome::Failed, msgReadFailed},
      {"unknown type", withEnd(record("A", "B", "C", "D", 7)), ReadOutcome::Failed, msgBadType},
      {"fewer than 36 bytes after the type", Bytes{2, 0, 1, 2, 3}, ReadOutcome::Failed, msgDamaged},
      {"text without NUL", noNul, ReadOutcome::Failed, msgDamaged},
      {"from-name runs past the end", cutAfterTo, ReadOutcome::Failed, msgDamaged},
      {"NUL is the last byte", good, ReadOutcome::Failed, msgDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream s(c.bytes);
    TPktMsg msg;
    const MessageRead read = ReadMessage(s, msg);
    EXPECT_EQ(read.outcome, c.want);
    EXPECT_EQ(read.error, c.code);
  }
}

TEST(ReadMessage, RealignsARecordShiftedByOneByte) {
  // The first text's NUL came after the next record's type word: the reader takes the
  // 02 into the first text, meets 00 64 as a type word, and finds the 2 two bytes back.
  const Bytes first = record("A", "B", "C", "One\r");
  const Bytes second = record("D", "E", "F", "Two\r");
  Bytes damaged(first.begin(), first.end() - 1);  // first text without its NUL
  damaged.insert(damaged.end(), {2, 0, 0});       // type word, then the lost NUL
  damaged.insert(damaged.end(), second.begin() + 2, second.end());
  damaged = withEnd(damaged);
  MemoryStream s(damaged);
  TPktMsg msg;
  const MessageRead one = ReadMessage(s, msg);
  ASSERT_EQ(one.outcome, ReadOutcome::Message);
  // The stray 02 stays in the first body, and that read reports no realignment because its own
  // record parsed.
  EXPECT_EQ(msg.body(), "One\r\x02");
  EXPECT_FALSE(one.realigned);
  const MessageRead two = ReadMessage(s, msg);
  ASSERT_EQ(two.outcome, ReadOutcome::Message);
  // Only the record found by stepping back is flagged.
  EXPECT_TRUE(two.realigned);
  EXPECT_EQ(msg.toName(), "D");
  EXPECT_EQ(msg.body(), "Two\r");
  const MessageRead end = ReadMessage(s, msg);
  EXPECT_EQ(end.outcome, ReadOutcome::End);
  EXPECT_EQ(end.error, msgOk);
}

TEST(ReadMessage, EveryCutOfAGoodRecordFailsCleanly) {
  const Bytes full = withEnd(record("All", "Vasily Pupkin", "Hello", "\x01PID: x\rHi\r"));
  // Cuts run up to the record without its end word; no cut keeps any byte of that word.
  for (std::size_t cut = 0; cut < full.size() - 1; ++cut) {
    SCOPED_TRACE(cut);
    MemoryStream s(std::span{full}.first(cut));
    TPktMsg msg;
    const MessageRead read = ReadMessage(s, msg);
    EXPECT_EQ(read.outcome, ReadOutcome::Failed);
    EXPECT_NE(read.error, msgOk);
    EXPECT_LE(s.position(), cut + 3);  // each string may step one past a cut end
  }
}

TEST(ReadMessage, LongTextsThroughSmallAndLargeFileBuffers) {
  testutil::TempDir dir;
  std::string text;
  // At least 70000 bytes of numbered lines; with the 16-byte buffer every string read crosses many
  // refills, yet the body must match exactly.
  for (int i = 0; text.size() < 70000; ++i) text += "Line " + std::to_string(i) + "\r";
  const Bytes rec = record("All", "Me", "Big", text);
  const auto path = (dir / "big.bin").string();
  testutil::writeFile(path, withEnd(rec));
  for (std::size_t buffer : {std::size_t{16}, kFileBufferSize, kPacketBufferSize}) {
    SCOPED_TRACE(buffer);
    FileStream s(path, OpenMode::OpenRead, buffer);
    TPktMsg msg;
    ASSERT_EQ(ReadMessage(s, msg).outcome, ReadOutcome::Message);
    EXPECT_EQ(msg.body(), text);
    EXPECT_EQ(ReadMessage(s, msg).outcome, ReadOutcome::End);
  }
}

TEST(WriteMessage, DeletedWritesNothingAndAFailureAnswersFalse) {
  TPktMsg msg;
  msg.setDeleted(true);
  // A deleted message writes no bytes yet counts as success.
  EXPECT_TRUE(writeOne(msg).empty());
  msg.setDeleted(false);
  MemoryStream full;
  // Twenty bytes is less than the 34 fixed bytes, so the write must fail.
  full.limitSize(20);
  EXPECT_FALSE(WriteMessage(msg, full));
}

TEST(WriteMessage, AreaLineComesBeforeTheHead) {
  auto msg = BuildMsg({.toName = "All", .fromName = "Me", .subject = "S"},
                      "\x01MSGID: 1:2/3 00000000\rHi\r");
  ASSERT_TRUE(msg);
  // The area is set after building, yet the writer puts the AREA line first, ahead of the MSGID
  // kludge.
  msg->setAreaName("NET.CHAT");
  const Bytes out = writeOne(*msg);
  // Skips the 34 fixed bytes and the names "All", "Me" and "S" with their NULs, 4 + 3 + 2 bytes.
  const std::string tail(out.begin() + 34 + 4 + 3 + 2, out.end());
  static const char kWant[] = "AREA:NET.CHAT\r\x01MSGID: 1:2/3 00000000\rHi\r";
  EXPECT_EQ(tail, std::string(kWant, sizeof kWant));  // with the final NUL
}

TEST(WriteMessage, AFullNameFieldStillGetsItsNul) {
  TPktMsg msg;
  msg.setPart(MsgPart::ToName, std::string(36, 'X'));  // 36 characters, past the setter's cut
  const Bytes out = writeOne(msg);
  ASSERT_GE(out.size(), 34u + 36u);
  EXPECT_EQ(out[34 + 35], 0);  // 35 characters and the NUL
  MemoryStream back(withEnd(out));
  TPktMsg again;
  ASSERT_EQ(ReadMessage(back, again).outcome, ReadOutcome::Message);
  // Read back, the field gives the same 35 characters the reader keeps from an unterminated name.
  EXPECT_EQ(again.toName(), std::string(35, 'X'));
}

}  // namespace
}  // namespace packet
