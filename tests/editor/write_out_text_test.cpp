// The bytes a message becomes when it is written to a text file, the
// printer or the clipboard: header layouts, line cutting, the body rules and
// the clipboard's frame.
#include "session/write_out_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "packet/msg_text.h"

namespace {

using namespace std::string_literals;
using editor::WriteOutTarget;

// The rule written above and below the built-in header: 77 '=' and CR LF, so every built-in header
// begins and ends with these 79 bytes on every target.
const std::string kSep = std::string(77, '=') + "\r\n";

// In the built-in layout the name takes a column 35 characters wide: "John Smith" is 10
// characters, so 25 blanks follow it before the address.
editor::TMsgHeaderData sampleHeader() {
  editor::TMsgHeaderData h;
  h.from = "John Smith";
  h.origAddr = "2:5020/100.5";
  h.to = "Jane Doe";
  h.destAddr = "2:5020/200";
  h.subject = "Weekly notes";
  return h;
}

// The attribute and the date text are what the built-in header shows; the head, body and tail are
// the three parts the body rules treat differently.
packet::TPktMsg message(std::string_view head, std::string_view body, std::string_view tail,
                        std::uint16_t attr = 0, std::string_view date = "13 Dec 26  14:10:00") {
  packet::TPktMsg m;
  m.setHead(head);
  m.setBody(body);
  m.setTail(tail);
  m.setAttribute(attr);
  m.setDateText(date);
  return m;
}

// The source only points at the message, so the message must outlive it; the name "Sysop" is what
// a template's @NAME turns into.
editor::WriteOutSource source(const packet::TPktMsg& msg, std::uint32_t options) {
  editor::WriteOutSource s;
  s.msg = &msg;
  s.header = sampleHeader();
  s.config = editor::TConfigRecord::startup();
  s.config.options = options;
  s.config.name = "Sysop";
  return s;
}

// Flags 0x0001 and 0x0100 give " Pvt Local ": a leading blank, then each name followed by one
// blank. With a flag set, all three targets get the same bytes.
TEST(WriteOutHeader, BuiltInLayout) {
  const auto msg = message("", "Hi\r", "", 0x0001 | 0x0100);
  const std::string expected = kSep +
                               " From   : John Smith                         2:5020/100.5\r\n"
                               " To     : Jane Doe                           2:5020/200\r\n"
                               " Subject: Weekly notes\r\n"
                               " Date   : 13 Dec 26  14:10:00\r\n"
                               " Pvt Local \r\n" +
                               kSep;
  for (auto t : {WriteOutTarget::TextFile, WriteOutTarget::Printer, WriteOutTarget::Clipboard}) {
    EXPECT_EQ(editor::BuiltInWriteOutHeader(sampleHeader(), msg, t), expected);
  }
}

// Shows the width of the name column and what each target writes when no attribute is set.
TEST(WriteOutHeader, EdgeCases) {
  struct Case {
    const char* what;
    std::string from;
    std::uint16_t attr;
    std::string date;
    WriteOutTarget target;
    std::string fromLine, dateLine, attrLine;
  } cases[] = {
      {"35-character name: no blank before the address", std::string(35, 'N'), 1,
       "01 Jan 86  02:34:56", WriteOutTarget::TextFile,
       " From   : " + std::string(35, 'N') + "2:5020/100.5\r\n",
       " Date   : 01 Jan 86  02:34:56\r\n", " Pvt \r\n"},
      {"a longer name is not cut", std::string(40, 'L'), 1, "x", WriteOutTarget::Printer,
       " From   : " + std::string(40, 'L') + "2:5020/100.5\r\n", " Date   : x\r\n", " Pvt \r\n"},
      {"34 characters leave one blank", std::string(34, 'n'), 1, "x", WriteOutTarget::TextFile,
       " From   : " + std::string(34, 'n') + " 2:5020/100.5\r\n", " Date   : x\r\n", " Pvt \r\n"},
      {"no attributes: no line in a text file", "A", 0, "", WriteOutTarget::TextFile,
       " From   : A" + std::string(34, ' ') + "2:5020/100.5\r\n", " Date   : \r\n", ""},
      {"no attributes: no line on the printer", "A", 0, "", WriteOutTarget::Printer,
       " From   : A" + std::string(34, ' ') + "2:5020/100.5\r\n", " Date   : \r\n", ""},
      {"no attributes: a single blank in the clipboard", "A", 0, "", WriteOutTarget::Clipboard,
       " From   : A" + std::string(34, ' ') + "2:5020/100.5\r\n", " Date   : \r\n", " \r\n"},
  };
  // Only the From, Date and attribute lines change from case to case; the To and Subject lines and
  // both rules are fixed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = sampleHeader();
    h.from = c.from;
    const auto msg = message("", "", "", c.attr, c.date);
    const std::string expected = kSep + c.fromLine +
                                 " To     : Jane Doe                           2:5020/200\r\n"
                                 " Subject: Weekly notes\r\n" +
                                 c.dateLine + c.attrLine + kSep;
    EXPECT_EQ(editor::BuiltInWriteOutHeader(h, msg, c.target), expected);
  }
}

