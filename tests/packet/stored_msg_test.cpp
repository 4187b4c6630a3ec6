/*
 * Checks the stored-message record. ReadStoredMsg parses a 190-byte header and then the message
 * text. The header is four NUL-terminated text fields of 36, 36, 72 and 20 bytes, then thirteen
 * little-endian 16-bit words. WriteStoredMsg must give back the same bytes, including filler after
 * each field's NUL and anything after the text's NUL. StoredMsgFromPkt and PktMsgFromStored
 * convert between this record and a packet message built by BuildMsg. ReadStoredMsgFile and
 * WriteStoredMsgFile wrap the byte functions with file checks and status codes.
 */
#include "packet/stored_msg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "packet/msg_text.h"
#include "packet/stream.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;

// Writes v low byte first, so 5020 (0x139C) becomes 0x9C then 0x13, the order in which every
// header word is checked below.
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A field of width bytes: the text, a NUL, then filler (as a tosser that leaves its
// buffer uninitialised writes it).
void putField(Bytes& b, std::string_view text, std::size_t width, std::uint8_t filler = 0) {
  // Byte i is the text while i < text.size(), the NUL exactly at text.size(), and filler after it;
  // a text as long as width or longer gets no NUL and is cut at width.
  for (std::size_t i = 0; i < width; ++i)
    b.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i])
                                : (i == text.size() ? 0 : filler));
}

