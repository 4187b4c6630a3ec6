/*
 * Checks how template text becomes message text. ExpandTemplateLine handles a single line: comment
 * lines, "@SAVE" lines, case-blind macro replacement under the insert or overlay rule,
 * trailing-blank trimming, the 255-character cap and the "@POSITION" column.
 * ExpandNewMessageTemplate joins the lines a new message keeps with carriage returns, places a
 * reply's quote and gives an optional cursor offset. ExpandSaveTemplate keeps only the save lines,
 * each ended by "\r\n". SplitTemplateLines and ReadTemplateFile turn a file into those lines; each
 * read also reports a status.
 */
#include "session/template.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using editor::ExpandTemplateLine;
using editor::TemplateValues;

// All values differ in length from their macro names, so both padding and shifting show up in the
// expected strings.
TemplateValues sampleValues() {
  TemplateValues v;
  v.fromName = "Johnathan";
  v.toName = "All";
  v.origAddr = "2:5020/1";
  v.destAddr = "2:5020/2.7";
  v.subject = "Hi";
  v.userName = "Sysop Jones";
  v.userAddr = "2:5020/99@fidonet";
  v.flags = "Pvt Crash";
  v.dateTime = "13 Dec 26  14:10:00";
  return v;
}

// One row of the line table: the input, the two mode flags, whether the line is kept, its text
// when kept, and the 1-based cursor column "@POSITION" leaves (0 when there is none).
struct LineCase {
  const char* what;
  std::string line;
  bool overlay;
  bool saveMode;
  bool output;
  std::string result;
  int column = 0;  // template cursor column afterwards
};

// Lets gtest print a failing parameter by its description instead of dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.what;
}

class ExpandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ExpandLine, GivesTheExpectedText) {
  const LineCase& c = GetParam();
  // The result starts as a copy of the line, so the function is given a buffer that already holds
  // the raw text.
  std::string result = c.line;
  int column = 0;
  const bool output =
      ExpandTemplateLine(c.line, result, c.overlay, c.saveMode, sampleValues(), column);
  EXPECT_EQ(output, c.output);
  // A dropped line's text is irrelevant, so it is compared only when the line is kept.
  if (c.output) {
    EXPECT_EQ(result, c.result);
  }
  // The column is checked for every row, including dropped lines and lines without "@POSITION",
  // where it must stay 0.
  EXPECT_EQ(column, c.column);
}

