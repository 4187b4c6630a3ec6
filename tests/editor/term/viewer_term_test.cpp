// The message viewer in a real terminal (tmux): Enter on a message shows it,
// Right and Left step, Alt+V shows and hides the kludges, Esc goes back to the packet window on the
// message last viewed.
#include <string>

#include "quavern_term_fixture.h"

using quavernterm::QuavernTerm;

namespace {

bool Has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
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