// A stored-message file built byte by byte, every numeric field distinct.
Bytes storedFile(std::string_view text, std::uint8_t filler = 0) {
  // The four fields add up to 164 bytes and the 13 words to 26 more, making the 190-byte header;
  // the words follow the record's order, timesRead first and nextReply last, as
  // ReadsEveryFieldAtItsOffset maps them.
  Bytes b;
  putField(b, "Ivan Petrov", 36, filler);
  putField(b, "Vasily Pupkin", 36, filler);
  putField(b, "Hello there", 72, filler);
  putField(b, "13 Dec 26  09:05:07", 20, filler);
  const std::uint16_t words[] = {3,      200,    100,    7,      5020,   5021,  0x5B8D,
                                 0x4821, 0x5B8E, 0x4822, 0x1111, 0x0181, 0x2222};
  for (auto w : words) put16(b, w);
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

TEST(StoredMsg, ReadsEveryFieldAtItsOffset) {
  // The text is given with its length so that its final NUL becomes part of the file, 190 + 32
  // bytes in all.
  const Bytes file = storedFile(std::string_view("\x01INTL 2:5020/200 2:5021/100\rHi\r\0", 32));
  ASSERT_EQ(file.size(), 190u + 32u);
  TStoredMsg m;
  ASSERT_TRUE(ReadStoredMsg(file, m));
  EXPECT_EQ(m.fromNameText(), "Ivan Petrov");
  EXPECT_EQ(m.toNameText(), "Vasily Pupkin");
  EXPECT_EQ(m.subjectText(), "Hello there");
  EXPECT_EQ(m.dateText(), "13 Dec 26  09:05:07");
  EXPECT_EQ(m.timesRead, 3);
  EXPECT_EQ(m.destNode, 200);
  EXPECT_EQ(m.origNode, 100);
  EXPECT_EQ(m.cost, 7);
  EXPECT_EQ(m.origNet, 5020);
  EXPECT_EQ(m.destNet, 5021);
  EXPECT_EQ(m.writtenDate, 0x5B8D);
  EXPECT_EQ(m.writtenTime, 0x4821);
  EXPECT_EQ(m.arrivedDate, 0x5B8E);
  EXPECT_EQ(m.arrivedTime, 0x4822);
  EXPECT_EQ(m.replyTo, 0x1111);
  EXPECT_EQ(m.attribute, 0x0181);
  EXPECT_EQ(m.nextReply, 0x2222);
  // messageText stops before the NUL, but the record keeps all 32 text bytes, which is why the
  // write below reproduces the file exactly.
  EXPECT_EQ(m.messageText(), "\x01INTL 2:5020/200 2:5021/100\rHi\r");
  EXPECT_EQ(WriteStoredMsg(m), file) << testutil::firstDiff(WriteStoredMsg(m), file);
}

TEST(StoredMsg, WritesEveryFieldAtItsOffset) {
  TStoredMsg m;
  m.fromName[0] = 'A';
  m.toName[0] = 'B';
  m.subject[0] = 'C';
  m.dateTime[0] = 'D';
  // Each word has two different bytes, so a field written at the wrong offset or in the wrong byte
  // order fails its own check.
  m.timesRead = 0x0102;
  m.destNode = 0x0304;
  m.origNode = 0x0506;
  m.cost = 0x0708;
  m.origNet = 0x090A;
  m.destNet = 0x0B0C;
  m.writtenDate = 0x0D0E;
  m.writtenTime = 0x0F10;
  m.arrivedDate = 0x1112;
  m.arrivedTime = 0x1314;
  m.replyTo = 0x1516;
  m.attribute = 0x1718;
  m.nextReply = 0x191A;
  m.text = std::string("X\0", 2);
  const Bytes b = WriteStoredMsg(m);
  // 190 header bytes plus the two text bytes: the writer adds no NUL of its own, and the one at
  // 191 comes from text.
  ASSERT_EQ(b.size(), 192u);
  EXPECT_EQ(b[0], 'A');
  EXPECT_EQ(b[36], 'B');
  EXPECT_EQ(b[72], 'C');
  EXPECT_EQ(b[144], 'D');
  const struct {
    std::size_t at;
    std::uint16_t want;
  } words[] = {{164, 0x0102}, {166, 0x0304}, {168, 0x0506}, {170, 0x0708}, {172, 0x090A},
               {174, 0x0B0C}, {176, 0x0D0E}, {178, 0x0F10}, {180, 0x1112}, {182, 0x1314},
               {184, 0x1516}, {186, 0x1718}, {188, 0x191A}};
  for (const auto& w : words) {
    EXPECT_EQ(b[w.at], w.want & 0xFF) << "offset " << w.at;
    EXPECT_EQ(b[w.at + 1], w.want >> 8) << "offset " << w.at;
  }
  EXPECT_EQ(b[190], 'X');
  EXPECT_EQ(b[191], 0);
  // The rest of each field of a default record is written as zeros; the second and the last byte
  // of each of the four fields are checked.
  for (std::size_t i : {1u, 35u, 37u, 71u, 73u, 143u, 145u, 163u}) EXPECT_EQ(b[i], 0) << i;
}

TEST(StoredMsg, SizesAroundTheHeader) {
  // A 196-byte file, the header followed by "Body\r" and its NUL; each case reads a prefix of it.
  const Bytes whole = storedFile(std::string_view("Body\r\0", 6));
  const struct {
    std::size_t size;
    bool reads;
    std::string_view text;
  } cases[] = {
      {0, false, ""},        {1, false, ""},
      {189, false, ""},      {190, true, ""},  // exactly the header: empty text
      {191, true, "B"},                        // a text without its NUL runs to the end of the file
      {196, true, "Body\r"},                   // text and NUL
  };
  for (const auto& c : cases) {
    TStoredMsg m;
    // A marker: a failed read must leave the record as it was, so cost still holding 77 shows
    // nothing was stored into it.
    m.cost = 77;
    const bool ok = ReadStoredMsg(std::span(whole).first(c.size), m);
    EXPECT_EQ(ok, c.reads) << c.size;
    if (!ok) {
      EXPECT_EQ(m.cost, 77) << "a failed read changed the record, size " << c.size;
      continue;
    }
    EXPECT_EQ(m.messageText(), c.text) << c.size;
    // Writing back gives exactly the prefix that was read, so a text cut off without its NUL (191
    // bytes) is written without one too.
    EXPECT_EQ(WriteStoredMsg(m), Bytes(whole.begin(), whole.begin() + c.size)) << c.size;
  }
}

TEST(StoredMsg, TextEndsAtItsFirstNulAndLaterBytesAreKept) {
  const Bytes file = storedFile(std::string_view("Text\r\0junk\0more", 15));
  TStoredMsg m;
  ASSERT_TRUE(ReadStoredMsg(file, m));
  EXPECT_EQ(m.messageText(), "Text\r");
  // All 15 text bytes stay in the record, though messageText and the packet body stop at the first
  // NUL.
  EXPECT_EQ(m.text.size(), 15u);
  EXPECT_EQ(WriteStoredMsg(m), file);
  const auto built = PktMsgFromStored(m);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->body(), "Text\r");
}