// The date is read from the fixed header as a field of fixed size, and only the bytes before its
// first NUL reach the output.
TEST(WriteOutHeader, DateStopsAtItsFirstNul) {
  packet::TPktMsg msg = message("", "", "", 1);
  auto fixed = msg.fixedHdr();
  // The "s" suffix keeps the embedded NULs; a plain literal would end the string at the first one,
  // and the size check would fail.
  const std::string field = "01 Jan 86\0\0junk\0\0\0\0\0"s;
  ASSERT_EQ(field.size(), packet::kDateField);
  // The date field starts at byte 12 of the fixed header; the assertion above makes the copy fill
  // the field exactly.
  std::copy(field.begin(), field.end(), fixed.begin() + 12);
  msg.setFixedHdr(fixed);
  const std::string header =
      editor::BuiltInWriteOutHeader(sampleHeader(), msg, WriteOutTarget::Clipboard);
  EXPECT_NE(header.find(" Date   : 01 Jan 86\r\n"), std::string::npos);
  EXPECT_EQ(header.find('\0'), std::string::npos);
}

// With a template, the header is made only from the lines starting with @SAVE, in any case. The
// marker is dropped and the rest keeps its leading blank. In overlay mode a value covers its
// placeholder and the blanks after it: "@FNAME" plus four blanks is 10 columns, exactly "John
// Smith", so " to" follows directly. "@FLAGS" is 6 columns and "Crash" is 5, so one blank is left
// before "|".
TEST(WriteOutHeader, TemplateSaveLinesReplaceTheBuiltInHeader) {
  const auto msg = message("", "Body\r", "", 0x0002);
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string header;
  } cases[] = {
      {"save lines in overlay mode, others dropped",
       {"@SAVE From @FNAME    to @TNAME", "new-message line", "; comment", "@save Re: @SUBJ",
        "@SAVE @FLAGS| by @NAME"},
       " From John Smith to Jane Doe\r\n Re: Weekly notes\r\n Crash | by Sysop\r\n"},
      {"no save lines: no header at all", {"Hello @TNAME", "@POSITION"}, ""},
      {"empty template: no header at all", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No separator rules are written around a template header; the printer only adds the LF after
    // the body's CR.
    for (auto t : {WriteOutTarget::TextFile, WriteOutTarget::Printer}) {
      auto src = source(msg, 0);
      src.hasTemplate = true;
      src.templateLines = c.lines;
      EXPECT_EQ(editor::WriteOutText(src, t),
                c.header + "Body\r" + (t == WriteOutTarget::Printer ? "\n" : ""));
    }
    auto src = source(msg, 0);
    src.hasTemplate = true;
    src.templateLines = c.lines;
    // The clipboard frame opens with CR LF and a begin line, and closes with CR LF and an end
    // line, so a body ending in CR gives "\r\r\n" before the end line.
    EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::Clipboard),
              "\r\n===Clip begin===\r\n" + c.header + "Body\r\r\n===Clip end===\r\n");
  }
}

