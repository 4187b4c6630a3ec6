/*
 * Checks the picture validator against tables of cases. A TPXPictureValidator compiles its picture
 * string at construction. Picture matches text against it, returns a TPicResult and may rewrite
 * the text: it forces case, gives literals the picture's spelling and, when asked, appends
 * literals that must come next. IsValidInput is the per-keystroke check that can fill, IsValid
 * judges finished text, and Valid does the same but calls Error when it refuses. A malformed
 * picture leaves status at vsSyntax, after which every match answers prSyntax.
 */
#include "kit/validator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::TPicResult;
using kit::TPXPictureValidator;

// Three parts of one to five digits, joined by literal ':' and '/'. Each part is one digit plus
// four optional ones, so "123456" overflows the first part and gives prError. After the third part
// come an optional group of one any-character and up to five digits, then up to nine optional
// any-characters. So "@abcdefgh" (nine characters) still completes and a tenth character is
// refused.
const std::string kAddress =
    std::string("{#[#][#][#][#]}:{#[#][#][#][#]}/{#[#][#][#][#][[@][#][#][#][#][#]][@]") +
    "[@][@][@][@][@][@][@][@]}";
// Day, month and each time field take one or two digits. The year is one digit, an optional
// second, then an optional two-digit group, so years of 1, 2 or 4 digits complete while "200" has
// begun the group and stays prIncomplete.
const char* const kDate = "{#[#]}/{#[#]}/{#[#][##]} {#[#]}:{#[#]}:{#[#]}";
// One digit, then an optional group of up to two more digits, a '.', and one to three digits. "12"
// is prIncomplete because its second digit opens the group, which then owes the '.'; "1234" is
// prError.
const char* const kVersion = "{#[[#][#].#[#][#]]}";

// Gives each result a fixed name so EXPECT_STREQ failures print words instead of numbers; a value
// outside the listed enumerators reads "?".
const char* name(TPicResult r) {
  switch (r) {
    case kit::prComplete:
      return "complete";
    case kit::prIncomplete:
      return "incomplete";
    case kit::prEmpty:
      return "empty";
    case kit::prError:
      return "error";
    case kit::prSyntax:
      return "syntax";
    case kit::prAmbiguous:
      return "ambiguous";
    case kit::prIncompNoFill:
      return "incomplete-nofill";
  }
  return "?";
}

struct Case {
  std::string picture;
  std::string input;
  TPicResult expected;
  std::string after;  // the input after matching (case forcing, literal spelling)
};

