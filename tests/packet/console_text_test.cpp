// Text from outside printed by the command-line programs: no control byte reaches the
// terminal, everything else stays as it is.
#include "packet/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// The escape character is written as \e. Other bytes below 0x20, DEL, and bytes 0x80 to 0x9F are
// written as \x and two lowercase hex digits, so a C1 control in UTF-8 has both of its bytes
// written out. Bytes from 0xA0 up stay, which keeps UTF-8 and CP437 letters and the lead byte of a
// cut sequence; a backslash is not doubled.
TEST(ConsoleText, WritesOutEveryControlByteAndKeepsTheRest) {
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain ASCII", "note 1.txt", "note 1.txt"},
      {"OSC 0 title with BEL", "e\x1b]0;T\a.txt", "e\\e]0;T\\x07.txt"},
      {"CSI 6n asks the terminal to type", "\x1b[6n", "\\e[6n"},
      {"CR, LF, BS, TAB, NUL, DEL", "a\rb\nc\bd\te\0f\x7f"s,
       "a\\x0db\\x0ac\\x08d\\x09e\\x00f\\x7f"},
      {"C1 CSI as a single byte",
       "x\x9b"
       "2J",
       "x\\x9b2J"},
      {"C1 CSI in UTF-8",
       "x\xc2\x9b"
       "2J",
       "x\\xc2\\x9b2J"},
      {"UTF-8 letters stay", "M\xc3\xbcller \xd0\x96 \xe2\x82\xac \xf0\x9f\x98\x80",
       "M\xc3\xbcller \xd0\x96 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"NBSP in UTF-8 is no control",
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b"},
      {"CP437 letters above 0x9F stay", "\xa0\xe1\xfe", "\xa0\xe1\xfe"},
      {"a cut UTF-8 sequence: its C1-range byte is written out", "\xe2\x82", "\xe2\\x82"},
      {"a backslash stays", "a\\e", "a\\e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(packet::ConsoleText(c.in), c.out);
  }
}

}  // namespace
