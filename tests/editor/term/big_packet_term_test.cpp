// A packet of 100,000 messages in the terminal, as a user meets it: it opens, the list
// goes to its end and back, and deleting the first and the last message and saving
// leaves exactly the other records, byte for byte.
#include <filesystem>
#include <string>

#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "packet/pkt_header.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::TmuxSession;

namespace {

constexpr int kCount = 100000;

// The packet, and beside it the packet without its first and last message (what the
// save must write). Each message names its index in its subject.
void writePackets(const fs::path& whole, const fs::path& withoutEnds) {
  const packet::TPktHeader header = packet::NewHeader({.orig = {2, 5020, 100, 0, ""},
                                                       .dest = {2, 5020, 200, 0, ""},
                                                       .when = {2026, 12, 14, 5, 0, 0}});
  packet::FileStream a(whole.string(), packet::OpenMode::Create, packet::kPacketBufferSize);
  packet::FileStream b(withoutEnds.string(), packet::OpenMode::Create, packet::kPacketBufferSize);
  ASSERT_TRUE(packet::WriteHeader(header, a) && packet::WriteHeader(header, b));
  for (int i = 0; i < kCount; ++i) {
    const bool echo = i % 2 == 1;
    auto msg = packet::BuildMsg({.origNode = 100,
                                 .destNode = 200,
                                 .origNet = 5020,
                                 .destNet = 5020,
                                 .date = "14 Dec 26  05:00:00",
                                 .toName = echo ? "All" : "Vasily Pupkin",
                                 .fromName = "Ivan Petrov",
                                 .subject = "part " + std::to_string(i)},
                                std::string(echo ? "AREA:NET.CHAT\r" : "") + "Text of message " +
                                    std::to_string(i) + "\r--- \r");
    ASSERT_TRUE(msg);
    ASSERT_TRUE(packet::WriteMessage(*msg, a));
    if (i != 0 && i != kCount - 1) {
      ASSERT_TRUE(packet::WriteMessage(*msg, b));
    }
  }
  ASSERT_TRUE(packet::TPktEndMark{}.Store(a) && a.close());
  ASSERT_TRUE(packet::TPktEndMark{}.Store(b) && b.close());
}

}  // namespace

TEST_F(QuavernTerm, AHundredThousandMessagesOpenStepDeleteAndSave) {
  const fs::path p = dir / "big.pkt";
  const fs::path expected = dir / "expected.pkt";
  writePackets(p, expected);
  if (HasFatalFailure()) return;
  const std::string total = "/" + std::to_string(kCount);
  const std::string last = " " + std::to_string(kCount) + total;
  const std::string lastSubject = "part " + std::to_string(kCount - 1) + " ";
  // The counter on the pane's top line (" 41/100000"), which may end the screen's line.
  auto counterShown = [&](const std::string& s) {
    for (auto end = s.find(total); end != std::string::npos; end = s.find(total, end + 1)) {
      const auto after = end + total.size();
      if (after < s.size() && s[after] != ' ' && s[after] != '\n') continue;
      const auto begin = s.rfind(' ', end);
      return s.substr(begin, after - begin);
    }
    return std::string();
  };
  auto waitForCounter = [&](TmuxSession& t, const std::string& counter) {
    return t.waitFor([&](const std::string& s) { return counterShown(s) == counter; });
  };
  auto t = start("big.pkt");
  ASSERT_TRUE(waitForCounter(*t, " 1" + total)) << t->screen();
  ASSERT_TRUE(t->waitForText("part 0 ")) << t->screen();

  t->key("C-NPage");
  ASSERT_TRUE(waitForCounter(*t, last)) << t->screen();
  EXPECT_TRUE(t->waitForText(lastSubject)) << t->screen();
  t->key("PPage");
  ASSERT_TRUE(t->waitForNoText(lastSubject)) << t->screen();
  const std::string paged = counterShown(t->screen());
  ASSERT_FALSE(paged.empty()) << t->screen();
  t->key("Up");
  ASSERT_TRUE(t->waitFor([&](const std::string& s) {
    const std::string now = counterShown(s);
    return !now.empty() && now != paged;
  })) << t->screen();
  t->key("C-PPage");
  ASSERT_TRUE(waitForCounter(*t, " 1" + total)) << t->screen();

  // Del marks the first message and steps to the second; on the last it stays there.
  t->key("DC");
  ASSERT_TRUE(waitForCounter(*t, " 2" + total)) << t->screen();
  EXPECT_TRUE(t->waitForText("*Ivan Petrov")) << t->screen();
  t->key("C-NPage");
  ASSERT_TRUE(waitForCounter(*t, last)) << t->screen();
  ASSERT_TRUE(t->waitForNoText("*Ivan Petrov")) << t->screen();
  t->key("DC");
  ASSERT_TRUE(t->waitForText("*Ivan Petrov")) << t->screen();
  EXPECT_EQ(counterShown(t->screen()), last) << t->screen();

  saveFromMenu(*t);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(testutil::readFile(p) == testutil::readFile(expected))
      << "the saved packet is not the original less its first and last message";

  t->key("M-x");
  ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
  t->key("M-x");
  confirmExit(*t);
}
