/*
 * Tests the FTN helpers: reading, checking and printing zone:net/node.point@domain addresses and
 * their 17-byte stored form, the number rule with $ hex, the names of attribute bits, FTN and
 * packet date texts, message serials, fixed-width number texts, zero-ended fields, and the file
 * check. The date tests replace the clock through SetClock, and the serial test replaces the
 * random source through SetRandomSource; each restores the real one with an empty function before
 * it ends, so later tests see the real clock and random source.
 */
#include "packet/ftn.h"

#include <gtest/gtest.h>

namespace packet {
namespace {

// ParseFtnAddr never fails. A part it cannot read is 0, a missing zone is 0, $ marks hex, and
// numbers keep their low 16 bits: 70000 - 65536 = 4464. The domain is cut at a dot and to 8
// characters. A blank after the node is allowed, but a blank after the point turns the point into
// 0.
TEST(ParseFtnAddr, ReadsEveryForm) {
  const struct {
    const char* text;
    TFtnAddr want;
  } cases[] = {
      {"2:5020/123", {2, 5020, 123, 0, ""}},
      {"2:5020/123.4", {2, 5020, 123, 4, ""}},
      {"2:5020/123 ", {2, 5020, 123, 0, ""}},
      {"5020/123", {0, 5020, 123, 0, ""}},
      {"2:5020/abc", {2, 5020, 0, 0, ""}},
      {"2:5020/12x", {2, 5020, 0, 0, ""}},
      {"2:5020/123.4@fido", {2, 5020, 123, 4, "fido"}},
      {"2:5020/123@fidonetxx", {2, 5020, 123, 0, "fidonetx"}},
      {"2:5020/123@fidonet.org", {2, 5020, 123, 0, "fidonet"}},
      {"2:5020/123@fido.net", {2, 5020, 123, 0, "fido"}},  // a dot after "@": no point
      {"2:5020/123.4 ", {2, 5020, 123, 0, ""}},            // "4 " has a trailing blank: 0
      {"", {0, 0, 0, 0, ""}},
      {"2:65536/70000", {2, 0, 4464, 0, ""}},  // low 16 bits
      {"2:$13A0/$FF", {2, 5024, 255, 0, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFtnAddr(c.text), c.want);
  }
}

// Unlike parsing, this needs zone, net and node with nothing after them, each in range; the point
// may be left out, but "@" needs a domain. The domain is checked only on success.
TEST(IsFullFtnAddr, TakesOnlyWholeAddressesInRange) {
  struct Case {
    const char* text;
    bool full;
    const char* domain;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"2:5020/1", true, ""},
           {"2:5020/1.7@fidonet", true, "fidonet"},
           {"0:0/0.65535", true, ""},
           {"2:5020", false, ""},
           {"2:5020/1 junk", false, ""},
           {"99999:1/1", false, ""},
           {"2:5020/1.-5", false, ""},
           {"2:5020/1@", false, ""},
           {"<id@host.example>", false, ""},
       }) {
    SCOPED_TRACE(c.text);
    std::string_view domain = "unset";
    EXPECT_EQ(IsFullFtnAddr(c.text, &domain), c.full);
    if (c.full) {
      EXPECT_EQ(domain, c.domain);
    }
  }
}

TEST(FormatFtnAddr, PrintsZoneAlwaysPointAndDomainWhenSet) {
  EXPECT_EQ(FormatFtnAddr({2, 5020, 123, 0, ""}), "2:5020/123");
  EXPECT_EQ(FormatFtnAddr({2, 5020, 123, 4, ""}), "2:5020/123.4");
  EXPECT_EQ(FormatFtnAddr({2, 5020, 123, 4, "fido"}), "2:5020/123.4@fido");
  EXPECT_EQ(FormatFtnAddr({0, 0, 0, 0, ""}), "0:0/0");
  EXPECT_EQ(FormatFtnAddr({65535, 65535, 65535, 65535, ""}), "65535:65535/65535.65535");
  // The second argument caps the length of the text.
  EXPECT_EQ(FormatFtnAddr({2, 5020, 123, 4, "fido"}, 8), "2:5020/1");
}

// Zone, net, node and point are 16-bit little-endian (5020 = 0x139C gives 9C 13), followed by a
// length byte and 8 zero-padded domain bytes: 4 * 2 + 1 + 8 = 17.
TEST(FtnAddr, StoredFormIsSeventeenBytes) {
  ByteWriter out;
  writeFtnAddr(out, {2, 5020, 123, 4, "fido"});
  const std::vector<std::uint8_t> want{2,   0,   0x9C, 0x13, 123, 0, 4, 0, 4,
                                       'f', 'i', 'd',  'o',  0,   0, 0, 0};
  EXPECT_EQ(out.data(), want);
  ByteReader in{out.data()};
  TFtnAddr back;
  ASSERT_TRUE(readFtnAddr(in, back));
  EXPECT_EQ(back, (TFtnAddr{2, 5020, 123, 4, "fido"}));
  EXPECT_EQ(in.offset(), kFtnAddrStoredSize);

  std::vector<std::uint8_t> badLength = want;
  badLength[8] = 200;  // a length byte past the 8 characters takes the 8
  ByteReader bad{badLength};
  ASSERT_TRUE(readFtnAddr(bad, back));
  // All 8 bytes are taken, trailing zeros included.
  EXPECT_EQ(back.Domain, std::string("fido\0\0\0\0", 8));

  // One byte short, the read fails and changes neither the address nor the reader's offset.
  ByteReader cut{std::span{want}.first(16)};
  TFtnAddr untouched{1, 1, 1, 1, "x"};
  EXPECT_FALSE(readFtnAddr(cut, untouched));
  EXPECT_EQ(untouched, (TFtnAddr{1, 1, 1, 1, "x"}));
  EXPECT_EQ(cut.offset(), 0u);
}

// Leading blanks and a sign are allowed, $ starts hex, and any trailing byte gives 0. A decimal
// value past the int32 range gives 0, while hex up to 32 bits wraps ($FFFFFFFF is -1).
TEST(StrToNum, FollowsTheNumberRule) {
  const struct {
    const char* text;
    std::int32_t want;
  } cases[] = {
      {"123", 123},
      {"  123", 123},
      {"123 ", 0},
      {"+7", 7},
      {"-7", -7},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"", 0},
      {" ", 0},
      {"12a", 0},
      {"$", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"1 2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToNum(c.text), c.want);
  }
}

// Bits are named from low to high, each name followed by a blank: 0x0101 is bit 0 (Pvt) and bit 8
// (Local). Bit 10 has no name, so 0xFFFF lists 15 names.
TEST(AttrText, NamesSetBitsInTableOrder) {
  EXPECT_EQ(AttrText(0x0101), "Pvt Local ");
  EXPECT_EQ(AttrText(0x0400), "");
  EXPECT_EQ(AttrText(0xFFFF),
            "Pvt Crash Received Sent Attach Transit Orphan K/S Local Hold Freq RRq RRc ARq URq ");
}

// flags[0] puts Direct before every name. flags[1] with attribute bit 0 still prints Pvt only
// once, and flags[10] adds Hold.
TEST(MsgAttrText, MergesFlagsAndPutsDirectFirst) {
  TFlagsArray flags{};
  flags[0] = 1;
  flags[1] = 1;
  EXPECT_EQ(MsgAttrText(0x0001, flags), "Direct Pvt ");
  flags = {};
  flags[10] = 1;
  EXPECT_EQ(MsgAttrText(0x0002, flags), "Crash Hold ");
  EXPECT_EQ(MsgAttrText(0, TFlagsArray{}), "");
}

// Day and year take two digits and are followed by the month's short name; two blanks come before
// the time, so the text is always 19 characters.
TEST(Dates, FtnDateText) {
  EXPECT_EQ(FtnDateText(2000, 3, 5, 9, 7, 0), "05 Mar 00  09:07:00");
  EXPECT_EQ(FtnDateText(1999, 12, 31, 23, 59, 59), "31 Dec 99  23:59:59");
  EXPECT_EQ(FtnDateText(2026, 1, 1, 0, 0, 0).size(), 19u);
}

TEST(Dates, FtnDateTextOfNowUsesTheClock) {
  SetClock([] { return DateTime{2026, 12, 13, 9, 5, 7}; });
  EXPECT_EQ(FtnDateText(), "13 Dec 26  09:05:07");
  // The date goes in the high half as (year - 1980) * 512 + month * 32 + day = 23949. The time
  // goes in the low half as hour * 2048 + minute * 32 + seconds / 2, so 7 seconds is stored as 3.
  EXPECT_EQ(PackedNow(), static_cast<std::uint32_t>(((2026 - 1980) * 512 + 12 * 32 + 13) << 16 |
                                                    (9 * 2048 + 5 * 32 + 3)));
  SetClock({});
  EXPECT_GE(Now().year, 2000);
}

TEST(Dates, PktDateTextAndBack) {
  // The packet date is day/month/four-digit year, then the time.
  EXPECT_EQ(PktDateText(2000, 10, 21, 0, 25, 46), "21/10/2000 00:25:46");
  EXPECT_EQ(ParsePktDate("21/10/2000 00:25:46"), (DateTime{2000, 10, 21, 0, 25, 46}));
  EXPECT_EQ(ParsePktDate(""), (DateTime{}));
  // No second "/": the month is 0 and deletes nothing, so the year is read from "10".
  EXPECT_EQ(ParsePktDate("21/10 00:25:46"), (DateTime{10, 0, 21, 0, 25, 46}));
}

// Each of the 8 uppercase hex digits takes one call of the source, so a counter from 0 gives
// 01234567, then 89ABCDEF.
TEST(Serial, EightDigitsFromTheRandomSource) {
  unsigned next = 0;
  SetRandomSource([&] { return next++; });
  EXPECT_EQ(NewMsgSerial(), "01234567");
  EXPECT_EQ(NewMsgSerial(), "89ABCDEF");
  SetRandomSource({});
  const std::string real = NewMsgSerial();
  EXPECT_EQ(real.size(), 8u);
  EXPECT_EQ(real.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(Numbers, ToText) {
  EXPECT_EQ(SwapHalves(0x12345678), 0x56781234u);
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntPadZero(7, 2), "07");
  EXPECT_EQ(IntPadZero(123, 2), "123");
  EXPECT_EQ(IntPadRight(7, 3), "7  ");
  EXPECT_EQ(HexText(31, 4), "001F");
  // A narrower width keeps only the low digits; IntPadZero never cuts.
  EXPECT_EQ(HexText(0x12345, 2), "45");
  EXPECT_EQ(HexText(0xFFFFFFFF, 10), "00FFFFFFFF");
}

TEST(Text, AsciizHelpers) {
  std::string s("abc\0def", 7);
  // AsciizLength cuts the string at its first zero, in place.
  AsciizLength(s);
  EXPECT_EQ(s, "abc");
  std::array<char, 4> field{};
  // SetAsciiz fills the whole field: text that is too long is cut with no zero left, and shorter
  // text is zero-filled.
  SetAsciiz(field, "abcdef");
  EXPECT_EQ(AsciizText(field), "abcd");
  SetAsciiz(field, "x");
  EXPECT_EQ(field, (std::array<char, 4>{'x', 0, 0, 0}));
}

// The first check needs the host to have either /etc/hostname or /etc/passwd.
TEST(FileExists, FilesYesDirectoriesNo) {
  EXPECT_TRUE(FileExists("/etc/hostname") || FileExists("/etc/passwd"));
  EXPECT_FALSE(FileExists("/tmp"));
  EXPECT_FALSE(FileExists("/no/such/file"));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace packet
