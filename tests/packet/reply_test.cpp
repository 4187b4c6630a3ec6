// Answering a message: the initials, the quoting rule over a table of lines as they come
// in real echomail, and the fields a reply takes from the original (To, subject, area,
// destination and the REPLY line of FTS-0009).
#include "packet/reply.h"

#include <gtest/gtest.h>

#include "packet/msg_text.h"

using namespace packet;

// One initial per word, with words split at blanks, underscores and dots. Quotes and digits are
// skipped and letters are upper-cased, and a four-word name yields three initials. Non-ASCII
// initials pass unchanged: one byte per word for CP866, the whole two-byte character for UTF-8. A
// name with no letters gives an empty string.
TEST(Reply, InitialsComeFromTheNamesWords) {
  const struct {
    const char* name;
    const char* want;
  } cases[] = {
      {"Vasily Pupkin", "VP"},
      {"John Q. Public", "JQP"},
      {"Jan van der Berg", "JVB"},
      {"sysop", "S"},
      {"Vasya_Pupkin", "VP"},
      {"john.smith", "JS"},
      {"  Nick  ", "N"},
      {"\"Doc\" Brown", "DB"},
      {"R2 D2", "RD"},
      {"\x82\xA0\xE1\xEF \x8F\xE3\xAF\xAA\xA8\xAD", "\x82\x8F"},  // CP866
      {"\xC3\x89mile Zola", "\xC3\x89Z"},                         // UTF-8
      {"--- ***", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteInitials(c.name), c.want) << c.name;
}

TEST(Reply, QuotesEachKindOfLineByTheRule) {
  // A line that is already a quote keeps its prefix and gets one more '>'. A '>' in column 1,
  // after a hyphen or past column 8 marks no quote. Kludges, SEEN-BY, tear and origin lines yield
  // nothing, though bare "---" is text. Width counts the prefix: " VP> 12345 7890" is 5 + 10 = 15
  // and fits width 15, while one more digit makes 16 and wraps at the blank.
  const struct {
    const char* name;
    const char* line;
    std::size_t width;
    const char* want;  // quoted lines, each ended by CR
  } cases[] = {
      {"an ordinary line", "Hello All!", 79, " VP> Hello All!\r"},
      {"a quote gets one more >", " AB> I said so.", 79, " AB>> I said so.\r"},
      {"and a deeper one too", " AB>> He said so.", 79, " AB>>> He said so.\r"},
      {"a quote without a blank in front", "AB> x", 79, "AB>> x\r"},
      {"a quote with three initials", "  JQP> x", 79, "  JQP>> x\r"},
      {"a > in column 1 is no quote", ">from the net", 79, " VP> >from the net\r"},
      {"an arrow is no quote", "a -> b", 79, " VP> a -> b\r"},
      {"a > past column 8 is no quote", "12345678> x", 79, " VP> 12345678> x\r"},
      {"a quoted empty line", " AB>", 79, " AB>>\r"},
      {"MSGID left out", "\x01MSGID: 2:5020/1 1234abcd", 79, ""},
      {"PATH left out", "\x01PATH: 5020/1", 79, ""},
      {"SEEN-BY left out", "SEEN-BY: 5020/1 2 3", 79, ""},
      {"tear line left out", "--- GoldED+/LNX 1.1.5", 79, ""},
      {"origin left out", " * Origin: Somewhere (2:5020/1)", 79, ""},
      {"three hyphens alone are text", "---", 79, " VP> ---\r"},
      {"tabs to the next multiple of 8", "a\tb", 79, " VP> a       b\r"},
      {"trailing blanks go", "text   ", 79, " VP> text\r"},
      {"blanks alone make no quote", "    ", 79, ""},
      {"wrapped at the last blank that fits", "one two three four five six", 20,
       " VP> one two three\r VP> four five six\r"},
      {"a word longer than the room runs over", "http://example.com/a/very/long/path x", 20,
       " VP> http://example.com/a/very/long/path\r VP> x\r"},
      {"a quoted line wraps with its own prefix", " AB> alpha beta gamma delta", 18,
       " AB>> alpha beta\r AB>> gamma delta\r"},
      {"indentation is kept", "    indented", 79, " VP>     indented\r"},
      {"exactly the width", "12345 7890", 15, " VP> 12345 7890\r"},
      {"one past the width", "12345 78901", 15, " VP> 12345\r VP> 78901\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case passes "VP" as the initials, so the quoted cases show that an existing quote
    // keeps its own initials.
    EXPECT_EQ(QuoteText(c.line, "VP", c.width), c.want);
  }
}

TEST(Reply, QuotesAWholeMessage) {
  // An echomail body as it comes, with CR LF and lone LF line ends here and there.
  const std::string text =
      "\x01MSGID: 2:5020/1.5 1234abcd\r"
      "\x01PID: GoldED+ 1.1.5\r"
      "\r"
      "Hello Vasily!\r\n"
      "\r"
      " VP> Will the new nodelist come out on Friday?\n"
      "\r"
      "Yes, as always, unless the hub is down again, which happened twice last month when "
      "the power went out.\r"
      "\r"
      "--- GoldED+/LNX 1.1.5\r"
      " * Origin: Moscow (2:5020/1.5)\r"
      "SEEN-BY: 5020/1 2 3\r"
      "\x01PATH: 5020/1\r";
  // Leading and trailing blank lines vanish while inner ones stay as a bare CR, CR LF and lone LF
  // both end a line, and the long line wraps at the last blank within 79 columns.
  const std::string want =
      " AN> Hello Vasily!\r"
      "\r"
      " VP>> Will the new nodelist come out on Friday?\r"
      "\r"
      " AN> Yes, as always, unless the hub is down again, which happened twice last\r"
      " AN> month when the power went out.\r";
  EXPECT_EQ(QuoteText(text, QuoteInitials("Alexey Nikolaev"), 79), want);
  EXPECT_EQ(QuoteText("", "AN", 79), "");
  // The NUL ends the text, so "b" is never quoted.
  EXPECT_EQ(QuoteText(std::string("a\0b", 3), "AN", 79), " AN> a\r");
}

namespace {

std::unique_ptr<TPktMsg> original(std::string_view subject, std::string_view text) {
  // Only subject and text vary between tests; the rest of the original stays fixed.
  MsgFields f;
  f.fromName = "Vasily Pupkin";
  f.toName = "All";
  f.subject = subject;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 5030;
  f.destNode = 7;
  f.date = "13 Dec 26  10:00:00";
  return BuildMsg(f, text);
}

}  // namespace

TEST(Reply, ANetmailGoesBackToTheOriginWithItsPoint) {
  const auto m = original("Nodelist",
                          "\x01INTL 2:5030/7 2:5020/1\r\x01"
                          "FMPT 5\r\x01MSGID: 2:5020/1.5 1234abcd\rHi\r");
  // INTL gives the zones and FMPT the origin point, so the reply goes to point 5 although the
  // fields hold only net and node. The REPLY line copies the MSGID's address and serial.
  const ReplyFields r = MakeReplyFields(*m, 1);
  EXPECT_EQ(r.toName, "Vasily Pupkin");
  EXPECT_EQ(r.subject, "Re: Nodelist");
  EXPECT_EQ(r.area, "");
  ASSERT_TRUE(r.dest);
  EXPECT_EQ(FormatFtnAddr(*r.dest), "2:5020/1.5");
  EXPECT_EQ(r.replyLine, "\x01REPLY: 2:5020/1.5 1234abcd\r");
}

TEST(Reply, AnEchomailStaysInItsArea) {
  const auto m = original("Re: Nodelist",
                          "AREA:RU.FIDONET\r\x01MSGID: \"gated \"\"x\"\" id\"@host 89abcdef  \r"
                          "Hi\rSEEN-BY: 5020/1\r");
  // An AREA line makes the reply echomail: the area is kept and no destination is set.
  const ReplyFields r = MakeReplyFields(*m, 2);
  EXPECT_EQ(r.area, "RU.FIDONET");
  EXPECT_FALSE(r.dest);
  EXPECT_EQ(r.subject, "Re: Nodelist");
  // The MSGID's address and serial as they stand, quotes and all.
  EXPECT_EQ(r.replyLine, "\x01REPLY: \"gated \"\"x\"\" id\"@host 89abcdef\r");
}

TEST(Reply, NoMsgIdNoReplyLineAndAZoneFromElsewhere) {
  const auto m = original("Hello", "Hi\r");
  // Without INTL the zone is 2, the second argument here; in the netmail test that argument was 1
  // and the INTL zone won.
  const ReplyFields r = MakeReplyFields(*m, 2);
  EXPECT_EQ(r.replyLine, "");
  ASSERT_TRUE(r.dest);
  EXPECT_EQ(FormatFtnAddr(*r.dest), "2:5020/1");
}

TEST(Reply, TheSubjectGetsOneReAtMost) {
  // "Re:" in any case, with or without a following blank, and "Re^" with a number count as a reply
  // mark; "Re^:" or a word merely starting with "Re" get a new "Re: ".
  const struct {
    const char* subject;
    const char* want;
  } cases[] = {
      {"Hello", "Re: Hello"},
      {"Re: Hello", "Re: Hello"},
      {"RE: Hello", "RE: Hello"},
      {"re:Hello", "re:Hello"},
      {"Re^2: Hello", "Re^2: Hello"},
      {"Re^: Hello", "Re: Re^: Hello"},
      {"Reply wanted", "Re: Reply wanted"},
      {"", "Re: "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeReplyFields(*original(c.subject, "x\r"), 2).subject, c.want);
  const std::string longest(71, 's');
  // The subject is cut to 71 characters: "Re: " plus the first 67 of a 71-character subject.
  EXPECT_EQ(MakeReplyFields(*original(longest, "x\r"), 2).subject, "Re: " + longest.substr(0, 67));
}