// A tosser that leaves its buffers uninitialised writes garbage after each field's NUL.
TEST(StoredMsg, BytesAfterTheNulOfAFieldAreNotUsed) {
  // Filler 0xA5 follows each NUL; "Ivan Petrov" is 11 bytes, so fromName[20] is filler.
  const Bytes file = storedFile(std::string_view("Hi\r\0", 4), 0xA5);
  TStoredMsg m;
  ASSERT_TRUE(ReadStoredMsg(file, m));
  EXPECT_EQ(m.fromNameText(), "Ivan Petrov");
  EXPECT_EQ(m.toNameText(), "Vasily Pupkin");
  EXPECT_EQ(m.subjectText(), "Hello there");
  EXPECT_EQ(m.dateText(), "13 Dec 26  09:05:07");
  EXPECT_EQ(static_cast<std::uint8_t>(m.fromName[20]), 0xA5);  // kept as read
  EXPECT_EQ(WriteStoredMsg(m), file);
  const auto built = PktMsgFromStored(m);
  ASSERT_TRUE(built);
  // The packet message also takes each field only up to its NUL, leaving the filler out.
  EXPECT_EQ(built->fromName(), "Ivan Petrov");
  EXPECT_EQ(built->toName(), "Vasily Pupkin");
  EXPECT_EQ(built->subject(), "Hello there");
  EXPECT_EQ(built->dateText(), "13 Dec 26  09:05:07");
}

TEST(StoredMsg, FieldsWithoutANulAreTakenWhole) {
  TStoredMsg m;
  m.fromName.fill('F');
  m.subject.fill('S');
  m.dateTime.fill('9');
  // With no NUL a field's text is its full width: 36, 72 and 20 bytes.
  EXPECT_EQ(m.fromNameText(), std::string(36, 'F'));
  EXPECT_EQ(m.subjectText(), std::string(72, 'S'));
  EXPECT_EQ(m.dateText(), std::string(20, '9'));
  EXPECT_EQ(m.toNameText(), "");
  // A packet message holds at most 35 and 71 characters and a 19-character date.
  const auto built = PktMsgFromStored(m);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->fromName(), std::string(35, 'F'));
  EXPECT_EQ(built->subject(), std::string(71, 'S'));
  EXPECT_EQ(built->dateText(), std::string(19, '9'));
}

TEST(StoredMsg, RoundTripWriteReadWrite) {
  TStoredMsg m;
  // Filler 0x5A and the bytes after the text's NUL must both survive two reads and writes
  // unchanged.
  ASSERT_TRUE(ReadStoredMsg(storedFile(std::string_view("AREA:TEST\rA\rB\r\0tail", 20), 0x5A), m));
  const Bytes first = WriteStoredMsg(m);
  TStoredMsg again;
  ASSERT_TRUE(ReadStoredMsg(first, again));
  EXPECT_EQ(again, m);
  EXPECT_EQ(WriteStoredMsg(again), first);
}

// Header values matching storedFile's, with a shorter subject, shared by the export tests.
MsgFields fields() {
  MsgFields f;
  f.origNode = 100;
  f.destNode = 200;
  f.origNet = 5020;
  f.destNet = 5021;
  f.attribute = 0x0181;
  f.date = "13 Dec 26  09:05:07";
  f.toName = "Vasily Pupkin";
  f.fromName = "Ivan Petrov";
  f.subject = "Hello";
  return f;
}

