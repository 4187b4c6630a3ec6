// Text of a set other than the program's own in the editor model: UTF-8 moved through,
// deleted and measured by whole characters (a wide one two columns, each bad byte one
// character), and text moved from one set to another.
#include <gtest/gtest.h>

#include <string>

#include "kit/codepage.h"
#include "kit/edit_model.h"
#include "kit/text_set.h"

namespace {

// "a", "日" (three bytes, two columns), a lone bad byte, "b".
const std::string kText =
    "a\xe6\x97\xa5\xff"
    "b";

kit::EditModel Utf8Model(const std::string& text, std::size_t cursor) {
  kit::EditModel m(64);
  m.setTextSet(&kit::Utf8TextSet());
  EXPECT_TRUE(m.insertText(text, false, false));
  m.moveTo(cursor, false);
  return m;
}

}  // namespace

TEST(TextSetEditing, StepsAndColumnsGoByWholeCharacters) {
  const kit::EditModel m = Utf8Model(kText, 0);
  const kit::EditBuffer& b = m.buffer();
  const std::size_t starts[] = {0, 1, 4, 5, 6};
  const int columns[] = {0, 1, 3, 4, 5};
  for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
    EXPECT_EQ(b.nextChar(starts[i]), starts[i + 1]) << i;
    EXPECT_EQ(b.prevChar(starts[i + 1]), starts[i]) << i;
  }
  for (std::size_t i = 0; i < std::size(starts); ++i) EXPECT_EQ(b.column(starts[i]), columns[i]);
  // Column 2 is the right half of "日": the position before it.
  EXPECT_EQ(b.posAtColumn(0, 2), 1u);
  EXPECT_EQ(b.posAtColumn(0, 3), 4u);
  // A line below keeps the column by characters.
  kit::EditModel two = Utf8Model("\xe6\x97\xa5\xe6\x9c\xac\rabcd", 6);
  EXPECT_EQ(two.buffer().lineMove(6, 1), 11u);  // column 4: after "abcd"
}

TEST(TextSetEditing, DeletingAndOverwritingTakeWholeCharacters) {
  const struct {
    std::size_t cursor;
    bool backspace;  // else Del
    std::string left;
  } cases[] = {
      {4, true,
       "a\xff"
       "b"},  // Backspace after "日": its three bytes
      {1, false,
       "a\xff"
       "b"},  // Del on "日"
      {4, false,
       "a\xe6\x97\xa5"
       "b"},  // the bad byte is a character of its own
  };
  for (const auto& c : cases) {
    kit::EditModel m = Utf8Model(kText, c.cursor);
    if (c.backspace)
      m.backspace();
    else
      m.deleteChar();
    EXPECT_EQ(m.text(), c.left) << c.cursor << c.backspace;
  }
  kit::EditModel over = Utf8Model(kText, 1);
  over.overwrite = true;
  ASSERT_TRUE(over.typeBytes("\xc3\xb1"));  // "ñ" over "日"
  EXPECT_EQ(over.text(),
            "a\xc3\xb1\xff"
            "b");
  EXPECT_EQ(over.cursor(), 3u);
}

TEST(TextSetEditing, MoveTextWritesTheSameCharactersOrRefuses) {
  const kit::CodePage cp437("CP437");
  char32_t refused = 0;
  // OEM "ä" (0x84), CR LF and ^A kept, to UTF-8 and back.
  const std::string oem = "\x84\r\n\x01x";
  EXPECT_EQ(kit::MoveText(oem, nullptr, &kit::Utf8TextSet(), cp437),
            std::optional<std::string>("\xc3\xa4\r\n\x01x"));
  EXPECT_EQ(kit::MoveText("\xc3\xa4\r\n\x01x", &kit::Utf8TextSet(), nullptr, cp437),
            std::optional<std::string>(oem));
  // "日" has no CP437 byte.
  EXPECT_EQ(kit::MoveText("a\xe6\x97\xa5", &kit::Utf8TextSet(), nullptr, cp437, &refused),
            std::nullopt);
  EXPECT_EQ(refused, U'\u65E5');
}
