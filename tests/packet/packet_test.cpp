/*
 * Tests loading packets from a stream with TPacket::Load and writing them back with Store. Load
 * returns a PacketLoad that may hold a packet, along with header and message error codes, the
 * offset where damage was met, and repaired and modified flags. The tests check these fields for
 * damaged input, and check that stored bytes load and store again unchanged. threeMessages builds
 * a three-message packet in memory, and messageOffsets finds its records so a test can damage one
 * at a known place.
 */
#include "packet/packet.h"

#include <gtest/gtest.h>

#include <random>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;

TPktHeader sampleHeader() {
  return NewHeader({.orig = {2, 5020, 100, 5, ""},
                    .dest = {2, 5020, 200, 0, ""},
                    .when = {2026, 12, 13, 9, 5, 7},
                    .baud = 2400,
                    .password = "PW"});
}

std::unique_ptr<TPktMsg> sampleMsg(const std::string& subject, const std::string& text) {
  return BuildMsg({.origNode = 100,
                   .destNode = 200,
                   .origNet = 5020,
                   .destNet = 5020,
                   .attribute = 0x0001,
                   .date = "13 Dec 26  09:05:07",
                   .toName = "Sysop",
                   .fromName = "Vasily Pupkin",
                   .subject = subject},
                  text);
}

// A packet of three messages as bytes.
Bytes threeMessages() {
  auto pkt = TPacket::FromHeader(sampleHeader());
  pkt->Messages.push_back(sampleMsg("One",
                                    "\x01INTL 2:5020/200 2:5020/100\r\x01"
                                    "FMPT 5\rFirst\r"));
  pkt->Messages.push_back(sampleMsg("Two", "AREA:NET.CHAT\rSecond\rSEEN-BY: 5020/200\r"));
  pkt->Messages.push_back(sampleMsg("Three", "Third\r"));
  MemoryStream out;
  EXPECT_TRUE(pkt->Store(out));
  return out.data();
}

PacketLoad load(const Bytes& bytes) {
  MemoryStream s(bytes);
  return TPacket::Load(s);
}

Bytes store(TPacket& pkt) {
  MemoryStream out;
  EXPECT_TRUE(pkt.Store(out));
  return out.data();
}

// Offsets of the messages' type words in a well-formed packet.
std::vector<std::size_t> messageOffsets(const Bytes& bytes) {
  std::vector<std::size_t> at;
  std::size_t pos = kPktHeaderSize;
  // Stops at the first word whose low byte is not 2, such as the terminator's zeros.
  while (pos + 2 <= bytes.size() && bytes[pos] == 2) {
    at.push_back(pos);
    pos += 34;
    for (int field = 0; field < 4; ++field)
      while (bytes[pos++] != 0) {
      }
  }
  return at;
}

TEST(TPacket, LoadsAndStoresTheSameBytes) {
  const Bytes bytes = threeMessages();
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded.packet);
  EXPECT_EQ(loaded.hdrError, 0);
  EXPECT_EQ(loaded.msgError, 0);
  EXPECT_FALSE(loaded.repaired);
  ASSERT_EQ(loaded.packet->Messages.size(), 3u);
  const TPktMsg& first = *loaded.packet->Messages[0];
  EXPECT_EQ(first.orig(), (TFtnAddr{2, 5020, 100, 5, ""}));
  EXPECT_EQ(first.dest(), (TFtnAddr{2, 5020, 200, 0, ""}));
  EXPECT_EQ(loaded.packet->Messages[1]->areaName(), "NET.CHAT");
  EXPECT_EQ(loaded.packet->Messages[2]->subject(), "Three");
  EXPECT_EQ(loaded.packet->Header.Type, T2p);
  // The loaded packet must store back to exactly the bytes it came from.
  EXPECT_EQ(testutil::firstDiff(store(*loaded.packet), bytes), "");
}

TEST(TPacket, ClassicHeaderIsWrittenAsTwoPlusAndTheRestIsKept) {
  Bytes bytes = threeMessages();
  // Zeroing bytes 34 up to the header's end makes a classic type 2 header. Storing writes it in
  // the 2+ form, so only header bytes change: the six at offset 40 are checked, and everything
  // from kPktHeaderSize on must match.
  for (std::size_t i = 34; i < kPktHeaderSize; ++i) bytes[i] = 0;  // a classic type 2 header
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded.packet);
  EXPECT_EQ(loaded.packet->Header.Type, t2);
  const Bytes out = store(*loaded.packet);
  ASSERT_EQ(out.size(), bytes.size());
  EXPECT_EQ(testutil::hex(std::span{out}.subspan(40, 6)), "00 01 00 00 01 00");
  EXPECT_TRUE(std::equal(out.begin() + kPktHeaderSize, out.end(), bytes.begin() + kPktHeaderSize));
}

