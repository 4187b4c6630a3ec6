/*
 * Checks how packet headers are read, classified and written back. HeaderBytes lays out a raw
 * header image by byte offset, and twoPlus gives a complete type 2+ image. Most tests change a
 * field or two of that image and hand the bytes to ReadHeader through a MemoryStream (readBytes,
 * readError), or hand a header to WriteHeader (written). The tests pin down which variant
 * ReadHeader reports (2+, 2.2 or classic 2) and how it fills and normalises fields. They also
 * check that WriteHeader always produces the 2+ layout, and that a header written, read and
 * written again gives identical bytes.
 */
#include "packet/pkt_header.h"

#include <gtest/gtest.h>

#include "packet/memory_stream.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;

// Starts as kPktHeaderSize zero bytes. Each setter returns *this so calls chain, and a later call
// at the same offset overwrites an earlier one, which is how tests vary twoPlus. Offsets must keep
// every write inside the image, since operator[] does no range check.
struct HeaderBytes {
  Bytes b = Bytes(kPktHeaderSize, 0);
  // Little-endian, low byte first: 5020 is 0x139C, stored as 0x9C then 0x13.
  HeaderBytes& word(std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    return *this;
  }
  HeaderBytes& byte(std::size_t at, std::uint8_t v) {
    b[at] = v;
    return *this;
  }
  // Copies the characters without a terminator; bytes after a shorter text stay zero from
  // construction, so a six-character password at 26 leaves 32 and 33 zero.
  HeaderBytes& text(std::size_t at, std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) b[at + i] = static_cast<std::uint8_t>(t[i]);
    return *this;
  }
};

// A type 2+ header from 2:5020/100.5 to 2:5020/200 as another tool writes it.
HeaderBytes twoPlus() {
  HeaderBytes h;
  // Offsets as the tests read them back: 0 and 2 the nodes, 4 to 14 the date and time, 16 the
  // baud, 18 the type, 20 and 22 the nets, 24 and 42 the product code's low and high bytes, 25 and
  // 43 the revision's major and minor, 26 an eight-byte password, 34 and 36 the zone copies, 38
  // the aux net, 40 the byte-swapped capability copy, 44 the capability word, 46 and 48 the zones,
  // 50 and 52 the points, 54 to 57 the product data.
  h.word(0, 100)
      .word(2, 200)
      .word(4, 2026)
      .word(6, 12)
      .word(8, 13)
      .word(10, 9)
      .word(12, 5)
      .word(14, 7)
      .word(16, 9600)
      .word(18, 2)
      .word(20, 5020)
      .word(22, 5020)
      .byte(24, 0x1B)
      .byte(25, 2)
      .text(26, "SECRET")
      .word(34, 2)
      .word(36, 2)
      .word(38, 0)
      .byte(40, 0x00)
      .byte(41, 0x01)
      .byte(42, 0x01)
      .byte(43, 7)
      .word(44, 0x0001)
      .word(46, 2)
      .word(48, 2)
      .word(50, 5)
      .word(52, 0)
      .byte(54, 0xDE)
      .byte(55, 0xAD)
      .byte(56, 0xBE)
      .byte(57, 0xEF);
  return h;
}

// ReadHeader's error code is dropped here; a refused image gives an empty optional, which the
// callers' ASSERT_TRUE catches.
std::optional<TPktHeader> readBytes(const Bytes& bytes) {
  MemoryStream s(bytes);
  return ReadHeader(s).header;
}

// The EXPECT ties the two results together, so every refusal test also checks that a header comes
// back exactly when the error is hdrOk.
int readError(const Bytes& bytes) {
  MemoryStream s(bytes);
  const HeaderRead read = ReadHeader(s);
  EXPECT_EQ(static_cast<bool>(read.header), read.error == hdrOk);
  return read.error;
}

Bytes written(TPktHeader h) {
  MemoryStream s;
  EXPECT_TRUE(WriteHeader(h, s));
  return s.data();
}

