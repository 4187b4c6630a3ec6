/*
 * Tests kit::CodePage. It maps each byte of a named single-byte code page to a Unicode code point
 * and back, and converts whole strings between that encoding and UTF-8. An unknown name, or a
 * multi-byte one such as UTF-8, gives a fallback built-in table, which must agree byte for byte
 * with the CP437 table read through iconv. DOS code pages show control bytes as glyphs, and
 * fromUnicode maps both the glyph and the raw control back to the byte. decodeUtf8 reports either
 * the code point of one sequence or nullopt, together with the number of bytes it consumed.
 */
#include "kit/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::CodePage;

TEST(CodePage, Cp437BytesMapToTheirGlyphs) {
  const CodePage cp("CP437");
  EXPECT_FALSE(cp.isFallback());
  EXPECT_TRUE(cp.dosGlyphs());
  const struct {
    std::uint8_t byte;
    char32_t code;
  } cases[] = {
      {0xB3, 0x2502},
      {0xC4, 0x2500},
      {0xDA, 0x250C},
      {0xBF, 0x2510},
      {0xC0, 0x2514},
      {0xD9, 0x2518},
      {0xCD, 0x2550},
      {0xBA, 0x2551},
      {0xC9, 0x2554},
      {0xFE, 0x25A0},
      {0xB0, 0x2591},
      {0xB1, 0x2592},
      {0xB2, 0x2593},
      {0xDB, 0x2588},
      {0x80, 0x00C7},
      {0xE1, 0x00DF},
      {0xFF, 0x00A0},
      {0x41, 0x0041},
      {0x20, 0x0020},
      // Control bytes as DOS shows them.
      {0x00, 0x0020},
      {0x01, 0x263A},
      {0x02, 0x263B},
      {0x03, 0x2665},
      {0x0D, 0x266A},
      {0x10, 0x25BA},
      {0x14, 0x00B6},
      {0x1B, 0x2190},
      {0x1F, 0x25BC},
      {0x7F, 0x2302},
  };
  for (const auto& c : cases) {
    // Prints the byte in hex so that a failing case names its byte.
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{c.byte});
    EXPECT_EQ(cp.toUnicode(c.byte), c.code);
  }
}

TEST(CodePage, BuiltInTableAgreesWithIconv) {
  const CodePage iconvTable("CP437");
  // An unknown name is kept as given, but the lookups go to the built-in table.
  const CodePage builtIn("NO-SUCH-CODEPAGE");
  ASSERT_FALSE(iconvTable.isFallback());
  ASSERT_TRUE(builtIn.isFallback());
  EXPECT_EQ(builtIn.name(), "NO-SUCH-CODEPAGE");
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(builtIn.toUnicode(static_cast<std::uint8_t>(b)),
              iconvTable.toUnicode(static_cast<std::uint8_t>(b)));
  }
}

TEST(CodePage, EveryByteRoundTrips) {
  for (const char* name : {"CP437", "CP866", "CP850", "CP1251", "KOI8-R", "NO-SUCH-CODEPAGE"}) {
    SCOPED_TRACE(name);
    const CodePage cp(name);
    // Control glyphs are checked below: CP850 also has ¶ and § at printable places.
    for (int b = 0x20; b < 256; ++b) {
      SCOPED_TRACE(b);
      const char32_t c = cp.toUnicode(static_cast<std::uint8_t>(b));
      // Bytes the code page leaves undefined come back as kUnmapped and have nothing to
      // round-trip.
      if (c == CodePage::kUnmapped) continue;
      EXPECT_EQ(cp.fromUnicode(c), std::optional<std::uint8_t>(static_cast<std::uint8_t>(b)));
    }
  }
}

TEST(CodePage, OtherCodePages) {
  const CodePage cp866("CP866");
  EXPECT_TRUE(cp866.dosGlyphs());
  EXPECT_EQ(cp866.toUnicode(0x80), U'\u0410');  // А
  EXPECT_EQ(cp866.toUnicode(0xB3), U'\u2502');
  EXPECT_EQ(cp866.toUnicode(0x01), U'\u263A');
  EXPECT_EQ(cp866.fromUnicode(U'\u044F'), std::optional<std::uint8_t>(0xEF));  // я

  // Not a DOS code page: control bytes stay controls.
  const CodePage win("CP1251");
  // With dosGlyphs false, toUnicode returns control bytes unchanged: 0x01 gives U+0001.
  EXPECT_FALSE(win.dosGlyphs());
  EXPECT_EQ(win.toUnicode(0x01), U'\x01');
  EXPECT_EQ(win.toUnicode(0xB3), U'\u0456');

  // A multi-byte encoding cannot describe single-byte cells.
  EXPECT_TRUE(CodePage("UTF-8").isFallback());
}