// new message: overlay false, saveMode false; write-out: both true.
const LineCase kLineCases[] = {
    // comments
    {"comment, new message", "   ; note @FNAME", false, false, false, ""},
    {"comment, write-out", "   ; note @FNAME", true, true, false, ""},
    {"comment at column 1", ";@SAVE @FNAME", true, true, false, ""},
    {"semicolon after text is no comment", "x ;y", false, false, true, "x ;y"},
    {"save line that holds a semicolon later", "@SAVE ;x", true, true, true, " ;x"},
    // save lines
    {"lower-case save line, write-out", "@save To: @TNAME", true, true, true, " To: All"},
    {"save line, new message: not used", "@SAVE To: @TNAME", false, false, false, ""},
    {"indented save line, write-out: dropped", " @SAVE To: @TNAME", true, true, false, ""},
    {"indented save line, new message: kept", " @SAVE To: @TNAME", false, false, true,
     " @SAVE To: All"},
    {"save line without a blank", "@SAVEFrom: @FNAME", true, true, true, "From: Johnathan"},
    {"other line, write-out: dropped", "Hello @TNAME!", true, true, false, ""},
    // empty lines
    {"empty line, new message", "", false, false, true, ""},
    {"empty line, write-out", "", true, true, false, ""},
    {"bare @SAVE, write-out", "@SAVE", true, true, true, ""},
    // every macro, insert rule
    {"@FNAME", "[@FNAME]", false, false, true, "[Johnathan]"},
    {"@TNAME", "Hello @TNAME!", false, false, true, "Hello All!"},
    {"@OADDR", "[@OADDR]", false, false, true, "[2:5020/1]"},
    {"@DADDR", "[@DADDR]", false, false, true, "[2:5020/2.7]"},
    {"@SUBJ", "[@SUBJ]", false, false, true, "[Hi]"},
    {"@NAME", "[@NAME]", false, false, true, "[Sysop Jones]"},
    {"@ADDR", "[@ADDR]", false, false, true, "[2:5020/99@fidonet]"},
    {"@FLAGS", "[@FLAGS]", false, false, true, "[Pvt Crash]"},
    {"@DATETIME", "[@DATETIME]", false, false, true, "[13 Dec 26  14:10:00]"},
    {"@POSITION alone", "@POSITION", false, false, true, "", 1},
    {"lower-case macro", "@fname", false, false, true, "Johnathan"},
    {"mixed-case macro", "@FnAmE", false, false, true, "Johnathan"},
    {"plain substring match", "@NAMEX", false, false, true, "Sysop JonesX"},
    {"@FNAME is not @NAME", "@FNAME/@NAME", false, false, true, "Johnathan/Sysop Jones"},
    {"two occurrences", "@TNAME and @TNAME", false, false, true, "All and All"},
    {"unknown macro left", "@FOO @SUBJECT", false, false, true, "@FOO HiECT"},
    // trailing blanks
    {"trailing blanks removed", "Hello   ", false, false, true, "Hello"},
    {"trailing blanks kept with @POSITION", "@POSITION   ", false, false, true, "   ", 1},
    {"@POSITION column after earlier macros", "@TNAME, @POSITION", false, false, true, "All, ", 6},
    {"@POSITION column before @DATETIME", "@DATETIME@POSITION", false, false, true,
     "13 Dec 26  14:10:00", 10},
    {"@POSITION twice: the first counts", "a@POSITIONb@POSITION", false, false, true, "ab", 2},
    // overlay rule
    {"overlay keeps the column", "@SAVE@FNAME     X", true, true, true, "Johnathan  X"},
    {"overlay moves just enough", "@SAVE@FNAME   X", true, true, true, "Johnathan X"},
    {"overlay, subject Hi", "@SAVE@SUBJ", true, true, true, "Hi"},
    {"overlay, short value padded", "@SAVE@TNAME|", true, true, true, "All   |"},
    {"overlay, same length", "@SAVE@SUBJ|", true, true, true, "Hi   |"},
    {"overlay, text right after", "@SAVE@FNAMEX", true, true, true, "Johnathan X"},
    {"overlay, long value at the end", "@SAVEFrom: @FNAME", true, true, true, "From: Johnathan"},
    {"overlay, one blank to eat", "@SAVE@FNAME X", true, true, true, "Johnathan X"},
    {"overlay, columns of a table", "@SAVE@NAME  @ADDR             |", true, true, true,
     "Sysop Jones 2:5020/99@fidonet |"},
};

// Examples from the table: "@FNAME     X" under overlay puts the 9-letter "Johnathan" in the
// macro's 6 columns plus 3 of the 5 blanks, so X keeps column 11; with only 3 blanks X would be
// reached, so it moves to leave one blank. "@DATETIME@POSITION" gives column 10, because the
// column is taken before "@DATETIME" is replaced. Matching is by plain substring, so "@SUBJECT"
// becomes "HiECT".
INSTANTIATE_TEST_SUITE_P(Rules, ExpandLine, ::testing::ValuesIn(kLineCases));

TEST(ExpandTemplateLine, EmptySubjectOverlaysBlanksOfTheMacroWidth) {
  TemplateValues v = sampleValues();
  // Blanks and a NUL trim down to an empty subject. Overlay then leaves the macro's 5 columns as
  // blanks before "|".
  v.subject = "  \0 "s;
  std::string result = "@SAVE@SUBJ|";
  int column = 0;
  ASSERT_TRUE(ExpandTemplateLine(result, result, true, true, v, column));
  EXPECT_EQ(result, "     |");
  // Alone on its line, the blanks go with the final trim.
  result = "@SAVE@SUBJ";
  ASSERT_TRUE(ExpandTemplateLine(result, result, true, true, v, column));
  EXPECT_EQ(result, "");
  // The insert rule leaves nothing where the macro stood.
  result = "<@SUBJ>";
  ASSERT_TRUE(ExpandTemplateLine(result, result, false, false, v, column));
  EXPECT_EQ(result, "<>");
}

