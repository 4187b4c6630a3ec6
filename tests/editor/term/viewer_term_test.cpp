// The message viewer in a real terminal (tmux): Enter on a message shows it,
// Right and Left step, Alt+V shows and hides the kludges, Esc goes back to the packet window on the
// message last viewed.
#include <regex>
#include <string>

#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

using quavernterm::QuavernTerm;

namespace {

bool Has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// Two messages; the second's first line is cut after "xx...xnee" (79 columns), its
// next row begins "dle here".
void writeSplitMatchPacket(const std::filesystem::path& p) {
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader({.orig = {2, 5020, 100, 0, ""},
                                                            .dest = {2, 5020, 200, 0, ""},
                                                            .when = {2026, 12, 13, 9, 5, 7}}));
  for (const std::string& text :
       {std::string("Nothing to see.\r"), std::string(76, 'x') + "needle here\r"})
    pkt->Messages.push_back(packet::BuildMsg({.origNode = 100,
                                              .destNode = 200,
                                              .origNet = 5020,
                                              .destNet = 5020,
                                              .date = "13 Dec 26  09:05:07",
                                              .toName = "Reader",
                                              .fromName = "Writer",
                                              .subject = "Split"},
                                             text));
  packet::FileStream out(p.string(), packet::OpenMode::Create);
  ASSERT_TRUE(pkt->Store(out) && out.close());
}

}  // namespace

TEST_F(QuavernTerm, ViewStepToggleKludgesAndCloseBackToTheList) {
  sample("echomail.pkt");
  auto t = start("echomail.pkt");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("Down");
  ASSERT_TRUE(t->waitForText(" 2/3 ")) << t->screen();

  t->key("Enter");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "Message #2/3") && Has(s, "Viewing text") && Has(s, "Hello, Vasily!");
  })) << t->screen();
  std::string s = t->screen();
  EXPECT_TRUE(Has(s, "Ivan Petrov")) << s;
  EXPECT_TRUE(Has(s, "Re: Winter meeting")) << s;
  EXPECT_TRUE(Has(s, " AREA:NET.CHAT ")) << s;
  EXPECT_TRUE(Has(s, " VP> Who is coming to the winter meeting on Saturday?")) << s;
  EXPECT_TRUE(Has(s, " * Origin: Cold Harbour BBS (2:5020/100)")) << s;
  EXPECT_FALSE(Has(s, "Header information")) << s;
  EXPECT_FALSE(Has(s, "PID: QUAVERN")) << s;  // kludges hidden at first

  t->key("Right");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "Message #3/3") && Has(s, "The nodelist for day 347 is out");
  })) << t->screen();
  t->key("Right");  // the last message: the bell, and the viewer stays
  t->key("Left");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "Message #2/3") && Has(s, "Hello, Vasily!");
  })) << t->screen();

  t->key("M-v");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "PID: QUAVERN 1.14") && Has(s, "SEEN-BY: 5020/100 200 300");
  })) << t->screen();
  EXPECT_TRUE(Has(t->screen(), "Message #2/3"));
  t->key("M-v");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return !Has(s, "PID: QUAVERN") && Has(s, "Hello, Vasily!") && Has(s, "Message #2/3");
  })) << t->screen();

  t->key("Escape");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return Has(s, "Header information") && !Has(s, "Viewing text");
  })) << t->screen();
  // The list is on the message last viewed.
  ASSERT_TRUE(t->waitForText(" 2/3 ")) << t->screen();
  EXPECT_TRUE(Has(t->screen(), "Re: Winter meeting"));
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #2/3")) << t->screen();

  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  t->key("M-x");  // closes the packet window
  ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
  t->key("M-x");
  confirmExit(*t);
}

// Finding a message in a real terminal: Ctrl+F in the list, the dialog, the list on the
// message found; in the viewer Ctrl+L steps to the next match, and a search that finds
// nothing says so.
TEST_F(QuavernTerm, FindAMessageFromTheListAndTheViewer) {
  sample("echomail.pkt");
  auto t = start("echomail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("C-f");
  ASSERT_TRUE(t->waitForText("Find message")) << t->screen();
  ASSERT_TRUE(t->waitForText("Whole words")) << t->screen();
  t->text("sidorov");
  t->key("Enter");
  ASSERT_TRUE(t->waitForText(" 3/3 ")) << t->screen();
  ASSERT_TRUE(t->waitForText("Nodelist day 347")) << t->screen();
  t->key("Home");  // back to the first message
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #1/3")) << t->screen();
  t->key("C-f");
  ASSERT_TRUE(t->waitForText("Find message")) << t->screen();
  // The last text stands selected in the line: typing replaces it.
  t->text("winter meeting");
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #2/3")) << t->screen();
  ASSERT_TRUE(t->waitForText(" VP> Who is coming")) << t->screen();
  t->key("C-l");  // the next match: past the end, the first message again
  ASSERT_TRUE(t->waitForText("Went on from the first message")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #1/3")) << t->screen();
  t->key("C-f");
  ASSERT_TRUE(t->waitForText("Find message")) << t->screen();
  t->text("no such words");
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Not found")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForNoText("Not found")) << t->screen();
  EXPECT_TRUE(t->waitForText("Message #1/3"));
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  t->key("M-x");
  ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
  t->key("M-x");
  confirmExit(*t);
}

// A match the viewer's cut splits over two rows is marked on both: the terminal's colour
// changes just before "nee" at the end of one row and just after "dle" on the next.
TEST_F(QuavernTerm, AMatchSplitOverTwoRowsIsMarkedOnBoth) {
  writeSplitMatchPacket(dir / "split.pkt");
  auto t = start("split.pkt");
  ASSERT_TRUE(t->waitForText(" 1/2 ")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #1/2")) << t->screen();
  t->key("C-f");
  ASSERT_TRUE(t->waitForText("Find message")) << t->screen();
  t->text("needle");
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Message #2/2")) << t->screen();
  const std::regex sgr("\x1b\\[[0-9;]*m");
  const std::regex firstPart("x(\x1b\\[[0-9;]*m)+nee");
  const std::regex secondPart("dle(\x1b\\[[0-9;]*m)+ here");
  std::string colours;
  EXPECT_TRUE(t->waitFor([&](const std::string&) {
    colours = t->tmux("capture-pane -p -e -t t");
    return std::regex_search(colours, firstPart) && std::regex_search(colours, secondPart);
  })) << std::regex_replace(colours, sgr, "|");
  t->key("Escape");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  t->key("M-x");
  ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
  t->key("M-x");
  confirmExit(*t);
}