// Even 57 zero bytes, whose type word is 0, report hdrTooShort, so length is judged before type;
// the last case keeps a full image but sets type 1.
TEST(ReadHeader, RefusesWhatIsNoPacket) {
  EXPECT_EQ(readError(Bytes(57, 0)), hdrTooShort);
  EXPECT_EQ(readError(Bytes{}), hdrTooShort);
  EXPECT_EQ(readError(twoPlus().word(18, 1).b), hdrBadType);
}

TEST(ReadHeader, TellsTheVariantsApart) {
  // The cases show the rule. A baud of 2 means 2.2 even when the capability is valid. Otherwise,
  // 2+ needs bit 0 set in the word at 44 and the word at 40 equal to it with its bytes swapped;
  // anything else is classic 2. In the last case the copy 0x0200 matches the swapped 0x0002, but
  // bit 0 is clear.
  const struct {
    const char* name;
    Bytes bytes;
    HdrType want;
  } cases[] = {
      {"2+", twoPlus().b, T2p},
      {"2.2 even with 2+ capability", twoPlus().word(16, 2).b, T22},
      {"copy not exchanged", twoPlus().byte(40, 0x01).byte(41, 0x00).b, t2},
      {"capability 0", twoPlus().word(44, 0).word(40, 0).b, t2},
      {"capability without bit 0", twoPlus().word(44, 0x0002).byte(40, 0).byte(41, 2).b, t2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto h = readBytes(c.bytes);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Type, c.want);
  }
}

TEST(ReadHeader, TwoPlusFieldsAndNormalisation) {
  // Zones and points come from offsets 46 to 52, not from the copies at 34 and 36.
  const auto h = readBytes(twoPlus().b);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->origAddr(), (TFtnAddr{2, 5020, 100, 5, ""}));
  EXPECT_EQ(h->destAddr(), (TFtnAddr{2, 5020, 200, 0, ""}));
  EXPECT_EQ(h->password(), "SECRET");
  // productCode joins offset 42 as the high byte and 24 as the low: 0x01 and 0x1B give 0x011B;
  // revision joins 25 and 43 the same way, 2 and 7 giving 0x0207.
  EXPECT_EQ(h->productCode(), 0x011B);
  EXPECT_EQ(h->revision(), 0x0207);
  EXPECT_EQ(h->CapValid, 1);  // held as the capability word itself
  EXPECT_EQ(h->Baud, 9600);
  // The words 2026, 12 and 13 at offsets 4, 6 and 8 print day first, as 13/12/2026.
  EXPECT_EQ(PktDateText(h->Year, h->Month, h->Day, h->Hour, h->Minute, h->Second),
            "13/12/2026 09:05:07");

  // A point whose net is 65535 takes its net from the aux net at 38, here 5020, and AuxNet is then
  // reset to 0.
  const auto aux = readBytes(twoPlus().word(20, 65535).word(38, 5020).b);
  ASSERT_TRUE(aux);
  EXPECT_EQ(aux->OrigNet, 5020);
  EXPECT_EQ(aux->AuxNet, 0);

  // With the zones at 46 and 48 cleared, the copies at 34 and 36 supply them, and both pairs of
  // fields end up as 2 and 3.
  const auto zones = readBytes(twoPlus().word(46, 0).word(34, 2).word(48, 0).word(36, 3).b);
  ASSERT_TRUE(zones);
  EXPECT_EQ(zones->OrigZone, 2);
  EXPECT_EQ(zones->DestZone, 3);
  EXPECT_EQ(zones->QOrigZone, 2);
  EXPECT_EQ(zones->QDestZone, 3);
}

TEST(ReadHeader, ClassicTypeTwoKeepsOnlyTheFirst34Bytes) {
  // Capability 0 makes this classic 2: offsets 0 to 33 are kept and everything past them is
  // zeroed, though the image still holds 2+ values there.
  const auto h = readBytes(twoPlus().word(44, 0).b);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Type, t2);
  EXPECT_EQ(h->OrigNode, 100);
  EXPECT_EQ(h->password(), "SECRET");
  EXPECT_EQ(h->OrigZone, 0);
  EXPECT_EQ(h->OrigPoint, 0);
  EXPECT_EQ(h->ProductHi, 0);
  EXPECT_EQ(h->ProductData, (std::array<std::uint8_t, 4>{}));
}