// Picture is called with filling off, so the text after matching differs from the input only by
// case forcing ('&' and '!' upper-case), literals taking the picture's spelling, and a typed space
// standing for a literal.
TEST(PictureValidator, MatchesWithoutFill) {
  // Two traced cases. With "[#]#" and "1", the optional group takes the '1' and the required '#'
  // is still owed, so the result is prIncomplete. With "{#,##}" and "12", the alternative '#'
  // completes on '1' and is chosen, leaving '2' unmatched: prError.
  const Case cases[] = {
      // The address picture.
      {kAddress, "2:5020/123", kit::prComplete, "2:5020/123"},
      {kAddress, "2:5020/123.4", kit::prComplete, "2:5020/123.4"},
      {kAddress, "2:5020/123.4@fidonet", kit::prComplete, "2:5020/123.4@fidonet"},
      {kAddress, "2:5020/123@fidonet", kit::prComplete, "2:5020/123@fidonet"},
      {kAddress, "65535:65535/65535.65535@abcdefgh", kit::prComplete,
       "65535:65535/65535.65535@abcdefgh"},
      {kAddress, "2:5020", kit::prIncomplete, "2:5020"},
      {kAddress, "2:5020/", kit::prIncomplete, "2:5020/"},
      {kAddress, "2", kit::prIncomplete, "2"},
      {kAddress, "2:", kit::prIncomplete, "2:"},
      {kAddress, "x", kit::prError, "x"},
      {kAddress, "2:x", kit::prError, "2:x"},
      {kAddress, "123456", kit::prError, "123456"},
      {kAddress, "2:5020/123.4@fidonet.o", kit::prError, "2:5020/123.4@fidonet.o"},
      {kAddress, "", kit::prEmpty, ""},
      // A typed space stands for the literal.
      {kAddress, "2 5020 1", kit::prComplete, "2:5020/1"},
      // The date picture.
      {kDate, "21/10/2000 00:25:46", kit::prComplete, "21/10/2000 00:25:46"},
      {kDate, "1/2/99 3:4:5", kit::prComplete, "1/2/99 3:4:5"},
      {kDate, "1/2/3 3:4:5", kit::prComplete, "1/2/3 3:4:5"},
      {kDate, "21/10/2000", kit::prIncomplete, "21/10/2000"},
      {kDate, "21/10/200", kit::prIncomplete, "21/10/200"},
      {kDate, "21/10/20000", kit::prError, "21/10/20000"},
      {kDate, "21-10", kit::prError, "21-10"},
      {kDate, "21/10/2000 00:25:46:1", kit::prError, "21/10/2000 00:25:46:1"},
      // The version picture: an optional part, once begun, must be finished.
      {kVersion, "3", kit::prComplete, "3"},
      {kVersion, "1.20", kit::prComplete, "1.20"},
      {kVersion, "123.456", kit::prComplete, "123.456"},
      {kVersion, "1.2", kit::prComplete, "1.2"},
      {kVersion, "12", kit::prIncomplete, "12"},
      {kVersion, "1.", kit::prIncomplete, "1."},
      {kVersion, "1234", kit::prError, "1234"},
      {kVersion, "1.2345", kit::prError, "1.2345"},
      {kVersion, "a", kit::prError, "a"},
      // Character classes and case forcing.
      {"###", "123", kit::prComplete, "123"},
      {"???", "aBc", kit::prComplete, "aBc"},
      {"???", "a1c", kit::prError, "a1c"},
      {"&&&", "abc", kit::prComplete, "ABC"},
      {"&", "1", kit::prError, "1"},
      {"!!!", "a1-", kit::prComplete, "A1-"},
      {"@@@", "a1-", kit::prComplete, "a1-"},
      {"@", "\xB3", kit::prComplete, "\xB3"},
      {"?", "\x80", kit::prError, "\x80"},
      // Literals match either case and take the picture's spelling.
      {"ABC#", "abc1", kit::prComplete, "ABC1"},
      {"ab", "AB", kit::prComplete, "ab"},
      {"AB", "AX", kit::prError, "AX"},
      // Escaped picture characters are literals.
      {"#;*#", "1*2", kit::prComplete, "1*2"},
      {"#;##", "1#2", kit::prComplete, "1#2"},
      {"#;##", "112", kit::prError, "112"},
      // Repetition.
      {"*3#", "123", kit::prComplete, "123"},
      {"*3#", "12", kit::prIncomplete, "12"},
      {"*3#", "1234", kit::prError, "1234"},
      {"*#", "1", kit::prComplete, "1"},
      {"*#", "12345678901234567890", kit::prComplete, "12345678901234567890"},
      {"*#", "12a", kit::prError, "12a"},
      {"*#.##", "123.45", kit::prComplete, "123.45"},
      {"*#.##", ".45", kit::prComplete, ".45"},
      {"*#.##", "123.4", kit::prIncomplete, "123.4"},
      {"*2{#-}", "1-2-", kit::prComplete, "1-2-"},
      {"*&", "abc", kit::prComplete, "ABC"},
      {"#*[-#]", "1-2-3", kit::prComplete, "1-2-3"},
      // Alternatives.
      {"{Yes,No}", "no", kit::prComplete, "No"},
      {"{Yes,No}", "y", kit::prIncomplete, "Y"},
      {"{Yes,No}", "x", kit::prError, "x"},
      {"{##,&&}", "ab", kit::prComplete, "AB"},
      {"{##,&&}", "12", kit::prComplete, "12"},
      {"{##,&&}", "1a", kit::prError, "1a"},
      {"#,&", "a", kit::prComplete, "A"},
      // An alternative that completes does not beat one that got further.
      {"{#-#,#}", "1-", kit::prIncomplete, "1-"},
      {"{#-#,#}", "1", kit::prComplete, "1"},
      // Alternatives are tried in order and the first that completes wins.
      {"{#,##}", "12", kit::prError, "12"},
      {"{##,#}", "12", kit::prComplete, "12"},
      // Optional groups.
      {"#[#]", "1", kit::prComplete, "1"},
      {"[#]#", "1", kit::prIncomplete, "1"},
      {"[#]#", "12", kit::prComplete, "12"},
      {"[A]#", "a1", kit::prComplete, "A1"},
      {"[A]#", "1", kit::prComplete, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture + " <- \"" + c.input + "\"");
    TPXPictureValidator v(c.picture, false);
    // A picture that failed to compile would answer prSyntax to every input, so the case stops
    // here instead of reporting misleading results.
    ASSERT_EQ(v.status, kit::vsOk);
    std::string s = c.input;
    EXPECT_STREQ(name(v.Picture(s, false)), name(c.expected));
    EXPECT_EQ(s, c.after);
  }
}

