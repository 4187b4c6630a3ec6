// Character sets: which set an identifier and a message name, the text of fixtures in
// their sets as characters and back, what cannot be written, and bad UTF-8.
#include "packet/charset.h"

#include <gtest/gtest.h>

#include "packet/msg_text.h"

using namespace packet;

namespace {

// Builds a message whose from, to and date fields are fixed, so that only the subject and the text
// vary; CharsetOf reads both of them, as the UTF-8 subject cases below show.
std::unique_ptr<TPktMsg> message(std::string_view subject, std::string_view text) {
  MsgFields f;
  f.fromName = "Jan Pietersen";
  f.toName = "All";
  f.subject = subject;
  f.date = "13 Dec 26  10:00:00";
  return BuildMsg(f, text);
}

// German and Russian, each written in two sets by hand, and UTF-8 with a wide character.
struct Fixture {
  // set is a name for CharsetByName, bytes are the text as written in that set, and text holds the
  // same characters as code points; both must hold the same characters in the same order, because
  // the fixture test counts one character start per code point.
  const char* set;
  std::string_view bytes;
  std::u32string_view text;
};
const Fixture kFixtures[] = {
    {"LATIN-1",
     "Gr\xFC\xDF"
     "e aus K\xF6ln, \xC4pfel",
     U"Grüße aus Köln, Äpfel"},
    {"CP437",
     "Gr\x81\xE1"
     "e aus K\x94ln, \x8E"
     "pfel",
     U"Grüße aus Köln, Äpfel"},
    {"CP866", "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!", U"Привет, мир!"},
    {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2!", U"Привет, мир!"},
    {"UTF-8",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
     U"Grüße 日本 😀"},
};

// The UTF-8 bytes of text, taken from the UTF-8 set's own encoder, so toUtf8 and fromUtf8 are
// checked against encode; ok() is not looked at, so pass only text that UTF-8 can hold.
std::string utf8Of(std::u32string_view text) {
  return CharsetByName("UTF-8")->encode(text).bytes;
}

}  // namespace

// Lookup ignores case and turns aliases such as IBMPC, +7_FIDO, +7 and ISO-8859-1 into one name;
// near misses ("LATIN1", a trailing level as in "UTF-8 4", a trailing underscore, the empty name)
// find nothing, so the level must be stripped first. The count of 17 pins the table: a new set
// changes it, and also needs its defined-byte count in the single-byte test below.
TEST(Charset, IdentifiersNameSetsWhateverTheirCaseAndAlias) {
  const struct {
    const char* identifier;
    const char* set;  // null: not known
  } cases[] = {
      {"CP437", "CP437"},     {"cp437", "CP437"},     {"IBMPC", "CP437"},
      {"ibmpc", "CP437"},     {"CP850", "CP850"},     {"CP852", "CP852"},
      {"CP865", "CP865"},     {"CP866", "CP866"},     {"Cp866", "CP866"},
      {"+7_FIDO", "CP866"},   {"+7_fido", "CP866"},   {"+7", "CP866"},
      {"CP1250", "CP1250"},   {"CP1251", "CP1251"},   {"CP1252", "CP1252"},
      {"LATIN-1", "LATIN-1"}, {"latin-1", "LATIN-1"}, {"ISO-8859-1", "LATIN-1"},
      {"LATIN-2", "LATIN-2"}, {"LATIN-5", "LATIN-5"}, {"ISO-8859-5", "ISO-8859-5"},
      {"KOI8-R", "KOI8-R"},   {"koi8-u", "KOI8-U"},   {"MAC", "MAC"},
      {"UTF-8", "UTF-8"},     {"utf-8", "UTF-8"},     {"ASCII", "ASCII"},
      {"CP999", nullptr},     {"", nullptr},          {"UTF-8 4", nullptr},
      {"LATIN1", nullptr},    {"+7_FIDO_", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    const Charset* set = CharsetByName(c.identifier);
    if (c.set == nullptr) {
      EXPECT_EQ(set, nullptr);
      continue;
    }
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name(), c.set);
    // Every set that is found must also report itself available.
    EXPECT_TRUE(set->available());
  }
  EXPECT_EQ(KnownCharsets().size(), 17u);
}

// A CHRS line starts with ^A, then CHRS or CHARSET in any case and a colon; blanks after the colon
// may be missing or doubled, and the line may end in CR, CR LF or nothing. The first word comes
// back without its level and as written (no alias resolved). An empty word still counts; a wrong
// keyword, another kludge, a missing ^A or an empty line give nothing.
TEST(Charset, ChrsLinesGiveTheirIdentifierWhateverTheLevel) {
  const struct {
    std::string_view line;
    const char* identifier;  // null: no CHRS line
  } cases[] = {
      {"\x01"
       "CHRS: CP866 2\r",
       "CP866"},
      {"\x01"
       "CHRS: LATIN-1 2",
       "LATIN-1"},
      {"\x01"
       "CHRS: UTF-8 4\r\n",
       "UTF-8"},
      {"\x01"
       "CHRS: IBMPC 3\r",
       "IBMPC"},
      {"\x01"
       "CHRS: CP437\r",
       "CP437"},
      {"\x01"
       "CHRS:KOI8-R 2\r",
       "KOI8-R"},
      {"\x01"
       "CHRS:  +7_FIDO  2\r",
       "+7_FIDO"},
      {"\x01"
       "CHARSET: LATIN-2\r",
       "LATIN-2"},
      {"\x01"
       "chrs: latin-1 2\r",
       "latin-1"},
      {"\x01"
       "CHRS:\r",
       ""},
      {"\x01"
       "CHRSET: CP866 2\r",
       nullptr},
      {"\x01"
       "MSGID: 2:5020/1 12345678\r",
       nullptr},
      {"CHRS: CP866 2\r", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // PrintToString escapes the ^A and CR, so the trace stays readable.
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    const auto id = ChrsIdentifier(c.line);
    if (c.identifier == nullptr) {
      EXPECT_FALSE(id);
    } else {
      ASSERT_TRUE(id);
      EXPECT_EQ(*id, c.identifier);
    }
  }
}

// A known CHRS or CHARSET line wins, and the head's line wins over the tail's. An unknown
// identifier gives the fallback, even over UTF-8 text. With no such line and detection on, UTF-8
// is chosen only when the subject or the text holds a multi-byte sequence and no byte anywhere
// breaks UTF-8: pure ASCII, or one stray LATIN-1 byte in the text or the subject, keeps the
// fallback.
TEST(Charset, MessageSetComesFromItsChrsLineElseTheFallbackOrUtf8) {
  const Charset& cp866 = *CharsetByName("CP866");
  // The rule's set is the fallback; its flag turns UTF-8 detection on or off.
  const CharsetRule rule{&cp866, true};
  const CharsetRule noDetect{&cp866, false};
  const struct {
    const char* name;
    std::string_view subject;
    std::string_view text;
    // Held by reference: both rules above outlive the loop.
    const CharsetRule& rule;
    const char* set;
  } cases[] = {
      {"CHRS in the head", "Hi",
       "\x01MSGID: 2:5020/1 1\r\x01"
       "CHRS: LATIN-1 2\rGr\xFC\xDF"
       "e\r",
       rule, "LATIN-1"},
      {"CHRS in the tail", "Hi",
       "Text\r\x01"
       "CHRS: KOI8-R 2\r",
       rule, "KOI8-R"},
      {"CHARSET, lower case, another level", "Hi",
       "\x01"
       "charset: cp437 3\rText\r",
       rule, "CP437"},
      {"an alias", "Hi",
       "\x01"
       "CHRS: +7_FIDO 2\rText\r",
       rule, "CP866"},
      {"the head's line before the tail's", "Hi",
       "\x01"
       "CHRS: LATIN-2 2\rText\r\x01"
       "CHRS: LATIN-5 2\r",
       rule, "LATIN-2"},
      {"an unknown set", "Hi",
       "\x01"
       "CHRS: CP999 2\rText\r",
       rule, "CP866"},
      {"an unknown set before UTF-8 text", "Hi",
       "\x01"
       "CHRS: FOO 2\rGr\xC3\xBC\xC3\x9F"
       "e\r",
       rule, "CP866"},
      {"CHRS before UTF-8 text", "Hi",
       "\x01"
       "CHRS: LATIN-1 2\rGr\xC3\xBC\xC3\x9F"
       "e\r",
       rule, "LATIN-1"},
      {"no CHRS, ASCII", "Hi", "Text\r", rule, "CP866"},
      {"no CHRS, UTF-8 text", "Hi",
       "Gr\xC3\xBC\xC3\x9F"
       "e\r",
       rule, "UTF-8"},
      {"no CHRS, UTF-8 subject", "\xE6\x97\xA5", "Text\r", rule, "UTF-8"},
      {"no CHRS, UTF-8 text, no detection", "Hi",
       "Gr\xC3\xBC\xC3\x9F"
       "e\r",
       noDetect, "CP866"},
      {"no CHRS, CP866 text", "Hi", "\x8F\xE0\xA8\xA2\xA5\xE2\r", rule, "CP866"},
      {"no CHRS, UTF-8 text and one LATIN-1 byte", "Hi",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xFC\r",
       rule, "CP866"},
      {"no CHRS, UTF-8 text and a LATIN-1 subject", "\xC4pfel",
       "Gr\xC3\xBC\xC3\x9F"
       "e\r",
       rule, "CP866"},
      {"a ^A inside a line is no control line", "Hi",
       "Text \x01"
       "CHRS: LATIN-1 2\r",
       rule, "CP866"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto msg = message(c.subject, c.text);
    EXPECT_EQ(CharsetOf(*msg, c.rule).name(), c.set);
  }
  // A default-built rule falls back to CP437.
  const auto plain = message("Hi", "Text\r");
  EXPECT_EQ(CharsetOf(*plain, CharsetRule{}).name(), "CP437");
}

// Each fixture must decode to its characters, encode back to the same bytes with no failure, and
// give the same results through the UTF-8 bridge as through code points.
TEST(Charset, FixturesReadAsTheirCharactersAndWriteBackByteForByte) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.set);
    const Charset& set = *CharsetByName(f.set);
    EXPECT_EQ(set.decode(f.bytes), f.text);
    EXPECT_EQ(set.toUtf8(f.bytes), utf8Of(f.text));
    const Charset::Encoded back = set.encode(f.text);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, f.bytes);
    const Charset::Encoded typed = set.fromUtf8(utf8Of(f.text));
    EXPECT_TRUE(typed.ok());
    EXPECT_EQ(typed.bytes, f.bytes);
    // Stepping by characters, forwards and backwards, meets the same boundaries.
    std::vector<std::size_t> starts;
    // next returns one character and moves pos past it. In LATIN-1 the starts are 0, 1, 2 and so
    // on; in the UTF-8 fixture the ü starts at 2 and the ß at 4.
    for (std::size_t pos = 0; pos < f.bytes.size(); set.next(f.bytes, pos)) starts.push_back(pos);
    EXPECT_EQ(starts.size(), f.text.size());
    // startBefore walks back from the end and must meet the same starts in reverse order; the
    // ASSERT stops at k reaching 0, before starts[k - 1] would be read, when the backward walk
    // takes more steps than the forward one.
    for (std::size_t pos = f.bytes.size(), k = starts.size(); pos > 0; --k) {
      pos = set.startBefore(f.bytes, pos);
      ASSERT_GT(k, 0u);
      EXPECT_EQ(pos, starts[k - 1]);
    }
  }
}