TEST(ExpandTemplateLine, ValuesLoseTrailingBlanksAndNuls) {
  TemplateValues v = sampleValues();
  // Trailing blanks and NULs are cut, leaving "All". Overlay pads that back to the 6 columns of
  // "@TNAME", which gives "<All   >".
  v.toName = std::string("All \0\0  ", 8);
  for (const bool overlay : {false, true}) {
    std::string line = overlay ? "@SAVE<@TNAME>" : "<@TNAME>";
    std::string result = line;
    int column = 0;
    ASSERT_TRUE(ExpandTemplateLine(line, result, overlay, overlay, v, column));
    EXPECT_EQ(result, overlay ? "<All   >" : "<All>");
  }
}

TEST(ExpandTemplateLine, AValueHoldingAMacroNameIsNotExpandedAgain) {
  TemplateValues v = sampleValues();
  v.subject = "Re: @SUBJ and @NAME @position";
  v.fromName = "@FNAME@TNAME";
  for (const bool overlay : {false, true}) {
    // The expected text proves values are inserted once and never scanned again: "@FNAME@TNAME",
    // "@SUBJ" and "@position" inside values stay literal.
    std::string line = std::string(overlay ? "@SAVE" : "") + "@FNAME: @SUBJ @SUBJ";
    std::string result = line;
    int column = 0;
    ASSERT_TRUE(ExpandTemplateLine(line, result, overlay, overlay, v, column));
    // The overlay rule keeps one blank between a longer value and the text after it.
    EXPECT_EQ(result, std::string("@FNAME@TNAME") + (overlay ? " " : "") +
                          ": Re: @SUBJ and @NAME @position Re: @SUBJ and @NAME @position");
    // The "@position" inside the subject does not set the column.
    EXPECT_EQ(column, 0);
  }
}

TEST(ExpandTemplateLine, AMacroMadeOfAValueAndTheLineIsNotFound) {
  TemplateValues v = sampleValues();
  v.toName = "@SU";
  // "@TNAME" becomes "@SU", which joins the following "BJ" into "@SUBJ". Replacement is a single
  // pass, so that text stays as it is.
  std::string result = "@TNAMEBJ";
  int column = 0;
  ASSERT_TRUE(ExpandTemplateLine(result, result, false, false, v, column));
  EXPECT_EQ(result, "@SUBJ");
}

TEST(ExpandTemplateLine, NeverGrowsBeyond255Characters) {
  TemplateValues v = sampleValues();
  v.subject = std::string(200, 'S');
  for (const bool overlay : {false, true}) {
    // 200 + 200 + 100 characters would exceed the cap. The first value fills 200 characters and
    // only 55 remain for the rest.
    std::string line = std::string(overlay ? "@SAVE" : "") + "@SUBJ@SUBJ" + std::string(100, 'x');
    std::string result = line;
    int column = 0;
    ASSERT_TRUE(ExpandTemplateLine(line, result, overlay, overlay, v, column));
    // The cap holds under both rules: insert keeps 55 'S', and overlay spends one of the 55 on a
    // separating blank.
    ASSERT_EQ(result.size(), 255u);
    EXPECT_EQ(result.substr(0, 200), std::string(200, 'S'));
    // Overlay: the second macro is moved one blank away from the first value.
    EXPECT_EQ(result.substr(200), overlay ? " " + std::string(54, 'S') : std::string(55, 'S'));
  }
}

TEST(ExpandTemplateLine, ALongRawLineIsCutAt255) {
  std::string line = std::string(300, 'a');
  std::string result = line;
  int column = 0;
  // With no macros, the raw line itself is still truncated to 255 characters.
  ASSERT_TRUE(ExpandTemplateLine(line, result, false, false, sampleValues(), column));
  EXPECT_EQ(result, std::string(255, 'a'));
}