TEST(TPacket, LoadFailures) {
  const Bytes good = threeMessages();
  const auto offsets = messageOffsets(good);
  ASSERT_EQ(offsets.size(), 3u);
  Bytes thirdType7 = good;
  thirdType7[offsets[2]] = 7;
  Bytes noTerminator(good.begin(), good.end() - 2);
  Bytes endsEarly = good;
  endsEarly[offsets[1]] = 0;
  // A 20-byte file is too short for a header, and a type word of 1 at offset 18 rejects it;
  // neither gives a packet. In the other cases a packet comes back. A type 7 record stops loading
  // after two messages, with msgBadType at that record's offset. A missing terminator keeps all
  // three messages without error. A zero type word where the second record starts ends the packet
  // after one message. A header alone gives msgReadFailed at kPktHeaderSize.
  const struct {
    const char* name;
    Bytes bytes;
    bool havePacket;
    std::size_t messages;
    int hdrCode, msgCode;
    std::uint64_t damageAt;
  } cases[] = {
      {"20-byte file", Bytes(20, 0), false, 0, hdrTooShort, 0, 0},
      {"type word 1",
       [] {
         Bytes b(60, 0);
         b[18] = 1;
         return b;
       }(),
       false, 0, hdrBadType, 0, 0},
      {"third message of type 7", thirdType7, true, 2, 0, msgBadType, offsets[2]},
      {"no terminator: the last message is kept", noTerminator, true, 3, 0, 0, 0},
      {"type 0 ends the packet early", endsEarly, true, 1, 0, 0, 0},
      {"header only", Bytes(good.begin(), good.begin() + kPktHeaderSize), true, 0, 0, msgReadFailed,
       kPktHeaderSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = load(c.bytes);
    EXPECT_EQ(static_cast<bool>(loaded.packet), c.havePacket);
    if (loaded.packet) {
      EXPECT_EQ(loaded.packet->Messages.size(), c.messages);
    }
    EXPECT_EQ(loaded.hdrError, c.hdrCode);
    EXPECT_EQ(loaded.msgError, c.msgCode);
    // The damage offset means something only when a code is set.
    if (c.hdrCode != 0 || c.msgCode != 0) {
      EXPECT_EQ(loaded.damageAt, c.damageAt);
    }
  }
}

// The first text's NUL moves past the second record's type word, so that text now ends with the
// type word's low byte, 0x02. Load repairs this, reports where it read the second record from and
// still finds "Two". The saved packet then loads without repair.
TEST(TPacket, RealignedPacketIsRepairedAndSavesClean) {
  Bytes bytes = threeMessages();
  const auto offsets = messageOffsets(bytes);
  // The first text's NUL written after the second record's type word.
  const std::size_t at = offsets[1];
  ASSERT_EQ(bytes[at - 1], 0);
  // Removing the NUL shifts the type word back one byte; a zero then goes right after that word.
  bytes.erase(bytes.begin() + static_cast<long>(at) - 1);
  bytes.insert(bytes.begin() + static_cast<long>(at) + 1, 0);
  auto loaded = load(bytes);
  ASSERT_TRUE(loaded.packet);
  EXPECT_TRUE(loaded.repaired);
  EXPECT_TRUE(loaded.modified);
  EXPECT_EQ(loaded.msgError, 0);
  EXPECT_EQ(loaded.damageAt, at + 1);  // where the second record was read from
  ASSERT_EQ(loaded.packet->Messages.size(), 3u);
  EXPECT_EQ(loaded.packet->Messages[0]->body(), "First\r\x02");
  EXPECT_EQ(loaded.packet->Messages[1]->subject(), "Two");

  const Bytes saved = store(*loaded.packet);
  auto again = load(saved);
  ASSERT_TRUE(again.packet);
  EXPECT_FALSE(again.repaired);
  EXPECT_EQ(again.packet->Messages.size(), 3u);
  EXPECT_EQ(testutil::firstDiff(store(*again.packet), saved), "");
}

// A loaded message no one looked at is written from its record's bytes; one taken apart is
// written from its parts. Both give the same bytes, also where writing does not give back
// what was read: a name that fills its field (the byte after it is written as its NUL)
// and a realigned record.
TEST(TPacket, MessagesNotLookedAtStoreAsThoseTakenApart) {
  const Bytes good = threeMessages();
  const auto offsets = messageOffsets(good);
  Bytes longName = good;  // "Sysop" runs on for 36 characters, without its NUL in the field
  // Inserting 31 x's after "Sysop" makes a 36-byte to-name with no NUL inside its field.
  longName.insert(longName.begin() + static_cast<long>(offsets[1]) + 34 + 5, 31, 'x');
  Bytes shifted = good;  // the first text's NUL after the second record's type word
  shifted.erase(shifted.begin() + static_cast<long>(offsets[1]) - 1);
  shifted.insert(shifted.begin() + static_cast<long>(offsets[1]) + 1, 0);
  const Bytes* const cases[] = {&good, &longName, &shifted};
  for (const Bytes* bytes : cases) {
    auto untouched = load(*bytes);
    auto takenApart = load(*bytes);
    ASSERT_TRUE(untouched.packet && takenApart.packet);
    for (const auto& m : takenApart.packet->Messages) (void)m->head();  // takes it apart
    const Bytes written = store(*untouched.packet);
    EXPECT_EQ(testutil::firstDiff(written, store(*takenApart.packet)), "");
    // Only the undamaged bytes are expected to store unchanged; the other two are rewritten, as
    // the long-name check below shows.
    if (bytes == &good) {
      EXPECT_EQ(testutil::firstDiff(written, good), "");
    }
  }
  // The long name: 35 characters kept, the 36th byte written as the field's NUL.
  auto loaded = load(longName);
  ASSERT_TRUE(loaded.packet);
  EXPECT_EQ(loaded.packet->Messages[1]->toName(), "Sysop" + std::string(30, 'x'));
  const Bytes written = store(*loaded.packet);
  // Of the 36 bytes, toName keeps 35, and byte 34 + 35 of the record is written as zero.
  EXPECT_EQ(written[offsets[1] + 34 + 35], 0);
}

// A last message that is whole but lacks the terminator after it (or has only its first
// byte) is kept, and the packet is repaired: saving writes the terminator. A text that
// runs to the end without its NUL stays an error.
TEST(TPacket, MissingTerminatorKeepsTheLastMessage) {
  const Bytes good = threeMessages();
  // The last three bytes of a good packet are the third text's NUL and the two-byte zero
  // terminator. Cutting one or two bytes leaves the third message whole, so it is kept and storing
  // rebuilds the full packet. Cutting three loses that NUL, so the third message is dropped with
  // msgDamaged.
  ASSERT_EQ(good[good.size() - 1], 0);
  ASSERT_EQ(good[good.size() - 2], 0);
  ASSERT_EQ(good[good.size() - 3], 0);  // the third text's NUL
  const struct {
    const char* name;
    Bytes bytes;
    std::size_t messages;
    bool repaired;
    int msgCode;
  } cases[] = {
      {"no terminator", Bytes(good.begin(), good.end() - 2), 3, true, msgOk},
      {"half a terminator", Bytes(good.begin(), good.end() - 1), 3, true, msgOk},
      {"the text without its NUL", Bytes(good.begin(), good.end() - 3), 2, false, msgDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = load(c.bytes);
    ASSERT_TRUE(loaded.packet);
    ASSERT_EQ(loaded.packet->Messages.size(), c.messages);
    EXPECT_EQ(loaded.repaired, c.repaired);
    EXPECT_EQ(loaded.modified, c.repaired);
    EXPECT_EQ(loaded.msgError, c.msgCode);
    EXPECT_EQ(loaded.packet->Messages.back()->body(), c.messages == 3 ? "Third\r" : "Second\r");
    if (c.repaired) {
      EXPECT_EQ(store(*loaded.packet), good);
    }
  }
}

TEST(TPacket, DeletedMessagesAreLeftOutButKept) {
  auto loaded = load(threeMessages());
  ASSERT_TRUE(loaded.packet);
  TPacket& pkt = *loaded.packet;
  // Index 1 marks the second message and returns true; index 3, one past the last, gives false.
  // Store leaves the marked message out of the bytes, but the packet in memory keeps all three,
  // and a second toggle clears the mark.
  ASSERT_TRUE(pkt.ToggleDeleted(1));
  EXPECT_FALSE(pkt.ToggleDeleted(3));
  auto reloaded = load(store(pkt));
  ASSERT_TRUE(reloaded.packet);
  ASSERT_EQ(reloaded.packet->Messages.size(), 2u);
  EXPECT_EQ(reloaded.packet->Messages[0]->subject(), "One");
  EXPECT_EQ(reloaded.packet->Messages[1]->subject(), "Three");
  EXPECT_EQ(pkt.Messages.size(), 3u);
  EXPECT_TRUE(pkt.Messages[1]->deleted());
  pkt.ToggleDeleted(1);
  EXPECT_FALSE(pkt.Messages[1]->deleted());
}

// An empty packet stores as the header followed by a two-byte zero terminator.
TEST(TPacket, FromHeaderIsEmptyAndStoresHeaderAndTerminator) {
  auto pkt = TPacket::FromHeader(sampleHeader());
  EXPECT_FALSE(pkt->HasMessages());
  const Bytes out = store(*pkt);
  ASSERT_EQ(out.size(), kPktHeaderSize + 2);
  EXPECT_EQ(out[kPktHeaderSize], 0);
  EXPECT_EQ(out[kPktHeaderSize + 1], 0);
  EXPECT_EQ(pkt->Header.origAddr(), (TFtnAddr{2, 5020, 100, 5, ""}));
}

TEST(TPacket, StoreFailureSetsTheCodes) {
  auto loaded = load(threeMessages());
  ASSERT_TRUE(loaded.packet);
  const struct {
    std::uint64_t limit;
    int hdrCode, msgCode;
  } cases[] = {{10, hdrWriteFailed, 0}, {100, 0, msgWriteFailed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    MemoryStream out;
    out.limitSize(c.limit);
    const PacketWrite written = loaded.packet->Store(out);
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(written.hdrError, c.hdrCode);
    EXPECT_EQ(written.msgError, c.msgCode);
  }
}

TEST(SetPacketDate, ParsesTheDateText) {
  auto pkt = TPacket::FromHeader(sampleHeader());
  SetPacketDate(*pkt, "21/10/2000 00:25:46");
  const TPktHeader& h = pkt->Header;
  EXPECT_EQ(PktDateText(h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second), "21/10/2000 00:25:46");
  // The date text is read as day/month/year hours:minutes:seconds. A year of 70000 keeps only its
  // low 16 bits: 70000 - 65536 = 4464.
  SetPacketDate(*pkt, "1/1/70000 0:0:0");
  EXPECT_EQ(pkt->Header.Year, 70000 & 0xFFFF);
}

TEST(TPacket, MissingFileReportsTheStreamStatus) {
  testutil::TempDir dir;
  // Opening a missing file read-write leaves the stream at stCannotOpen, and Load on that stream
  // gives no packet.
  FileStream s((dir / "NONE.PKT").string(), OpenMode::OpenReadWrite, kPacketBufferSize);
  EXPECT_EQ(s.status(), stCannotOpen);
  EXPECT_FALSE(TPacket::Load(s).packet);
}

// Any bytes given as a packet end in a packet or none, never a crash; what is stored
// loads again and stores the same bytes.
TEST(TPacket, DamagedBytesLoadAndStoreStably) {
  const Bytes good = threeMessages();
  // The fixed seed makes the 3000 rounds the same on every run. Each round makes one to four
  // edits: overwrite a byte with a random value, delete a byte, or cut the bytes off at a random
  // place.
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = good;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 3) {
        case 0:
          bytes[at] = static_cast<std::uint8_t>(rng());
          break;
        case 1:
          bytes.erase(bytes.begin() + static_cast<long>(at));
          break;
        default:
          bytes.resize(at);
          break;
      }
      // Stopping once nothing is left keeps the next rng() % bytes.size() from dividing by zero.
      if (bytes.empty()) break;
    }
    auto loaded = load(bytes);
    // Bytes that give no packet are skipped. The check is that whatever loads stores to bytes that
    // load again and store identically.
    if (!loaded.packet) continue;
    const Bytes once = store(*loaded.packet);
    auto again = load(once);
    ASSERT_TRUE(again.packet) << "round " << round;
    ASSERT_EQ(testutil::firstDiff(store(*again.packet), once), "") << "round " << round;
  }
}

}  // namespace
}  // namespace packet