// With filling, Picture appends literals only when nothing else can come next. "22222" has used
// all five digits of the first part, so ':' is appended, while "2" could take four more digits and
// is left alone. Likewise "21/10/2000" gains the space, but "21/10/20" does not, since the year
// may still take two digits.
TEST(PictureValidator, AutoFillAppendsLiteralsThatMustFollow) {
  const Case cases[] = {
      {kAddress, "22222", kit::prIncomplete, "22222:"},
      {kAddress, "2", kit::prIncomplete, "2"},  // more digits may follow: nothing filled
      {kAddress, "2:50200", kit::prIncomplete, "2:50200/"},
      {kAddress, "2:5020/1", kit::prComplete, "2:5020/1"},
      {kDate, "21", kit::prIncomplete, "21/"},
      {kDate, "2", kit::prIncomplete, "2"},
      {kDate, "21/10/2000", kit::prIncomplete, "21/10/2000 "},
      {kDate, "21/10/20", kit::prIncomplete, "21/10/20"},
      {kDate, "21/10/2000 00:25:46", kit::prComplete, "21/10/2000 00:25:46"},
      {kVersion, "123", kit::prIncomplete, "123."},
      {kVersion, "1", kit::prComplete, "1"},
      {"(###) ###-####", "(555", kit::prIncomplete, "(555) "},
      {"###;-##", "123", kit::prIncomplete, "123-"},
      {"#ab#", "1", kit::prIncomplete, "1ab"},
      {"*3#:#", "123", kit::prIncomplete, "123:"},
      {"*3#:#", "12", kit::prIncomplete, "12"},
      // Empty input is not filled.
      {"(###)", "", kit::prEmpty, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture + " <- \"" + c.input + "\"");
    TPXPictureValidator v(c.picture, true);
    std::string s = c.input;
    EXPECT_STREQ(name(v.Picture(s, true)), name(c.expected));
    EXPECT_EQ(s, c.after);
  }
}

// SyntaxCheck reports whether the picture is well formed and sets status to vsOk or vsSyntax. ';'
// escapes the next character, so ";{" is a literal brace and "#;" escapes nothing. '*' needs
// something to repeat, so "*", "*3" and "{*}" fail.
TEST(PictureValidator, SyntaxCheck) {
  const struct {
    const char* picture;
    bool ok;
  } cases[] = {
      {"#", true},     {"{#[#]}", true}, {"[{#,&}]", true}, {";{", true},   {"*3{#}", true},
      {"", false},     {"{#", false},    {"#}", false},     {"{#]", false}, {"[#}", false},
      {"#;", false},   {"*", false},     {"*3", false},     {"{*}", false}, {"*,#", false},
      {"[#]]", false}, {"{;}", false},  // the escaped brace leaves the group open
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    TPXPictureValidator v(c.picture, false);
    EXPECT_EQ(v.SyntaxCheck(), c.ok);
    EXPECT_EQ(v.status, c.ok ? kit::vsOk : kit::vsSyntax);
    if (!c.ok) {
      std::string s = "1";
      EXPECT_EQ(v.Picture(s, false), kit::prSyntax);
      EXPECT_FALSE(v.IsValid("1"));
    }
  }
}

