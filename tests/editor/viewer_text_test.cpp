// The viewer's lines: cutting at 79 characters, the CR after a full line,
// word wrap, tabs, line ends, 8-bit text and the kludge blocks.
#include "session/viewer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet/msg_text.h"

namespace {

using Lines = std::vector<std::string>;

// Words(n) repeats "word " n times, 5 characters each, so Words(20) is 100 characters ending in a
// blank; in it, the 15th blank falls at column 74 and the 16th word fills columns 75 to 78.
std::string Words(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "word ";
  return s;
}

TEST(ViewerText, BodyLines) {
  // a79 fills a row exactly, a78 is one short of it, and b100 runs 21 past it.
  const std::string a79(79, 'a');
  const std::string a78(78, 'a');
  const std::string b100(100, 'b');
  // Every expected list ends in "", the row after the last line end, even when the body has no
  // final CR; a CR right after a full 79-character row adds no empty row; a tab becomes 8 blanks
  // wherever it stands ("a\tb" gives 'a', 8 blanks, 'b'); 10 tabs are 80 blanks, 79 on the row and
  // 1 below.
  const struct {
    const char* label;
    std::string body;
    // The word-wrap switch, passed as ViewerLines' last argument.
    bool crByWords;
    // With wrap off, Words(20) is cut at 79, so the second row starts with the blank at column 79;
    // with wrap on, the break is the blank at column 74, which is dropped, leaving Words(5) below.
    Lines expected;
  } cases[] = {
      {"one line", "Hello\r", false, {"Hello", ""}},
      {"empty body", "", false, {""}},
      {"empty lines kept", "a\r\r\rb\r", false, {"a", "", "", "b", ""}},
      {"last line without CR", "Hi", false, {"Hi", ""}},
      {"79 characters then CR: one line", a79 + "\rnext\r", false, {a79, "next", ""}},
      {"79 characters then CR, word wrap on", a79 + "\rnext\r", true, {a79, "next", ""}},
      {"79 characters ending the text", a79, false, {a79, ""}},
      {"78 characters and CR, then an empty line", a78 + "\r\rx\r", false, {a78, "", "x", ""}},
      {"100 characters without CR",
       b100 + "\r",
       false,
       {std::string(79, 'b'), std::string(21, 'b'), ""}},
      {"100 characters, no blank to wrap at",
       b100 + "\r",
       true,
       {std::string(79, 'b'), std::string(21, 'b'), ""}},
      {"100 characters of words",
       Words(20) + "\r",
       false,
       {Words(20).substr(0, 79), Words(20).substr(79), ""}},
      {"100 characters of words, word wrap",
       Words(20) + "\r",
       true,
       {Words(15).substr(0, 74), Words(5), ""}},
      {"200 characters",
       std::string(200, 'c'),
       false,
       {std::string(79, 'c'), std::string(79, 'c'), std::string(42, 'c'), ""}},
      {"tab", "a\tb\r", false, {"a        b", ""}},
      {"tabs anywhere",
       "\tx\t\r\t\r",
       false,
       {std::string(8, ' ') + "x" + std::string(8, ' '), std::string(8, ' '), ""}},
      {"tabs past the right edge go on below",
       std::string(10, '\t') + "end\r",
       false,
       {std::string(79, ' '), " end", ""}},
      {"CR LF line ends", "one\r\ntwo\r\n", false, {"one", "two", ""}},
      {"lone LF line ends", "one\ntwo\n", false, {"one", "two", ""}},
      {"CR LF after a full line", a79 + "\r\nb\r\n", false, {a79, "b", ""}},
      {"empty CR LF lines", "a\r\n\r\nb\r\n", false, {"a", "", "b", ""}},
      {"8-bit characters",
       "\x8F\xE0\xA8\xA2\xA5\xE2 \xB3\xDB\r",
       false,
       {"\x8F\xE0\xA8\xA2\xA5\xE2 \xB3\xDB", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // No head or tail, and kludges shown, so only the body and the case's wrap setting decide the
    // rows.
    EXPECT_EQ(editor::ViewerLines("", c.body, "", true, c.crByWords), c.expected);
  }
}

TEST(ViewerText, KludgeBlocksOnlyWhenShown) {
  const std::string head = "\x01MSGID: 2:5020/100 12345678\r\x01PID: X\r";
  const std::string body = "Hi\r--- tear\r * Origin: here (2:5020/100)\r";
  const std::string tail = "SEEN-BY: 5020/100 200\r\x01PATH: 5020/100\r";
  const Lines shown{"\x01MSGID: 2:5020/100 12345678",
                    "\x01PID: X",
                    "Hi",
                    "--- tear",
                    " * Origin: here (2:5020/100)",
                    "SEEN-BY: 5020/100 200",
                    "\x01PATH: 5020/100",
                    ""};
  const Lines hidden{"Hi", "--- tear", " * Origin: here (2:5020/100)", ""};
  // Shown: head lines first, then the body, then the tail's SEEN-BY and PATH; hidden drops head
  // and tail but keeps the tear and origin lines, which belong to the body.
  EXPECT_EQ(editor::ViewerLines(head, body, tail, true, false), shown);
  EXPECT_EQ(editor::ViewerLines(head, body, tail, false, false), hidden);
  // Empty body: the head and tail alone, then the empty line.
  EXPECT_EQ(editor::ViewerLines(head, "", "", true, false),
            (Lines{"\x01MSGID: 2:5020/100 12345678", "\x01PID: X", ""}));
  // With kludges hidden and nothing in the body, only the closing empty row is left.
  EXPECT_EQ(editor::ViewerLines(head, "", tail, false, false), Lines{""});
}

TEST(ViewerText, FullKludgeLineIsOneLine) {
  // A SEEN-BY line of exactly 79 characters: no empty line after it, and the
  // word wrap leaves it whole.
  std::string seenBy = "SEEN-BY:";
  while (seenBy.size() < 79) seenBy += " 5020";
  // "SEEN-BY:" is 8 characters and each " 5020" adds 5, so the loop stops at 83 and resize cuts it
  // back to 79.
  seenBy.resize(79);
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap);
    EXPECT_EQ(editor::ViewerLines("", "Hi\r", seenBy + "\r\x01PATH: 5020/1\r", true, wrap),
              (Lines{"Hi", seenBy, "\x01PATH: 5020/1", ""}));
  }
}

TEST(ViewerText, BodyWithoutFinalCrBeforeTail) {
  // The tail then begins with the CR of the body's last line.
  EXPECT_EQ(editor::ViewerLines("", "Hi", "\rSEEN-BY: 1/2\r", true, false),
            (Lines{"Hi", "", "SEEN-BY: 1/2", ""}));
}

// The AREA line does not appear even with kludges shown; the MSGID line is shown as the head and
// SEEN-BY as the tail.
TEST(ViewerText, FromMessageParts) {
  auto msg = packet::BuildMsg({}, "AREA:NET.CHAT\r\x01MSGID: 1:2/3 1\rText\rSEEN-BY: 2/3\r");
  ASSERT_TRUE(msg);
  EXPECT_EQ(editor::ViewerLines(*msg, true, false),
            (Lines{"\x01MSGID: 1:2/3 1", "Text", "SEEN-BY: 2/3", ""}));
  EXPECT_EQ(editor::ViewerLines(*msg, false, false), (Lines{"Text", ""}));
}

// Each row carries the LineKind it is drawn with; the closing empty row counts as Text.
TEST(ViewerText, RowsCarryTheKindAReaderSees) {
  auto msg = packet::BuildMsg({}, "\x01MSGID: 1:2/3 1\r AB> quoted\rText\r--- t\rSEEN-BY: 2/3\r");
  ASSERT_TRUE(msg);
  using K = packet::LineKind;
  const std::vector<std::pair<std::string, K>> want = {{"\x01MSGID: 1:2/3 1", K::Kludge},
                                                       {" AB> quoted", K::Quote},
                                                       {"Text", K::Text},
                                                       {"--- t", K::Tear},
                                                       {"SEEN-BY: 2/3", K::SeenBy},
                                                       {"", K::Text}};
  std::vector<std::pair<std::string, K>> got;
  for (const editor::ViewerRow& r : editor::ViewerRows(*msg, true, false))
    got.emplace_back(r.text, r.kind);
  EXPECT_EQ(got, want);
}

TEST(ViewerText, LongMessageKeepsEveryLine) {
  std::string body;
  for (int i = 0; i < 1000; ++i)
    body += "Line " + std::to_string(i) + " " + std::string(40, 'x') + "\r";
  // Makes sure the text is longer than 20480 bytes, so every line past that point must still come
  // out.
  ASSERT_GT(body.size(), 20480u);
  const Lines lines = editor::ViewerLines("", body, "", false, false);
  // 1000 lines plus the closing empty row.
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines.front(), "Line 0 " + std::string(40, 'x'));
  EXPECT_EQ(lines[999], "Line 999 " + std::string(40, 'x'));
}