// In every single-byte set, each of the 256 bytes is one byte wide. A byte read as the replacement
// character is undefined; every other byte must write back as itself, so no two bytes share a
// character.
TEST(Charset, EveryDefinedByteOfASingleByteSetWritesBackAsItself) {
  for (const Charset* set : KnownCharsets()) {
    // A lone byte from 0x80 up is no character in UTF-8 (see the bad UTF-8 test), so that set has
    // no per-byte table to check.
    if (set->isUtf8()) continue;
    SCOPED_TRACE(std::string(set->name()));
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      std::size_t pos = 0;
      const char32_t c = set->next(byte, pos);
      EXPECT_EQ(pos, 1u);
      if (c == kReplacementChar) continue;
      ++defined;
      std::string back;
      EXPECT_TRUE(set->append(c, back)) << b;
      EXPECT_EQ(back, byte) << b;
    }
    // ASCII defines 128 bytes; the Windows sets leave a few undefined.
    const std::string_view name = set->name();
    // A set with no entry here is expected to define all 256 bytes.
    const int expected = name == "ASCII"                        ? 128
                         : name == "CP1251"                     ? 255
                         : name == "CP1250" || name == "CP1252" ? 251
                                                                : 256;
    EXPECT_EQ(defined, expected);
  }
}

// encode stops at the first character the set cannot hold: ok() is false, failedAt is that
// character's index, failed is the character itself, and bytes hold everything before it, with no
// '?' put in its place. Example: in KOI8-R, "Ёж " gives three bytes and ß fails at index 3. UTF-8
// fails only on a lone surrogate.
TEST(Charset, CharactersTheSetCannotHoldAreReportedNeverReplaced) {
  const struct {
    const char* set;
    std::u32string_view text;
    std::size_t failedAt;
    char32_t failed;
    std::string_view before;
  } cases[] = {
      {"CP866", U"Grüße", 2, U'ü', "Gr"},
      {"LATIN-1", U"Привет", 0, U'П', ""},
      {"CP437", U"ab€", 2, U'€', "ab"},
      {"KOI8-R", U"Ёж ß", 3, U'ß', "\xB3\xD6 "},
      {"ASCII", U"café", 3, U'é', "caf"},
      {"UTF-8", std::u32string_view(U"a\xD800", 2), 1, 0xD800, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    const Charset& set = *CharsetByName(c.set);
    const Charset::Encoded e = set.encode(c.text);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.failedAt, c.failedAt);
    EXPECT_EQ(e.failed, c.failed);
    EXPECT_EQ(e.bytes, c.before);
    EXPECT_EQ(e.bytes.find('?'), std::string::npos);
  }
  // UTF-8 given to write: the byte offset of the character that failed, and malformed
  // input fails as a replacement character.
  const Charset::Encoded typed = CharsetByName("CP866")->fromUtf8("\xD0\x94\xC3\xBC");
  // For fromUtf8, failedAt counts bytes of the input: the first character takes bytes 0 and 1 and
  // writes one byte, and the second starts at byte 2.
  EXPECT_EQ(typed.failedAt, 2u);
  EXPECT_EQ(typed.failed, U'ü');
  EXPECT_EQ(typed.bytes, "\x84");
  // A sequence cut at the end fails at its lead byte, offset 2.
  const Charset::Encoded bad = CharsetByName("UTF-8")->fromUtf8("ab\xC3");
  EXPECT_EQ(bad.failedAt, 2u);
  EXPECT_EQ(bad.failed, kReplacementChar);
}