TEST(ExpandTemplateLine, AnEarlierColumnIsKept) {
  std::string result = "ab@POSITION";
  int column = 7;
  // The column already holds 7, and the "@POSITION" at column 3 does not overwrite it.
  ASSERT_TRUE(ExpandTemplateLine(result, result, false, false, sampleValues(), column));
  EXPECT_EQ(column, 7);
}

TEST(TemplateValues, ComeFromTheConfigurationAndTheCurrentMessage) {
  editor::TConfigRecord config = editor::TConfigRecord::startup();
  config.name = "Sysop Jones";
  config.address = packet::ParseFtnAddr("2:5020/99.1@fidonet");
  packet::TPktMsg msg;
  // The two attribute bits only need to produce some non-empty flag text. Its exact wording comes
  // from MsgAttrText.
  msg.setAttribute(0x0001 | 0x0002);
  msg.setDateText("13 Dec 26  14:10:00");
  TemplateValues v;
  editor::SetConfigValues(v, config);
  editor::SetCurrentMsgValues(v, &msg);
  EXPECT_EQ(v.userName, "Sysop Jones");
  EXPECT_EQ(v.userAddr, "2:5020/99.1@fidonet");
  EXPECT_EQ(v.flags, packet::MsgAttrText(msg));
  EXPECT_FALSE(v.flags.empty());
  EXPECT_EQ(v.dateTime, "13 Dec 26  14:10:00");
  // Passing no message clears the message-based values, while the configuration values stay.
  editor::SetCurrentMsgValues(v, nullptr);
  EXPECT_EQ(v.flags, "");
  EXPECT_EQ(v.dateTime, "");
}

// ---- whole templates -------------------------------------------------------------

const std::vector<std::string> kTemplate = {
    "; QUAVERN template",  "@SAVE From : @FNAME          @OADDR",
    "Hello @TNAME!",       "",
    "@POSITION",           "@save Subj : @SUBJ",
    "Best regards, @NAME",
};

TEST(NewMessageTemplate, InsertsTheNewMessageLinesAndPlacesTheCursor) {
  // The comment line and both "@SAVE"/"@save" lines are left out of a new message. The "@POSITION"
  // line stays as an empty line.
  const auto out = editor::ExpandNewMessageTemplate(kTemplate, sampleValues());
  EXPECT_EQ(out.text, "Hello All!\r\r\rBest regards, Sysop Jones\r");
  ASSERT_TRUE(out.cursor);
  // "Hello All!\r" takes offsets 0 to 10 and the empty line's "\r" is at 11, so the "@POSITION"
  // line starts at 12.
  EXPECT_EQ(*out.cursor, 12u);  // the start of the third line
}

TEST(NewMessageTemplate, CursorInsideALine) {
  const auto out = editor::ExpandNewMessageTemplate({"Hi @TNAME,", "  @POSITION text", "@POSITION"},
                                                    sampleValues());
  EXPECT_EQ(out.text, "Hi All,\r   text\r\r");
  ASSERT_TRUE(out.cursor);
  // "Hi All,\r" is 8 characters, and "@POSITION" stood at column 3 of "   text", which is offset 2
  // into that line. The later "@POSITION" line does not move the cursor.
  EXPECT_EQ(*out.cursor, 8u + 2u);
}