TEST(StoredMsg, ExportBytesFieldByField) {
  const auto msg = BuildMsg(fields(), "AREA:TEST\r\x01MSGID: 2:5020/100 12345678\rBody\r--- \r");
  ASSERT_TRUE(msg);
  // 13 Dec 2026 09:05:14 as a packed DOS stamp: date high, time low.
  const std::uint32_t date = (46u << 9) | (12u << 5) | 13u;
  const std::uint32_t time = (9u << 11) | (5u << 5) | 7u;
  const TStoredMsg m = StoredMsgFromPkt(*msg, date << 16 | time);
  Bytes want;
  putField(want, "Ivan Petrov", 36);
  putField(want, "Vasily Pupkin", 36);
  putField(want, "Hello", 72);
  putField(want, "13 Dec 26  09:05:07", 20);
  // Times read and cost are written as 0; nodes and nets come from the packet fields.
  for (std::uint16_t w : {0, 200, 100, 0, 5020, 5021}) put16(want, w);
  put16(want, static_cast<std::uint16_t>(date));  // the date's word first
  put16(want, static_cast<std::uint16_t>(time));
  // Arrival date and time and the reply links stay 0; of these last five words only the attribute
  // is copied.
  for (std::uint16_t w : {0, 0, 0, 0x0181, 0}) put16(want, w);
  const std::string text = "AREA:TEST\r\x01MSGID: 2:5020/100 12345678\rBody\r--- \r";
  want.insert(want.end(), text.begin(), text.end());
  // Export ends the text with a single NUL, so the file is 190 bytes plus the text length plus
  // one.
  want.push_back(0);
  const Bytes got = WriteStoredMsg(m);
  EXPECT_EQ(got, want) << testutil::firstDiff(got, want);
}

TEST(StoredMsg, ExportWithoutAreaNameWritesNoAreaLine) {
  const auto msg = BuildMsg(fields(), "Body\r");
  ASSERT_TRUE(msg);
  const TStoredMsg m = StoredMsgFromPkt(*msg, 0);
  // Only the body and a NUL: no AREA line is added when the message has no area.
  EXPECT_EQ(m.text, std::string("Body\r\0", 6));
}

TEST(StoredMsg, ExportThenImportKeepsTheMessage) {
  // The INTL, FMPT and TOPT lines carry the zone and point numbers that orig() and dest() must
  // rebuild after the round trip.
  const std::string text =
      "AREA:R50.SYSOP\r\x01INTL 2:5021/200 2:5020/100\r\x01"
      "FMPT 3\r\x01TOPT 4\r"
      "Line one\rLine two\r--- \r * Origin: here (2:5020/100.3)\rSEEN-BY: 5020/100\r";
  const auto msg = BuildMsg(fields(), text);
  ASSERT_TRUE(msg);
  TStoredMsg read;
  // Packet to record to bytes to record to packet, with an arbitrary stamp.
  ASSERT_TRUE(ReadStoredMsg(WriteStoredMsg(StoredMsgFromPkt(*msg, 0x12345678)), read));
  const auto back = PktMsgFromStored(read);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fromName(), msg->fromName());
  EXPECT_EQ(back->toName(), msg->toName());
  EXPECT_EQ(back->subject(), msg->subject());
  EXPECT_EQ(back->dateText(), msg->dateText());
  EXPECT_EQ(back->attribute(), msg->attribute());
  EXPECT_EQ(back->origNet(), msg->origNet());
  EXPECT_EQ(back->origNode(), msg->origNode());
  EXPECT_EQ(back->destNet(), msg->destNet());
  EXPECT_EQ(back->destNode(), msg->destNode());
  EXPECT_EQ(back->areaName(), "R50.SYSOP");
  EXPECT_EQ(back->head(), msg->head());
  EXPECT_EQ(back->body(), msg->body());
  EXPECT_EQ(back->tail(), msg->tail());
  EXPECT_EQ(back->orig(), msg->orig());
  EXPECT_EQ(back->dest(), msg->dest());
  // Points 3 and 4 come from FMPT and TOPT, zone 2 from INTL.
  EXPECT_EQ(back->orig().Point, 3);
  EXPECT_EQ(back->dest().Zone, 2);
  EXPECT_EQ(back->dest().Point, 4);
  // Times read, cost, reply links and date stamps are not carried.
  EXPECT_EQ(read.timesRead, 0);
  EXPECT_EQ(read.cost, 0);
  EXPECT_EQ(read.replyTo, 0);
  EXPECT_EQ(read.nextReply, 0);
  EXPECT_EQ(read.arrivedDate, 0);
  EXPECT_EQ(read.arrivedTime, 0);
}