TEST(CodePage, ControlGlyphsAndControlsBothMapBack) {
  const CodePage cp("CP437");
  for (int b = 1; b < 0x20; ++b) {
    SCOPED_TRACE(b);
    // Every control byte from 1 to 0x1F must survive the trip to its glyph and back.
    EXPECT_EQ(cp.fromUnicode(cp.toUnicode(static_cast<std::uint8_t>(b))),
              std::optional<std::uint8_t>(static_cast<std::uint8_t>(b)));
  }
  EXPECT_EQ(cp.fromUnicode(U'\u263A'), std::optional<std::uint8_t>(0x01));
  EXPECT_EQ(cp.fromUnicode(U'\x01'), std::optional<std::uint8_t>(0x01));
  EXPECT_EQ(cp.fromUnicode(U'\r'), std::optional<std::uint8_t>(0x0D));
  EXPECT_EQ(cp.fromUnicode(U'\u2302'), std::optional<std::uint8_t>(0x7F));
  EXPECT_EQ(cp.fromUnicode(U'\u20AC'), std::nullopt);  // no euro sign in CP437
  // In CP850 the section sign has a printable place of its own.
  const CodePage cp850("CP850");
  EXPECT_EQ(cp850.fromUnicode(U'\u00A7'), std::optional<std::uint8_t>(0xF5));
}

TEST(CodePage, Utf8Conversions) {
  const CodePage cp("CP437");
  EXPECT_EQ(cp.toUtf8("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
  EXPECT_EQ(cp.toUtf8("a\x01\xB3"), "a\u263A\u2502");
  EXPECT_EQ(cp.toUtf8(""), "");
  const struct {
    std::string utf8;
    std::string oem;
  } cases[] = {
      {"\u250C\u2500\u2510 \u00E9", "\xDA\xC4\xBF \x82"},
      {"plain", "plain"},
      {"euro \u20AC!", "euro ?!"},  // not in the code page
      {"\xC3", "?"},                // cut short
      {"\xC3(", "?("},              // broken: the ( survives
      {"\xE0\x80\x80x", "?x"},      // overlong
      {"\xED\xA0\x80", "?"},        // a surrogate
      {"\xF0\x9F\x98\x80", "?"},    // outside the code page
      {"\xFF\xFE", "??"},           // never valid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    // fromUtf8 writes one '?' for each code point missing from the code page and one for each
    // invalid sequence. A lone lead byte consumes only itself, so the following "(" survives. The
    // overlong three-byte sequence becomes a single '?'.
    EXPECT_EQ(cp.fromUtf8(c.utf8), c.oem);
  }
  std::string all;
  // Byte 0 is left out because it maps to U+0020, as space does, so it would come back as 0x20.
  // Every other byte must round-trip unchanged.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(cp.fromUtf8(cp.toUtf8(all)), all);
}

TEST(CodePage, DecodeUtf8) {
  const struct {
    std::string in;
    std::optional<char32_t> code;
    std::size_t length;
  } cases[] = {
      {"A", U'A', 1},
      {"\u00E9", U'\u00E9', 2},
      {"\u2502x", U'\u2502', 3},
      {"\U0001F600", U'\U0001F600', 4},
      {"\x80", std::nullopt, 1},
      {"\xE2\x94", std::nullopt, 2},
      {"\xC0\xAF", std::nullopt, 1},
      {"\xF4\x90\x80\x80", std::nullopt, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::size_t length = 0;
    // length receives the number of bytes consumed. It is 1 for a stray continuation byte or a C0
    // lead, 2 for the cut-short three-byte sequence, and 4 for the value beyond U+10FFFF.
    EXPECT_EQ(kit::decodeUtf8(c.in, length), c.code);
    EXPECT_EQ(length, c.length);
  }
}

}  // namespace