// CutOutLine returns one line and the number of input bytes it used. It keeps the text up to and
// including the first CR, plus the LF after that CR only when asked. A line holds at most 79
// characters before its line end. By words, the last blank within the first 79 becomes the CR, and
// an LF right after that blank comes along. In the last case a CR right after 79 characters is
// left for the next call, and the blank at 41 is not used.
TEST(CutOutLine, Table) {
  const std::string l100(100, 'x');
  std::string blank60 = l100;
  blank60[59] = ' ';  // position 60
  // Blanks at indexes 40 and 71, both within the first 79 characters, so the break falls at 71: 72
  // bytes are used.
  std::string two = std::string(40, 'a') + " " + std::string(30, 'b') + " " + std::string(20, 'c');
  struct Case {
    const char* what;
    std::string text;
    bool lf, words;
    std::string line;
    std::size_t taken;
  } cases[] = {
      {"up to the first CR", "Hello\rWorld\r", false, false, "Hello\r", 6},
      {"an LF after the CR when asked", "Hello\r\nWorld", true, false, "Hello\r\n", 7},
      {"the LF stays for the next line otherwise", "Hello\r\nWorld", false, false, "Hello\r", 6},
      {"a last line without CR", "tail", true, true, "tail", 4},
      {"empty", "", true, true, "", 0},
      {"78 characters and CR fit", std::string(78, 'y') + "\r" + "z", false, true,
       std::string(78, 'y') + "\r", 79},
      {"78 characters, CR LF fit whole", std::string(70, 'y') + " yyyyyyy\r\nz", true, true,
       std::string(70, 'y') + " yyyyyyy\r\n", 80},
      {"100 characters, no blank: cut at 79", l100, true, false, std::string(79, 'x'), 79},
      {"100 characters, no blank, by words: still 79", l100, true, true, std::string(79, 'x'), 79},
      {"blank at 60, by words: broken there", blank60, true, true, std::string(59, 'x') + "\r", 60},
      {"an LF after the blank broken at goes with it",
       std::string(59, 'x') + " \n" + std::string(40, 'y'), true, true,
       std::string(59, 'x') + "\r\n", 61},
      {"blank at 60 without by words: cut at 79", blank60, true, false, blank60.substr(0, 79), 79},
      {"the last blank of the 79 wins", two, true, true,
       std::string(40, 'a') + " " + std::string(30, 'b') + "\r", 72},
      {"79 characters and a CR: no break", std::string(40, 'a') + " " + std::string(38, 'b') + "\r",
       true, true, std::string(40, 'a') + " " + std::string(38, 'b'), 79},
  };
  // The line and the count are checked together, because a blank turned into a CR changes the text
  // but not the count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto line = editor::CutOutLine(c.text, c.lf, c.words);
    EXPECT_EQ(line.text, c.line);
    EXPECT_EQ(line.taken, c.taken);
  }
}

// Body only (no header), for the body rules of the three targets.
std::string bodyOf(const packet::TPktMsg& msg, std::uint32_t options, WriteOutTarget t) {
  // The clipboard has its own body function, which takes no target.
  if (t == WriteOutTarget::Clipboard) return editor::ClipboardBody(msg, options);
  return editor::WriteOutBody(msg, options, t);
}

