/*
 * Tests the compiler that turns a source block of "HHHH name" lines into a product-code database.
 * The database is the signature, then one record per item, then three zero bytes. Each record
 * holds the two bytes spelled by the four hex digits, a length byte and the name. The compile
 * helper drives a Compiler in the order it needs: every line from splitSourceLines through
 * addLine, then finish, then the results are read. All console text comes back through the output
 * callback and is checked word for word, as are the item and error counts and the exact bytes.
 */
#include "codemill/compiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Renders bytes as upper-case hex pairs, each followed by a blank, so a failing comparison shows
// which byte differs; {0x00, 0xFE} gives "00 FE ".
std::string hex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (auto b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

// Builds the expected database around the given record bytes: signature first, then the records,
// then three zero bytes that close the file.
std::vector<std::uint8_t> database(const std::string& records) {
  std::vector<std::uint8_t> out(codemill::kSignature.begin(), codemill::kSignature.end());
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), 3, 0);
  return out;
}

struct Compiled {
  std::string console;
  std::vector<std::uint8_t> bytes;
  std::uint32_t items, errors;
  bool ok;
};

// The console lambda captures c by reference, so every message the compiler prints, spinner frames
// included, lands in c.console before the counters are read.
Compiled compile(const std::string& source, bool spinner = false) {
  Compiled c;
  codemill::Compiler compiler{[&](std::string_view t) { c.console.append(t); }, spinner};
  for (const auto& line : codemill::splitSourceLines(source)) compiler.addLine(line);
  compiler.finish();
  c.bytes = compiler.database();
  c.items = compiler.items();
  c.errors = compiler.errors();
  c.ok = compiler.succeeded();
  return c;
}

TEST(CodemillNormalise, FoldsBlanksDropsTabsAndTrailingBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"0021  Some   Name  ", "0021 Some Name"},
      {"\t0021 Name", "0021 Name"},
      {"00\t21 Na\tme", "0021 Name"},
      {"   indented", " indented"},
      {" \t ", ""},
      {"", ""},
  };
  // Runs of blanks fold into one and tabs vanish even inside the digits. Trailing blanks go, and a
  // leading run of blanks is kept as a single blank, so "   indented" keeps one.
  for (const auto& c : cases) EXPECT_EQ(codemill::normaliseLine(c.in), c.out) << c.in;
}

