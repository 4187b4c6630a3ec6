// The set of messages without CHRS as CHARSET.CFG and the environment give it, the
// viewer's rows of a UTF-8 message cut by columns, and the CHRS line of a new message.
#include <gtest/gtest.h>

#include <string>

#include "packet/msg_text.h"
#include "session/msg_charset.h"
#include "session/viewer_text.h"
#include "settings/msg_charsets.h"

namespace {

const packet::Charset* Set(const char* name) {
  return packet::CharsetByName(name);
}

// A column count without the C library: the CJK letters used here take two.
int Columns(char32_t c) {
  return c >= 0x3000 && c < 0xA000 ? 2 : 1;
}

}  // namespace

TEST(MsgCharsetRule, FileEnvironmentAndScreenInTurn) {
  const struct {
    editor::MsgCharsetSources sources;
    const char* fallback;
    bool detect;
    std::size_t problems;
  } cases[] = {
      {{}, "CP437", true, 0},
      {{.screenCodePage = "cp866"}, "CP866", true, 0},
      {{.screenCodePage = "NO-SUCH"}, "CP437", true, 0},
      {{.fileText = "# comment\r\ncharset = latin-1\ndetect-utf8 = no\n"}, "LATIN-1", false, 0},
      {{.fileText = "Charset=+7_FIDO  # Russian echoes\n"}, "CP866", true, 0},
      // The environment wins over the file.
      {{.fileText = "charset = LATIN-1\ndetect-utf8 = off\n",
        .charsetEnv = "KOI8-R",
        .detectEnv = "yes"},
       "KOI8-R",
       true,
       0},
      // What is not understood is told and left out.
      {{.fileText = "charset = KLINGON\ncolour = red\ndetect-utf8 = maybe\n"}, "CP437", true, 3},
      {{.charsetEnv = "EBCDIC", .screenCodePage = "CP850"}, "CP850", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sources.fileText + "|" + c.sources.charsetEnv + "|" + c.sources.screenCodePage);
    const editor::MsgCharsetRule r = editor::ReadMsgCharsetRule(c.sources);
    EXPECT_EQ(r.rule.fallback, Set(c.fallback));
    EXPECT_EQ(r.rule.detectUtf8, c.detect);
    EXPECT_EQ(r.problems.size(), c.problems);
  }
}

TEST(ViewerRowsByColumns, Utf8LinesAreCutByColumnsNeverInsideACharacter) {
  const packet::Charset& utf8 = *Set("UTF-8");
  // 50 wide letters take 100 columns: 39 of them fill a row (78 columns; the 40th would
  // make 80), then the next row holds the rest.
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "\xe6\x97\xa5";
  const auto rows = editor::ViewerLines("", wide + "\r", "", false, false, utf8, Columns);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], wide.substr(0, 39 * 3));
  EXPECT_EQ(rows[1], wide.substr(39 * 3));
  EXPECT_EQ(rows[2], "");
  // With the word wrap a row ends at its last blank; "ä" takes two bytes and one column.
  std::string words;
  for (int i = 0; i < 20; ++i) words += "\xc3\xa4\xc3\xa4\xc3\xa4 ";  // "äää " x 20
  const auto wrapped = editor::ViewerLines("", words + "\r", "", false, true, utf8, Columns);
  ASSERT_EQ(wrapped.size(), 3u);
  EXPECT_EQ(wrapped[0], words.substr(0, 19 * 7 - 1));  // 19 words, the blank after gone
  EXPECT_EQ(wrapped[1], words.substr(19 * 7, 6 + 1));
  // A single-byte set lays out as bytes, as the viewer always did.
  EXPECT_EQ(editor::ViewerLines("",
                                "Gr\x94\xe1"
                                "e\r",
                                "", false, false, *Set("CP437"), Columns),
            editor::ViewerLines("",
                                "Gr\x94\xe1"
                                "e\r",
                                "", false, false));
  EXPECT_EQ(editor::TextColumns("a\xe6\x97\xa5\xff", utf8, Columns), 4);
}

TEST(NewMsgCharset, NamedOnlyWhenAByteAbove127IsThereAndNoneIsNamed) {
  const packet::Charset& cp866 = *Set("CP866");
  const struct {
    const char* subject;
    const char* text;
    const char* head;
  } cases[] = {
      {"Hello", "\x01MSGID: 1:2/3 1\rPlain ASCII\r", "\x01MSGID: 1:2/3 1\r"},
      {"Hello", "\x01MSGID: 1:2/3 1\r\x8f\xe0\xa8\xa2\xa5\xe2\r",
       "\x01MSGID: 1:2/3 1\r\x01"
       "CHRS: CP866 2\r"},
      {"\x8f\xe0\xa8\xa2\xa5\xe2", "Text\r",
       "\x01"
       "CHRS: CP866 2\r"},
      // The template wrote one already.
      {"Hello",
       "\x01"
       "CHRS: KOI8-R 2\r\xf0\xd2\xc9\r",
       "\x01"
       "CHRS: KOI8-R 2\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto msg = packet::BuildMsg({.subject = c.subject}, c.text);
    ASSERT_NE(msg, nullptr);
    const std::string body(msg->body());
    editor::NameCharsetOfNewMsg(*msg, cp866);
    EXPECT_EQ(msg->head(), c.head);
    EXPECT_EQ(msg->body(), body);
  }
}