TEST(ReadHeader, TypeTwoTwoFields) {
  // Type 2.2 reuses offsets: 4 and 6 hold the points instead of year and month, 38 and 46 each
  // hold an eight-byte domain, and baud 2 at 16 marks the variant.
  HeaderBytes b;
  b.word(0, 100)
      .word(2, 200)
      .word(4, 5)
      .word(6, 7)
      .word(16, 2)
      .word(18, 2)
      .word(20, 5020)
      .word(22, 5030)
      .byte(24, 0x1B)
      .byte(25, 3)
      .text(26, "PW")
      .word(34, 2)
      .word(36, 3)
      .text(38, "fidonet")
      .text(46, "othernet")
      .byte(54, 1)
      .byte(57, 4);
  const auto h = readBytes(b.b);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Type, T22);
  EXPECT_EQ(h->origAddr(), (TFtnAddr{2, 5020, 100, 5, "fidonet"}));
  EXPECT_EQ(h->destAddr(), (TFtnAddr{3, 5030, 200, 7, "othernet"}));
  EXPECT_EQ(h->Baud, 2);
  // Year reads 0 because offset 4 is a point here; the 2+ fields stay 0.
  EXPECT_EQ(h->Year, 0);
  EXPECT_EQ(h->QOrigZone, 0);
  EXPECT_EQ(h->CapWord, 0);
  // With no high product byte and no minor revision, the product code is the byte at 24 alone and
  // the revision is major 3, minor 0, giving 0x0300.
  EXPECT_EQ(h->productCode(), 0x1B);
  EXPECT_EQ(h->revision(), 0x0300);
  EXPECT_EQ(h->ProductData, (std::array<std::uint8_t, 4>{1, 0, 0, 4}));

  // Written as 2+, with the baud cleared so it reads back as 2+ with the same addresses,
  // and the zone copies filled in so that a second save writes the same bytes.
  const Bytes out = written(*h);
  HeaderBytes want;
  // Against the input: points move from 4 and 6 to 50 and 52, zones go to both 34/36 and 46/48,
  // the domains are gone, capability 1 appears with its swapped copy at byte 41, and the product
  // data stays put.
  want.word(0, 100)
      .word(2, 200)
      .word(18, 2)
      .word(20, 5020)
      .word(22, 5030)
      .byte(24, 0x1B)
      .byte(25, 3)
      .text(26, "PW")
      .word(34, 2)
      .word(36, 3)
      .byte(41, 1)
      .word(44, 1)
      .word(46, 2)
      .word(48, 3)
      .word(50, 5)
      .word(52, 7)
      .byte(54, 1)
      .byte(57, 4);
  // Byte comparisons go through firstDiff and expect an empty string, its answer for identical
  // runs.
  EXPECT_EQ(testutil::firstDiff(out, want.b), "");
  const auto again = readBytes(out);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Type, T2p);
  // The addresses read back with empty domains, while zones and points survive.
  EXPECT_EQ(again->origAddr(), (TFtnAddr{2, 5020, 100, 5, ""}));
  EXPECT_EQ(again->destAddr(), (TFtnAddr{3, 5030, 200, 7, ""}));
  // A second write of the reread header must equal the first, so saving twice changes nothing.
  EXPECT_EQ(testutil::firstDiff(written(*again), out), "");
}

TEST(WriteHeader, EveryVariantComesOutAsTwoPlus) {
  // 2+ in: the same bytes out (the copy was already exchanged, aux net already 0).
  EXPECT_EQ(testutil::firstDiff(written(*readBytes(twoPlus().b)), twoPlus().b), "");

  // Classic 2 in: the first 34 bytes, then the 2+ capability fields and zeros.
  const Bytes classic = twoPlus().word(44, 0).b;
  HeaderBytes want;
  // Expected image: the classic input's first 34 bytes, including its baud 9600, zeros to full
  // size, then capability 1 at 44 and its swapped copy at 40. Zones stay 0 because reading classic
  // 2 cleared them.
  want.b.assign(classic.begin(), classic.begin() + 34);
  want.b.resize(kPktHeaderSize, 0);
  want.byte(41, 1).word(44, 1);
  EXPECT_EQ(testutil::firstDiff(written(*readBytes(classic)), want.b), "");
}