TEST(CodemillCompile, SourcesGiveTheseMessagesAndBytes) {
  const struct {
    const char* name;
    std::string source;
    std::string console;
    std::string records;  // bytes after the signature, before the trailer
    std::uint32_t items, errors;
  } cases[] = {
      {"two items", "{\r\n0021 Name One\r\n00FE Two\r\n}\r\n", "",
       std::string("\x00\x21\x08Name One\x00\xFE\x03Two", 17), 2, 0},
      {"lower-case digits, LF ends", "{\n12ab x\n}", "", "\x12\xAB\x01x", 1, 0},
      {"comments and blank lines", "// a\n/* b\n; c\n{\n\n  0001 indented\n; d\n0002 B\n}\n", "",
       std::string("\x00\x02\x01"
                   "B",
                   4),
       1, 0},
      {"tab-indented line is an item", "{\n\t0003 Tab\n}\n", "", std::string("\x00\x03\x03Tab", 6),
       1, 0},
      {"text outside the block is ignored",
       "0001 before\n{\n0002 in\n}\n0003 after\n{\n0004 again\n}\n", "",
       std::string("\x00\x02\x02in", 5), 1, 0},
      {"no block start", "0021 Name\n", "Error! '{' (begin) expected.\n", "", 0, 1},
      {"no block end", "{\n0021 Name\n", "Error! '}' (end) expected.\n",
       std::string("\x00\x21\x04Name", 7), 1, 1},
      {"block end before start", "}\n{\n0001 x\n", "", "", 0, 0},
      {"empty block", "{\n}\n", "", "", 0, 0},
      {"G in third position", "{\n00G1 Name\n}\n",
       "Error in line 2\n'00G1 Name'\n   ^  (not heximal symbol)\n",
       std::string("\x00\x01\x04Name", 7), 1, 1},
      {"four digits only", "{\n0021\n}\n",
       "Syntax error in line 2\n'0021'\n     ^ (space expected)\n", "", 0, 1},
      {"short line", "{\nAB\n}\n",
       "Error in line 2\n'AB'\n   ^^ (not heximal symbol)\nSyntax error in line 2\n'AB'\n     ^ "
       "(space expected)\n",
       "", 0, 3},
      {"no blank at position 5", "{\n0021-Name\n}\n",
       "Syntax error in line 2\n'0021-Name'\n     ^ (space expected)\n", "", 0, 1},
      // Control bytes of a bad line never reach the terminal; the carets stay under them.
      {"OSC title and BEL in a bad line", "{\n0\x1b]0;T\a\n}\n",
       "Error in line 2\n'0\\e]0;T\\x07'\n  ^ ^  (not heximal symbol)\n"
       "Syntax error in line 2\n'0\\e]0;T\\x07'\n      ^ (space expected)\n",
       "", 0, 3},
      {"C1 CSI in the name of a line with a bad digit",
       "{\n00Z1 a\xc2\x9b"
       "2J\n}\n",
       "Error in line 2\n'00Z1 a\\xc2\\x9b2J'\n   ^  (not heximal symbol)\n",
       std::string("\x00\x01\x05"
                   "a\xc2\x9b"
                   "2J",
                   8),
       1, 1},
  };
  // A run counts as successful only with at least one item and no errors. "no block end" still
  // writes its record yet fails. Each bad digit is an error of its own: in "short line" the carets
  // under positions 3 and 4 plus the missing blank make 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = compile(c.source);
    EXPECT_EQ(r.console, c.console);
    EXPECT_EQ(r.items, c.items);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.ok, c.items > 0 && c.errors == 0);
    EXPECT_EQ(hex(r.bytes), hex(database(c.records)));
  }
}

// The 300-byte name is cut to 250, so the file is 31 signature bytes + 2 code bytes + 1 length
// byte + 250 + 3 trailer = 287, and byte 33 is the length byte.
TEST(CodemillCompile, LongLinesAreCutAndTheMessageStopsAt255) {
  const std::string name(300, 'n');
  const auto ok = compile("{\n0001 " + name + "\n}\n");
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes.size(), 31u + 3 + 250 + 3);
  EXPECT_EQ(ok.bytes[33], 250);

  // "XXXX" gives four digit errors, yet the whole console is just 256 bytes: one message held to
  // 255 bytes and its line end.
  const auto bad = compile("{\nXXXX " + name + "\n}\n");
  EXPECT_EQ(bad.errors, 4u);
  EXPECT_EQ(bad.console.size(), 255u + 1);  // the cut message and its line end
  EXPECT_EQ(bad.console.substr(0, 17), "Error in line 2\n'");
}

TEST(CodemillCompile, SpinnerTurnsAtTheSecondColumnOfEachLine) {
  const auto r = compile("{\n0001 A\nZZ01 B\n}\n0002 C\n", true);
  EXPECT_EQ(r.console,
            "\r /\r -\r \\Error in line 3\n'ZZ01 B'\n ^^   (not heximal symbol)\n\r |\r /");
}

// Read in binary so CR LF line ends reach the compiler unchanged; the shipped list must compile
// silently with more than 250 items.
TEST(CodemillCompile, ShippedProductListCompilesCleanly) {
  std::ifstream in{CODEMILL_SOURCE_DIR "/prodcode.src", std::ios::binary};
  std::stringstream text;
  text << in.rdbuf();
  const auto r = compile(text.str());
  EXPECT_TRUE(r.ok) << r.console;
  EXPECT_EQ(r.console, "");
  EXPECT_GT(r.items, 250u);
}

}  // namespace