// Typing into an input line: each keystroke appends one character and the
// validator must accept it, filling literals along the way.
std::string typeInto(TPXPictureValidator& v, const std::string& keys) {
  // Each key is tried on a copy, so a refused key leaves the field as it was. IsValidInput may
  // append filled literals to next, which is why next is kept rather than text + k. With kAddress
  // the fifth '2' of "22222333334" makes next "22222:".
  std::string text;
  for (char k : keys) {
    std::string next = text + k;
    if (v.IsValidInput(next, false)) text = next;
  }
  return text;
}

// Typing "211020000025" for kDate ends as "21/10/2000 00:25:", with the ':' filled after the
// minutes. It is not valid until a seconds digit follows.
TEST(PictureValidator, TypingCharacterByCharacter) {
  const struct {
    std::string picture;
    std::string keys;
    std::string text;  // what ends up in the field
    bool valid;
  } cases[] = {
      {kAddress, "2:5020/1", "2:5020/1", true},
      {kAddress, "2:5020/123.4@fidonet", "2:5020/123.4@fidonet", true},
      {kAddress, "22222333334", "22222:33333/4", true},  // separators come by themselves
      {kAddress, "2:5020", "2:5020", false},
      {kAddress, "2x:5020/1", "2:5020/1", true},  // the x is refused
      {kDate, "211020000025", "21/10/2000 00:25:", false},
      {kDate, "2110200000254", "21/10/2000 00:25:4", true},
      {kVersion, "123456", "123.456", true},
      {kVersion, "12", "12", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture + " <- \"" + c.keys + "\"");
    TPXPictureValidator v(c.picture, true);
    const std::string text = typeInto(v, c.keys);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(v.IsValid(text), c.valid);
  }
}

// IsValidInput's second argument suppresses filling for that call only. A validator built with the
// fill flag false never fills, and options shows the voFill bit on one validator and not the
// other.
TEST(PictureValidator, SuppressFillLeavesTheTextAlone) {
  TPXPictureValidator v(kAddress, true);
  std::string s = "22222";
  EXPECT_TRUE(v.IsValidInput(s, true));
  EXPECT_EQ(s, "22222");
  EXPECT_TRUE(v.IsValidInput(s, false));
  EXPECT_EQ(s, "22222:");

  TPXPictureValidator noFill(kAddress, false);
  s = "22222";
  EXPECT_TRUE(noFill.IsValidInput(s, false));
  EXPECT_EQ(s, "22222");
  EXPECT_EQ(noFill.options & kit::voFill, 0);
  EXPECT_EQ(v.options & kit::voFill, kit::voFill);
}

// Allowing empty text does not relax the rest: the incomplete "1:2" is still refused.
TEST(PictureValidator, EmptyTextIsRefusedUnlessAllowed) {
  TPXPictureValidator v(kAddress, true);
  std::string empty;
  EXPECT_TRUE(v.IsValidInput(empty, false));  // clearing the field while typing is fine
  EXPECT_FALSE(v.IsValid(""));
  v.setAllowEmpty(true);
  EXPECT_TRUE(v.IsValid(""));
  EXPECT_TRUE(v.IsValid("1:2/3"));
  EXPECT_FALSE(v.IsValid("1:2"));
}

// The editor's field validator overrides only the error report.
class CountingValidator : public TPXPictureValidator {
 public:
  using TPXPictureValidator::TPXPictureValidator;
  // Counts calls instead of reporting, so a test can see when Valid complains.
  void Error() override { ++errors; }
  int errors = 0;
};

// Complete text passes Valid without a call to Error. Incomplete and erroneous text are each
// refused and add one call.
TEST(PictureValidator, ValidReportsOnlyInvalidText) {
  CountingValidator v(kAddress, true);
  EXPECT_TRUE(v.Valid("2:5020/123"));
  EXPECT_EQ(v.errors, 0);
  EXPECT_FALSE(v.Valid("2:5020"));
  EXPECT_EQ(v.errors, 1);
  EXPECT_FALSE(v.Valid("junk"));
  EXPECT_EQ(v.errors, 2);
}

TEST(Validator, BaseAcceptsEverything) {
  kit::TValidator v;
  std::string s = "anything";
  EXPECT_TRUE(v.IsValidInput(s, false));
  EXPECT_TRUE(v.IsValid(s));
  EXPECT_TRUE(v.Valid(s));
  EXPECT_EQ(s, "anything");
}

}  // namespace