// Each byte of an ill-formed sequence becomes a replacement character of its own, not one per
// sequence: "A\xE2\x82B" reads as four characters. U+10FFFF is the highest character that still
// decodes.
TEST(Charset, BadUtf8ReadsAsOneReplacementPerByte) {
  const Charset& utf8 = *CharsetByName("UTF-8");
  const struct {
    const char* name;
    std::string_view bytes;
    std::u32string_view text;
  } cases[] = {
      {"a cut sequence",
       "A\xE2\x82"
       "B",
       U"A\uFFFD\uFFFDB"},
      {"a lone continuation byte",
       "\x80"
       "x",
       U"\uFFFDx"},
      {"an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"an overlong three-byte form", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes that are never UTF-8", "\xFE\xFF", U"\uFFFD\uFFFD"},
      {"cut at the end", "ok\xF0\x9F\x98", U"ok\uFFFD\uFFFD\uFFFD"},
      {"the highest character", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8.decode(c.bytes), c.text);
    EXPECT_EQ(utf8.toUtf8(c.bytes), utf8Of(c.text));
    // Backwards, a bad byte is a character of its own too.
    std::size_t count = 0;
    // startBefore must step over the same number of characters going backwards.
    for (std::size_t pos = c.bytes.size(); pos > 0; pos = utf8.startBefore(c.bytes, pos)) ++count;
    EXPECT_EQ(count, c.text.size());
    // In these cases LooksLikeUtf8 holds exactly when decoding gave no replacement character. Pure
    // ASCII does not count, as the next line shows: at least one multi-byte sequence is needed.
    EXPECT_EQ(LooksLikeUtf8(c.bytes), c.text.find(kReplacementChar) == std::u32string::npos);
  }
  EXPECT_FALSE(LooksLikeUtf8("plain ASCII only"));
  EXPECT_TRUE(LooksLikeUtf8("a long ASCII run before the one character: \xC3\xA9"));
}