// "@POSITION" behind "@FLAGS" or "@DATETIME" on its line: the column is taken before
// they are replaced, and a line they left shorter than it keeps the cursor at its end.
TEST(NewMessageTemplate, TheCursorStaysOnTheLineOfPosition) {
  TemplateValues v = sampleValues();
  const struct {
    const char* what;
    std::string flags, dateTime;
    std::string line;
    std::string expanded;
    std::size_t cursor;  // in the text, after "Hi\r"
  } cases[] = {
      {"no attributes: @FLAGS goes, the cursor stays at the line's end", "", "", "@FLAGS@POSITION",
       "", 3},
      {"attributes longer than the macro", "Pvt Crash", "", "@FLAGS@POSITION", "Pvt Crash", 3 + 6},
      {"no date", "", "", "x @DATETIME@POSITION", "x ", 3 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    v.flags = c.flags;
    v.dateTime = c.dateTime;
    // Each case sits between "Hi" and "Bye", so the cursor is counted from offset 3. When the
    // column lies past the expanded line's end, as with "x " of length 2, the cursor is clamped to
    // the end.
    const auto out = editor::ExpandNewMessageTemplate({"Hi", c.line, "Bye"}, v);
    EXPECT_EQ(out.text, "Hi\r" + c.expanded + "\rBye\r");
    ASSERT_TRUE(out.cursor);
    EXPECT_EQ(*out.cursor, c.cursor);
  }
}

TEST(NewMessageTemplate, NoPositionNoCursor) {
  const auto out = editor::ExpandNewMessageTemplate({"Hello"}, sampleValues());
  EXPECT_EQ(out.text, "Hello\r");
  EXPECT_FALSE(out.cursor);
}

// A reply's quote: in place of the first "@QUOTE" line, else before the "@POSITION"
// line, else after the template; the cursor per "@POSITION", else below the quote.
TEST(NewMessageTemplate, PlacesAReplysQuote) {
  // Two quoted lines, each already ended by "\r", so the quote is inserted as whole lines.
  const std::string q = " AB> one\r AB> two\r";
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string text;
    std::size_t cursor;
  } cases[] = {
      {"@QUOTE line, @POSITION after it",
       {"Hi @TNAME!", " @quote here", "@POSITION", "Bye"},
       "Hi All!\r" + q + "\rBye\r",
       8 + q.size()},
      {"@POSITION above @QUOTE", {"@POSITION", "@QUOTE"}, "\r" + q, 0},
      {"@QUOTE without @POSITION: the cursor below the quote",
       {"Hi", "@QUOTE", "Bye"},
       "Hi\r" + q + "Bye\r",
       3 + q.size()},
      {"no @QUOTE: before the @POSITION line",
       {"Hi", "x @POSITION", "Bye"},
       "Hi\r" + q + "x \rBye\r",
       3 + q.size() + 2},
      {"neither: after the template, the cursor below it",
       {"Hi", "Bye"},
       "Hi\rBye\r" + q,
       7 + q.size()},
      {"@QUOTE and @POSITION on one line: the cursor below the quote, the later mark unused",
       {"Hi", "@QUOTE @POSITION", "Bye", "@POSITION"},
       "Hi\r" + q + "Bye\r\r",
       3 + q.size()},
      {"a second @QUOTE and a commented one give nothing",
       {"; @QUOTE", "@QUOTE", "@QUOTE", "B"},
       q + "B\r",
       q.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The third argument marks the call as a reply. The first "@QUOTE" line, even indented or
    // lower-case, is replaced by the quote, and a commented "@QUOTE" does not count.
    const auto out = editor::ExpandNewMessageTemplate(c.lines, sampleValues(), q);
    EXPECT_EQ(out.text, c.text);
    ASSERT_TRUE(out.cursor);
    EXPECT_EQ(*out.cursor, c.cursor);
  }
  // Not a reply: a "@QUOTE" line gives nothing.
  const auto plain = editor::ExpandNewMessageTemplate({"Hi", "@QUOTE", "Bye"}, sampleValues());
  EXPECT_EQ(plain.text, "Hi\rBye\r");
  EXPECT_FALSE(plain.cursor);
  // Its "@POSITION" still places the cursor, where the line would have been.
  const auto placed =
      editor::ExpandNewMessageTemplate({"Hi", "@QUOTE @POSITION", "Bye"}, sampleValues());
  EXPECT_EQ(placed.text, "Hi\rBye\r");
  ASSERT_TRUE(placed.cursor);
  // The removed line's "@POSITION" still counts and points at offset 3, where "Bye" now starts.
  EXPECT_EQ(*placed.cursor, 3u);
}

TEST(SaveTemplate, WritesOnlyTheSaveLines) {
  // Under overlay, "Johnathan" takes 9 of the 16 columns that "@FNAME" and its 10 blanks had, so
  // the 7 remaining blanks keep "@OADDR"'s value at the same column.
  EXPECT_EQ(editor::ExpandSaveTemplate(kTemplate, sampleValues()),
            " From : Johnathan       2:5020/1\r\n Subj : Hi\r\n");
}

// ---- the file ----------------------------------------------------------------------

TEST(SplitTemplateLines, LineEndsCutsAndEndOfText) {
  using V = std::vector<std::string>;
  EXPECT_EQ(editor::SplitTemplateLines(""), V{});
  // Either "\r\n" or a lone "\n" ends a line, and a final line needs no line end.
  EXPECT_EQ(editor::SplitTemplateLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(editor::SplitTemplateLines("a\nb"), (V{"a", "b"}));
  // A lone "\r" also ends a line, so "\r\r\n" closes "b" and then an empty line.
  EXPECT_EQ(editor::SplitTemplateLines("a\rb\r\r\n"), (V{"a", "b", ""}));
  EXPECT_EQ(editor::SplitTemplateLines("\r\n\r\n"), (V{"", ""}));
  // The \x1a byte ends the text, and what follows it gives no lines.
  EXPECT_EQ(editor::SplitTemplateLines("a\r\n\x1a junk\r\n"), (V{"a"}));
  // A line longer than 255 characters is cut, and the next line is still read.
  EXPECT_EQ(editor::SplitTemplateLines(std::string(300, 'x') + "\r\ny"),
            (V{std::string(255, 'x'), "y"}));
}

class TemplateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the directory distinct per test and per concurrent
    // run.
    dir_ = fs::temp_directory_path() /
           ("template-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "QUAVERN.TPL").string();
  }
  // Removes the directory together with whatever the test created, including a FIFO or a
  // read-protected file.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

TEST_F(TemplateFileTest, ReadsTheLines) {
  std::ofstream(path_, std::ios::binary) << "; c\r\n@SAVE To: @TNAME\r\nHello\r\n";
  const auto file = editor::ReadTemplateFile(path_);
  EXPECT_EQ(file.status, editor::TemplateReadStatus::Ok);
  EXPECT_EQ(file.lines, (std::vector<std::string>{"; c", "@SAVE To: @TNAME", "Hello"}));
}

TEST_F(TemplateFileTest, MissingFileGivesNoLines) {
  const auto file = editor::ReadTemplateFile(path_);
  EXPECT_EQ(file.status, editor::TemplateReadStatus::Missing);
  EXPECT_TRUE(file.lines.empty());
}

// A directory at the file's path counts as unopenable, not as missing.
TEST_F(TemplateFileTest, DirectoryCannotBeOpened) {
  fs::create_directory(path_);
  const auto file = editor::ReadTemplateFile(path_);
  EXPECT_EQ(file.status, editor::TemplateReadStatus::CannotOpen);
  EXPECT_TRUE(file.lines.empty());
}

TEST_F(TemplateFileTest, FifoCannotBeOpenedAndDoesNotBlock) {
  // A FIFO with no writer would block a plain open for reading. The test only finishes if
  // ReadTemplateFile avoids that wait.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  const auto file = editor::ReadTemplateFile(path_);  // no writer: must not wait
  EXPECT_EQ(file.status, editor::TemplateReadStatus::CannotOpen);
  EXPECT_TRUE(file.lines.empty());
}

TEST_F(TemplateFileTest, UnreadableFileCannotBeOpened) {
  std::ofstream(path_, std::ios::binary) << "Hello\r\n";
  fs::permissions(path_, fs::perms::none);
  // A process that can still read a file with no permission bits cannot run this case, so the test
  // skips instead of failing.
  if (::access(path_.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights to read anything";
  const auto file = editor::ReadTemplateFile(path_);
  EXPECT_EQ(file.status, editor::TemplateReadStatus::CannotOpen);
  EXPECT_TRUE(file.lines.empty());
}

}  // namespace