TEST(ViewerText, RowsOfALongTextKnowTheirBytes) {
  // Several hundred kilobytes of CR LF lines, LF CR and lone LFs, and tabs: a word far into the
  // text is found on the row that shows its line, at its column.
  std::string body;
  std::vector<std::string> lines;
  for (int i = 0; i < 6000; ++i) {
    std::string line = (i % 7 == 3 ? "\t" : "") + std::string("Line ") + std::to_string(i) + " " +
                       std::string(40 + i % 20, 'x');
    lines.push_back(line);
    body += line + (i % 11 == 5 ? "\n" : i % 13 == 4 ? "\n\r" : "\r\n");
  }
  auto msg = packet::BuildMsg({}, body);
  ASSERT_TRUE(msg);
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap);
    const editor::ViewerLayout rows = editor::ViewerRows(*msg, false, wrap);
    // One row per line plus the closing empty row, in both wrap modes.
    ASSERT_EQ(rows.size(), lines.size() + 1);
    for (const int i : {0, 3, 1234, 4004, 5999}) {
      SCOPED_TRACE(i);
      const std::string word = "Line " + std::to_string(i) + " ";
      // Maps the word's byte range in the body to the rows that show it; the word never crosses a
      // row, so a single run comes back.
      const auto runs = editor::ViewerRunsOf(rows, packet::MsgPart::Body, msg->body(),
                                             msg->body().find(word), word.size());
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_EQ(runs[0].row, i);
      // On a tabbed line the tab is drawn as 8 blanks, so the word starts at column 8.
      EXPECT_EQ(runs[0].offset, i % 7 == 3 ? 8u : 0u);
      EXPECT_EQ(runs[0].length, word.size());
      EXPECT_EQ(rows[static_cast<std::size_t>(i)].text,
                (i % 7 == 3 ? std::string(8, ' ') + lines[i].substr(1) : lines[i]));
    }
  }
}

}  // namespace