// The head holds Ctrl+A kludges and the tail holds SEEN-BY and PATH. Without kludges the text file
// and the printer drop the AREA line, the head and the tail, and stop after the origin line that
// follows a tear line. With kludges nothing is dropped: Ctrl+A becomes '@', and SEEN-BY becomes
// SEEN+BY everywhere except on the printer.
TEST(WriteOutBody, Rules) {
  const std::string head = "\x01MSGID: 2:5020/1 1234abcd\r\x01PID: X\r";
  const std::string body =
      "AREA:NET.CHAT\rHello\r--- tear\r * Origin: home (2:5020/1)\rafter origin\r";
  const std::string tail = "SEEN-BY: 5020/1 2\r\x01PATH: 5020/1\r";
  const auto msg = message(head, body, tail);
  constexpr auto kText = WriteOutTarget::TextFile;
  constexpr auto kPrn = WriteOutTarget::Printer;
  constexpr auto kClip = WriteOutTarget::Clipboard;
  const std::uint32_t k = editor::cfShowKludges;
  struct Case {
    const char* what;
    std::uint32_t options;
    WriteOutTarget target;
    std::string out;
  } cases[] = {
      {"text file: AREA left out, the origin line ends the text with one LF", 0, kText,
       "Hello\r--- tear\r * Origin: home (2:5020/1)\r\n"},
      {"printer: the same with CR LF", 0, kPrn,
       "Hello\r\n--- tear\r\n * Origin: home (2:5020/1)\r\n"},
      {"clipboard: the body unchanged", 0, kClip, body},
      {"text file with kludges: everything, @ and SEEN+BY", k, kText,
       "@MSGID: 2:5020/1 1234abcd\r@PID: X\r" + body + "SEEN+BY: 5020/1 2\r@PATH: 5020/1\r"},
      {"printer with kludges: SEEN-BY kept, CR LF", k, kPrn,
       "@MSGID: 2:5020/1 1234abcd\r\n@PID: X\r\nAREA:NET.CHAT\r\nHello\r\n--- tear\r\n"
       " * Origin: home (2:5020/1)\r\nafter origin\r\nSEEN-BY: 5020/1 2\r\n@PATH: 5020/1\r\n"},
      {"clipboard with kludges", k, kClip,
       "@MSGID: 2:5020/1 1234abcd\r@PID: X\r" + body + "SEEN+BY: 5020/1 2\r@PATH: 5020/1\r"},
  };
  // One message, six option and target pairs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bodyOf(msg, c.options, c.target), c.out);
  }
}