TEST(WriteHeader, WhatIsWrittenReadsBackAsItStands) {
  const struct {
    const char* name;
    Bytes in;
  } cases[] = {
      {"2+", twoPlus().b},
      {"2+ point with net and aux net 65535", twoPlus().word(20, 65535).word(38, 65535).b},
      {"2+ zones only in the copies", twoPlus().word(46, 0).word(48, 0).b},
      {"2.2", twoPlus().word(16, 2).b},
      {"classic 2", twoPlus().word(44, 0).b},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is read, written, read and written again; the net check shows writing never moves
    // the origin net, even for a point whose net and aux net are both 65535.
    const auto first = readBytes(c.in);
    ASSERT_TRUE(first);
    const Bytes once = written(*first);
    const auto second = readBytes(once);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->origAddr().Net, first->OrigNet);
    EXPECT_EQ(testutil::firstDiff(written(*second), once), "");
  }
}

TEST(WriteHeader, StreamFailureAnswersFalse) {
  TPktHeader h = *readBytes(twoPlus().b);
  MemoryStream s;
  // The stream refuses data past ten bytes, far short of a header, and WriteHeader must answer
  // false.
  s.limitSize(10);
  EXPECT_FALSE(WriteHeader(h, s));
}

TEST(NewHeader, BytesOfANewPacket) {
  // Only the first eight of the ten password characters land at 26 to 33, with no terminator. The
  // domain is not written, the product bytes stay 0, the revision major is 1, the zones fill both
  // copies and 2+ fields, and the point goes to 50.
  const TPktHeader h = NewHeader({.orig = {2, 5020, 100, 5, "fido"},
                                  .dest = {2, 5020, 200, 0, ""},
                                  .when = {2026, 12, 13, 9, 5, 7},
                                  .baud = 2400,
                                  .password = "VERYLONGPW"});
  HeaderBytes want;
  want.word(0, 100)
      .word(2, 200)
      .word(4, 2026)
      .word(6, 12)
      .word(8, 13)
      .word(10, 9)
      .word(12, 5)
      .word(14, 7)
      .word(16, 2400)
      .word(18, 2)
      .word(20, 5020)
      .word(22, 5020)
      .byte(25, 1)
      .text(26, "VERYLONG")
      .word(34, 2)
      .word(36, 2)
      .byte(41, 1)
      .word(44, 1)
      .word(46, 2)
      .word(48, 2)
      .word(50, 5);
  EXPECT_EQ(testutil::firstDiff(written(h), want.b), "");
}

TEST(CopyHeader, TakesTheFieldsAndResetsTheRest) {
  EXPECT_FALSE(CopyHeader(nullptr));

  TPktHeader src = *readBytes(twoPlus().b);
  // A nonzero AuxNet on the source shows the copy does not carry it over.
  src.AuxNet = 77;
  const auto copy = CopyHeader(&src);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->AuxNet, 0);
  EXPECT_EQ(copy->ProductData, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(copy->origAddr(), src.origAddr());
  EXPECT_EQ(copy->productCode(), src.productCode());
  EXPECT_EQ(copy->revision(), src.revision());
  EXPECT_EQ(copy->password(), "SECRET");
  EXPECT_EQ(copy->CapWord, 1);
  // The copy holds CapValid as 256, the byte-swapped form of capability 1, while ReadHeader left 1
  // for the same image.
  EXPECT_EQ(copy->CapValid, 256);
}

TEST(TPktEndMark, WritesAZeroWord) {
  MemoryStream s;
  // Two zero bytes: the type word 0 that ReadMessage takes as the end of a packet.
  EXPECT_TRUE(TPktEndMark{}.Store(s));
  EXPECT_EQ(s.data(), (Bytes{0, 0}));
}

}  // namespace
}  // namespace packet