// chrsLine writes ^A, "CHRS: ", the set's own name with any alias resolved, a blank, a level and
// CR. The level is 2 for most sets, 4 for UTF-8 and 1 for ASCII. The loop requires ChrsIdentifier
// and CharsetByName to find the very same set object again for each set.
TEST(Charset, NewMessagesNameTheirSetWithItsLevel) {
  EXPECT_EQ(CharsetByName("CP866")->chrsLine(),
            "\x01"
            "CHRS: CP866 2\r");
  EXPECT_EQ(CharsetByName("IBMPC")->chrsLine(),
            "\x01"
            "CHRS: CP437 2\r");
  EXPECT_EQ(CharsetByName("iso-8859-1")->chrsLine(),
            "\x01"
            "CHRS: LATIN-1 2\r");
  EXPECT_EQ(CharsetByName("UTF-8")->chrsLine(),
            "\x01"
            "CHRS: UTF-8 4\r");
  EXPECT_EQ(CharsetByName("ASCII")->chrsLine(),
            "\x01"
            "CHRS: ASCII 1\r");
  // What is written is read back as the same set.
  for (const Charset* set : KnownCharsets()) {
    const std::string line = set->chrsLine();
    const auto id = ChrsIdentifier(line);
    ASSERT_TRUE(id);
    EXPECT_EQ(CharsetByName(*id), set);
  }
}