// The rules that look at how a line starts only act on real line starts. An origin line (" * ")
// counts only after a tear line ("--- ") somewhere above it. Any line starting with AREA is left
// out whole, including the pieces it was cut into. Cutting by words breaks at blanks only, never
// inside a long unbroken word.
TEST(WriteOutBody, LineStartRules) {
  constexpr auto kText = WriteOutTarget::TextFile;
  constexpr auto kPrn = WriteOutTarget::Printer;
  const std::string longOrigin = " * Origin: " + std::string(90, 'o') + "\r";
  struct Case {
    const char* what;
    std::string body;
    std::uint32_t options;
    WriteOutTarget target;
    std::string out;
  } cases[] = {
      {"an origin line without a tear line before it is ordinary", " * Origin: x\rmore\r", 0, kText,
       " * Origin: x\rmore\r"},
      {"a tear line further up still counts", "--- t\rmid\r * x\rgone\r", 0, kText,
       "--- t\rmid\r * x\r\n"},
      {"AREA anywhere at a line start, not only AREA:", "a\rAREAS\rb\r", 0, kText, "a\rb\r"},
      {"AREA inside a line stays", "a AREA\r", 0, kText, "a AREA\r"},
      {"a long origin line ends the text with all of it", "--- t\r" + longOrigin + "x\r", 0, kText,
       "--- t\r" + longOrigin + "\n"},
      {"a piece of a long line is not a line start",
       std::string(79, 'a') + "AREA b\r--- \r" + std::string(79, 'c') + " * d\re\r", 0, kText,
       std::string(79, 'a') + "AREA b\r--- \r" + std::string(79, 'c') + " * d\re\r"},
      {"a long AREA line is left out whole", "AREA" + std::string(100, 'a') + "\rnext\r", 0, kText,
       "next\r"},
      {"CR LF lines: the origin line keeps its own LF only", "--- t\r\n * o\r\nafter\r\n", 0, kText,
       "--- t\r\n * o\r\n"},
      {"CR LF lines on the printer", "a\r\nb\r\n", 0, kPrn, "a\r\nb\r\n"},
      {"the origin line as the last line without CR", "--- t\r * o", 0, kText, "--- t\r * o\n"},
      {"printer: a last line without CR gets no line end", "a\rb", 0, kPrn, "a\r\nb"},
      {"100 characters without blanks: unbroken in the text file", std::string(100, 'x') + "\r",
       editor::cfCrByWords, kText, std::string(100, 'x') + "\r"},
      {"printer: no LF inside an unbroken long line", std::string(100, 'x') + "\r",
       editor::cfCrByWords, kPrn, std::string(100, 'x') + "\r\n"},
      {"blank at 60 with CR by words: broken there",
       std::string(59, 'x') + " " + std::string(40, 'y') + "\r", editor::cfCrByWords, kText,
       std::string(59, 'x') + "\r" + std::string(40, 'y') + "\r"},
      {"blank at 60 on the printer", std::string(59, 'x') + " " + std::string(40, 'y') + "\r",
       editor::cfCrByWords, kPrn, std::string(59, 'x') + "\r\n" + std::string(40, 'y') + "\r\n"},
      {"blank at 60 without CR by words: as it is",
       std::string(59, 'x') + " " + std::string(40, 'y') + "\r", 0, kText,
       std::string(59, 'x') + " " + std::string(40, 'y') + "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Head and tail are empty, so only the body rules are tested.
    const auto msg = message("", c.body, "");
    EXPECT_EQ(editor::WriteOutBody(msg, c.options, c.target), c.out);
  }
}

// Empty parts give empty output on every target, with or without kludges: no line end or frame is
// added.
TEST(WriteOutBody, EmptyPartsWriteNothing) {
  const auto msg = message("", "", "");
  for (std::uint32_t o : {0u, editor::cfShowKludges}) {
    EXPECT_EQ(editor::WriteOutBody(msg, o, WriteOutTarget::TextFile), "");
    EXPECT_EQ(editor::WriteOutBody(msg, o, WriteOutTarget::Printer), "");
    EXPECT_EQ(editor::ClipboardBody(msg, o), "");
  }
}

TEST(WriteOutText, WholeOutputs) {
  // An echomail message as read from a packet: the area name apart.
  auto built = packet::BuildMsg({}, "AREA:NET.CHAT\rHello\r--- t\r * Origin: o\rSEEN-BY: 1/2\r");
  // The area name is kept apart and the SEEN-BY line goes to the tail, so neither shows without
  // kludges.
  ASSERT_TRUE(built);
  packet::TPktMsg& msg = *built;
  // No attribute set and an empty date: the text file and the printer get no attribute line, and
  // the date line is " Date   : ".
  msg.setAttribute(0);
  msg.setDateText("");
  auto src = source(msg, 0);
  const std::string header = kSep +
                             " From   : John Smith                         2:5020/100.5\r\n"
                             " To     : Jane Doe                           2:5020/200\r\n"
                             " Subject: Weekly notes\r\n"
                             " Date   : \r\n";
  // The area name is in none of them: only the body's own lines are written.
  EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::TextFile, true),
            header + kSep + "Hello\r--- t\r * Origin: o\r\n");
  // The third argument false drops the header from the text file only; the printer call below
  // still gets it.
  EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::TextFile, false),
            "Hello\r--- t\r * Origin: o\r\n");
  // The printer gets the header even with the third argument false.
  EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::Printer, false),
            header + kSep + "Hello\r\n--- t\r\n * Origin: o\r\n");
  // With no attribute set, the clipboard's header still has the line " \r\n" before its closing
  // rule.
  EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::Clipboard),
            "\r\n===Clip begin===\r\n" + header + " \r\n" + kSep +
                "Hello\r--- t\r * Origin: o\r\r\n===Clip end===\r\n");
  // The options are read from the source at each call, so changing them here affects only the next
  // call.
  src.config.options = editor::cfShowKludges;
  EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::Clipboard),
            "\r\n===Clip begin===\r\n" + header + " \r\n" + kSep +
                "Hello\r--- t\r * Origin: o\rSEEN+BY: 1/2\r\r\n===Clip end===\r\n");
}

// A default-constructed source gives empty output, even without the clipboard frame.
TEST(WriteOutText, NoMessageNothing) {
  editor::WriteOutSource src;
  EXPECT_EQ(editor::WriteOutText(src, WriteOutTarget::Clipboard), "");
}

}  // namespace