TEST(StoredMsgFile, ReadsAndWritesFiles) {
  testutil::TempDir dir;
  // Filler 0x33 after each NUL checks that the file writer, like WriteStoredMsg, puts the field
  // bytes back as read.
  const Bytes file = storedFile(std::string_view("Hi\r\0", 4), 0x33);
  TStoredMsg m;
  ASSERT_TRUE(ReadStoredMsg(file, m));
  const std::string path = (dir / "note.msg").string();
  ASSERT_TRUE(WriteStoredMsgFile(path, m));
  EXPECT_EQ(testutil::readFile(path), file);
  TStoredMsg back;
  EXPECT_EQ(ReadStoredMsgFile(path, back), stOk);
  EXPECT_EQ(back, m);
}

TEST(StoredMsgFile, ErrorOutcomes) {
  testutil::TempDir dir;
  const Bytes whole = storedFile("");
  // 189 bytes, one short of the header.
  testutil::writeFile(dir / "short.msg", std::span(whole).first(189));
  testutil::writeFile(dir / "empty.msg", Bytes{});
  testutil::writeFile(dir / "header.msg", whole);
  // Sparse files: the largest text a stored message may bring, and one byte more (refused
  // before anything is read), and a whole gigabyte.
  const auto sparse = [&](const char* name, std::uint64_t size) {
    testutil::writeFile(dir / name, whole);
    // resize_file extends the file with zeros, so the text of these files starts with a NUL byte.
    std::filesystem::resize_file(dir / name, size);
  };
  sparse("largest.msg", kStoredMsgHeaderSize + kMaxStoredMsgText);
  sparse("too-large.msg", kStoredMsgHeaderSize + kMaxStoredMsgText + 1);
  sparse("gigabyte.msg", std::uint64_t{1} << 30);
  const struct {
    const char* name;
    int status;
  } cases[] = {{"missing.msg", stCannotOpen},
               {"short.msg", stReadPastEnd},
               {"empty.msg", stReadPastEnd},
               {"header.msg", stOk},
               {"largest.msg", stOk},
               {"too-large.msg", kStoredMsgTooLarge},
               {"gigabyte.msg", kStoredMsgTooLarge}};
  for (const auto& c : cases) {
    TStoredMsg m;
    // As above, a marker showing that a failed read leaves the record untouched.
    m.cost = 99;
    EXPECT_EQ(ReadStoredMsgFile((dir / c.name).string(), m), c.status) << c.name;
    // A failed read must leave 99 in place; otherwise the text is empty, for largest.msg because
    // its text starts with a NUL byte.
    if (c.status != stOk)
      EXPECT_EQ(m.cost, 99) << c.name;
    else
      EXPECT_EQ(m.messageText(), "") << c.name;
  }
}

TEST(StoredMsgFile, OnlyARegularFileIsReadAndAFifoIsNeverWaitedOn) {
  testutil::TempDir dir;
  const std::filesystem::path fifo = dir / "pipe.msg";
  // mkfifo makes a named pipe, and a plain blocking open of it for reading waits for a writer, so
  // each read runs on its own thread with a 20-second limit.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path sub = dir / "folder.msg";
  std::filesystem::create_directory(sub);
  // A pipe, a directory and /dev/zero, which has no end, must all be refused with stCannotOpen.
  for (const std::filesystem::path& p : {fifo, sub, std::filesystem::path("/dev/zero")}) {
    auto done = std::async(std::launch::async, [&] {
      TStoredMsg m;
      return ReadStoredMsgFile(p.string(), m);
    });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << p;
    EXPECT_EQ(done.get(), stCannotOpen) << p;
  }
}

TEST(StoredMsgFile, FailedWriteKeepsTheOldFile) {
  testutil::TempDir dir;
  const std::string path = (dir / "old.msg").string();
  const Bytes old = storedFile("old");
  testutil::writeFile(path, old);
  // The directory becomes read and search only, so no new file can be made in it, and the file
  // itself read only, so the write cannot go through either way.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  TStoredMsg m;
  std::string why;
  const bool ok = WriteStoredMsgFile(path, m, &why);
  // Write permission is restored at once, before the checks, so the temporary directory can still
  // be removed.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(why.empty());
  // The old bytes must still be on disk after the failed write.
  EXPECT_EQ(testutil::readFile(path), old);
}

}  // namespace
}  // namespace packet
