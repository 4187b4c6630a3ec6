// MOSSGATE's packets read back through the packet library, every field as given.
#include <gtest/gtest.h>

#include "mossgate/run.h"
#include "packet/file_stream.h"
#include "packet/pkt_header.h"
#include "packet/pkt_msg.h"
#include "program_run.h"

namespace {

// Each case writes two files into a fresh directory, runs in-process, then reads the header and
// both messages back and compares them with the options given.
TEST(MossgateReadBack, EveryFieldAsGivenOnTheCommandLine) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string from, to, fromName, toName, subject, area;
  } cases[] = {
      {"netmail between points",
       {"-f", "John_Smith", "-t", "Bob", "-s", "A_subject"},
       "2:5020/100.5",
       "3:5030/200.7",
       "John Smith",
       "Bob",
       "A subject",
       ""},
      {"netmail between nodes", {}, "2:5020/100", "2:5020/200", "MOSSGATE", "All", "", ""},
      {"echomail",
       {"-a", "NET_CHAT", "-z", "Origin"},
       "2:5020/100.5",
       "2:5020/200",
       "MOSSGATE",
       "All",
       "",
       "NET_CHAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testrun::TempDir dir;
    const std::string texts[] = {"First file\r\nwith two lines\r\n", "Second"};
    testrun::writeFile(dir / "a.txt", texts[0]);
    testrun::writeFile(dir / "b.txt", texts[1]);
    std::vector<std::string> args{(dir / "*.txt").string(), "-o", c.from, "-d", c.to, "-n",
                                  (dir / "p.pkt").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(mossgate::run(args, {}), mossgate::kExitOk);

    packet::FileStream in{(dir / "p.pkt").string(), packet::OpenMode::OpenRead};
    const auto header = packet::ReadHeader(in).header;
    ASSERT_TRUE(header);
    // These header values are expected to be the same in every case, whatever the addresses and
    // options.
    EXPECT_EQ(header->Type, packet::T2p);
    EXPECT_EQ(packet::FormatFtnAddr(header->origAddr()), c.from);
    EXPECT_EQ(packet::FormatFtnAddr(header->destAddr()), c.to);
    EXPECT_EQ(header->productCode(), 0x00FE);
    EXPECT_EQ(header->revision(), 0x0100);
    EXPECT_EQ(header->Baud, 2400);

    const char* names[] = {"a.txt", "b.txt"};
    for (int i = 0; i < 2; ++i) {
      packet::TPktMsg msg;
      const packet::MessageRead read = packet::ReadMessage(in, msg);
      ASSERT_EQ(read.outcome, packet::ReadOutcome::Message) << read.error;
      EXPECT_EQ(msg.fromName(), c.fromName);
      EXPECT_EQ(msg.toName(), c.toName);
      // Without -s the subject is the file's name; underscores in the options read back as spaces.
      EXPECT_EQ(msg.subject(), c.subject.empty() ? names[i] : c.subject);
      EXPECT_EQ(msg.areaName(), c.area);
      EXPECT_EQ(msg.attribute(), 0);
      EXPECT_EQ(msg.dateText().size(), 19u);
      EXPECT_EQ(packet::FormatFtnAddr(msg.orig()), c.from);
      // The destination is compared only for netmail; echomail messages are not checked against
      // it.
      if (c.area.empty()) {
        EXPECT_EQ(packet::FormatFtnAddr(msg.dest()), c.to);
      }
      // The file's text may be split across head, body and tail, so the three are joined; its
      // bytes must sit right before the tear line.
      EXPECT_NE((std::string(msg.head()) + std::string(msg.body()) + std::string(msg.tail()))
                    .find(texts[i] + "\r--- "),
                std::string::npos);
    }
    packet::TPktMsg end;
    // After the two messages comes the end marker, with one more zero byte left, which is checked
    // below.
    EXPECT_EQ(packet::ReadMessage(in, end).outcome, packet::ReadOutcome::End);
    EXPECT_EQ(in.position() + 1, in.size());  // the extra zero byte
  }
}

}  // namespace