namespace {

// Random text made mostly of letters, with CR, LF, blanks, Ctrl+A and the
// starts the line rules look for.
std::string randomText(std::mt19937& rng, std::size_t maxLen) {
  // One weight below for each piece, in the same order; letters are the most common, so most lines
  // get long enough to be cut.
  static const std::string pieces[] = {"a",    "Z",    "\xB3", " ",    "\r",        "\n",
                                       "\r\n", "\x01", "AREA", "--- ", "SEEN-BY: ", " * "};
  std::discrete_distribution<std::size_t> pick({30, 30, 5, 12, 6, 2, 3, 3, 1, 1, 2, 1});
  std::uniform_int_distribution<std::size_t> len(0, maxLen);
  std::string s;
  // Pieces are added until the length reaches n, so the text can run past n by up to the longest
  // piece, nine bytes.
  const std::size_t n = len(rng);
  while (s.size() < n) s += pieces[pick(rng)];
  // As a message is split, an LF after a CR stays with the CR's part.
  if (!s.empty() && s.front() == '\n') s.front() = 'a';
  return s;
}

}  // namespace

// Whatever the text, the text file gets the message's own bytes (with
// kludges shown: head, body and tail, Ctrl+A as "@", SEEN+BY); cutting by
// words only turns blanks into CRs; the printer adds an LF after each CR
// that has none, and nothing else.
TEST(WriteOutBody, KeepsTheMessagesBytesWhateverTheText) {
  // A fixed seed, so a failing round comes back the same each run; the round number goes with
  // every assertion.
  std::mt19937 rng(20261213);
  for (int i = 0; i < 3000; ++i) {
    const auto msg = message(randomText(rng, 200), randomText(rng, 400), randomText(rng, 200));
    std::string expected;
    // Only the head and the tail are translated; the body's Ctrl+A bytes are expected as they are.
    for (char c : std::string(msg.head())) expected += c == '\x01' ? '@' : c;
    expected += msg.body();
    std::string tail;
    for (char c : std::string(msg.tail())) tail += c == '\x01' ? '@' : c;
    // Each "SEEN-BY: " in the tail gets '+' at index 4, where its '-' was.
    for (auto at = tail.find("SEEN-BY: "); at != std::string::npos;
         at = tail.find("SEEN-BY: ", at + 1))
      tail[at + 4] = '+';
    expected += tail;
    const std::uint32_t k = editor::cfShowKludges;
    // With kludges shown and no cutting by words, nothing is dropped or broken, whatever tear,
    // origin or AREA lines the random body holds.
    ASSERT_EQ(editor::WriteOutBody(msg, k, WriteOutTarget::TextFile), expected) << i;

    const std::string words =
        editor::WriteOutBody(msg, k | editor::cfCrByWords, WriteOutTarget::TextFile);
    // Equal sizes and a byte-by-byte check: cutting by words may only turn a blank into a CR, and
    // never adds or removes a byte.
    ASSERT_EQ(words.size(), expected.size()) << i;
    for (std::size_t j = 0; j < words.size(); ++j) {
      if (words[j] != expected[j]) {
        ASSERT_TRUE(words[j] == '\r' && expected[j] == ' ') << i;
      }
    }

    // The printer: the same with an LF after every CR that has none, and
    // SEEN-BY as it is.
    const std::string printed =
        editor::WriteOutBody(msg, k | editor::cfCrByWords, WriteOutTarget::Printer);
    // The expected printer output: each CR not already followed by an LF gets one, including a CR
    // at the very end.
    std::string crLf;
    for (std::size_t j = 0; j < words.size(); ++j) {
      crLf += words[j];
      if (words[j] == '\r' && (j + 1 == words.size() || words[j + 1] != '\n')) crLf += '\n';
    }
    ASSERT_EQ(printed.size(), crLf.size()) << i;
    for (std::size_t j = 0; j < printed.size(); ++j) {
      if (printed[j] != crLf[j]) {
        // The only other difference allowed is SEEN-BY kept as it is on the printer, where the
        // text file has SEEN+BY.
        ASSERT_TRUE(printed[j] == '-' && crLf[j] == '+') << i << " at " << j;
      }
    }
  }
}
