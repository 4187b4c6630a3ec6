// Packets written by a peer tool load field by field: crashwrite (Debian package crashmail)
// writes a packet from a text file and command-line fields. Each case makes one packet
// with it in a temporary directory, loads it and checks the header, the message's fields,
// addresses and text parts, and that storing the packet again gives crashwrite's bytes
// after the header.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "packet/memory_stream.h"
#include "packet/packet.h"
#include "program_run.h"
#include "test_util.h"

namespace packet {
// Addresses in failure messages as text.
void PrintTo(const TFtnAddr& a, std::ostream* os) {
  *os << FormatFtnAddr(a, 255);
}
}  // namespace packet

namespace {

using packet::TFtnAddr;

// The crashwrite program on the PATH; empty when there is none.
std::string findCrashwrite() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string candidate = dirs.substr(from, to - from) + "/crashwrite";
    if (to > from && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return {};
}

// Does text match pattern, where each '#' in the pattern stands for one hexadecimal
// digit (the MSGID serial, which crashwrite draws from the clock)?
bool matchesHex(std::string_view text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '#' ? !std::isxdigit(static_cast<unsigned char>(text[i]))
                          : text[i] != pattern[i])
      return false;
  }
  return true;
}

// The message date text the header's date stands for: crashwrite counts the header's
// month from 0, as the classic layout does, and both come from the same clock reading.
std::string dateTextOf(const packet::TPktHeader& h) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (h.Month > 11) return "(month " + std::to_string(h.Month) + ")";
  char text[32];
  std::snprintf(text, sizeof text, "%02u %s %02u  %02u:%02u:%02u", unsigned{h.Day},
                kMonths[h.Month], unsigned{h.Year} % 100, unsigned{h.Hour}, unsigned{h.Minute},
                unsigned{h.Second});
  return text;
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // after DIR and TEXT
  const char* text;               // the text file, lines ended LF
  TFtnAddr pktOrig, pktDest;
  const char* password;
  const char* toName;
  const char* fromName;
  const char* subject;
  const char* area;           // "" for netmail
  TFtnAddr msgOrig, msgDest;  // fixed header, then the head's control lines
  std::uint16_t attribute;
  const char* head;  // '#' is any hexadecimal digit
  const char* body;  // a prefix when bodyIsPrefix
  bool bodyIsPrefix;
  const char* tail;
};

const Case kCases[] = {
    {"netmail between points, with a password",
     {"FROMNAME", "Ivan Petrov", "FROMADDR", "2:5020/100.5", "TONAME", "Vasily Pupkin", "TOADDR",
      "2:5030/200.7", "SUBJECT", "Modem settings", "PASSWORD", "SECRET"},
     "Hello there.\nSecond line.\n",
     {2, 5020, 100, 5, ""},
     {2, 5030, 200, 7, ""},
     "SECRET",
     "Vasily Pupkin",
     "Ivan Petrov",
     "Modem settings",
     "",
     // crashwrite puts FMPT and TOPT before INTL; the points stay.
     {2, 5020, 100, 5, ""},
     {2, 5030, 200, 7, ""},
     0x0001,
     "\x01"
     "FMPT 5\r\x01TOPT 7\r\x01INTL 2:5030/200 2:5020/100\r"
     "\x01MSGID: 2:5020/100.5 ########\r",
     "Hello there.\rSecond line.\r",
     false,
     ""},
    {"echomail with an area and an origin line",
     {"FROMNAME", "Ivan Petrov", "FROMADDR", "2:5020/100", "TONAME", "All", "SUBJECT",
      "News of the week", "AREA", "NET.CHAT", "ORIGIN", "My station", "PKTTOADDR", "2:5020/1"},
     "Echo text\nline two\n",
     {2, 5020, 100, 0, ""},
     {2, 5020, 1, 0, ""},
     "",
     "All",
     "Ivan Petrov",
     "News of the week",
     "NET.CHAT",
     {2, 5020, 100, 0, ""},
     {0, 0, 0, 0, ""},
     0x0000,
     "\x01MSGID: 2:5020/100.0 ########\r",
     "Echo text\rline two\r--- CrashWrite",
     true,
     ""},
    {"point to its boss, eight-character password, no MSGID",
     {"FROMADDR", "2:5020/100.1", "TOADDR", "2:5020/100", "NOMSGID", "PASSWORD", "LONGPASSWD"},
     "Poll me\n",
     {2, 5020, 100, 1, ""},
     {2, 5020, 100, 0, ""},
     "LONGPASS",
     "All",
     "CrashWrite",
     "Information",
     "",
     // FMPT before INTL again, and no MSGID: the point stays all the same.
     {2, 5020, 100, 1, ""},
     {2, 5020, 100, 0, ""},
     0x0001,
     "\x01"
     "FMPT 1\r\x01INTL 2:5020/100 2:5020/100\r",
     "Poll me\r",
     false,
     ""},
};

TEST(Crashwrite, PacketsLoadFieldByFieldAndStoreBackTheSameMessages) {
  const std::string crashwrite = findCrashwrite();
  ASSERT_FALSE(crashwrite.empty())
      << "crashwrite is not installed (Debian package crashmail; scripts/setup.sh installs "
         "it): the peer packets of this test cannot be made";

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    testutil::writeFile(dir / "text.txt", testutil::bytesOf(c.text));
    std::filesystem::create_directory(dir / "out");
    std::vector<std::string> args = {"DIR", (dir / "out").string(), "TEXT",
                                     (dir / "text.txt").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = testrun::run(crashwrite, args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;

    std::vector<std::filesystem::path> made;
    for (const auto& e : std::filesystem::directory_iterator(dir / "out")) made.push_back(e.path());
    ASSERT_EQ(made.size(), 1u) << run.output;
    const auto bytes = testutil::readFile(made[0]);

    packet::MemoryStream in{bytes};
    auto loaded = packet::TPacket::Load(in);
    ASSERT_TRUE(loaded.packet) << "header error " << loaded.hdrError;
    EXPECT_EQ(loaded.hdrError, packet::hdrOk);
    EXPECT_EQ(loaded.msgError, packet::msgOk);
    EXPECT_FALSE(loaded.repaired);
    packet::TPacket& pkt = *loaded.packet;

    const auto& h = pkt.Header;
    EXPECT_EQ(h.Type, packet::T2p);
    EXPECT_EQ(h.origAddr(), c.pktOrig);
    EXPECT_EQ(h.destAddr(), c.pktDest);
    EXPECT_EQ(h.password(), c.password);
    EXPECT_EQ(h.productCode(), packet::kOwnProductCode);  // 0xFE: no code of its own
    EXPECT_EQ(h.PktType, 2);
    EXPECT_EQ(h.AuxNet, 0);

    ASSERT_EQ(pkt.Messages.size(), 1u);
    const packet::TPktMsg& m = *pkt.Messages[0];
    EXPECT_EQ(m.toName(), c.toName);
    EXPECT_EQ(m.fromName(), c.fromName);
    EXPECT_EQ(m.subject(), c.subject);
    EXPECT_EQ(m.areaName(), c.area);
    EXPECT_EQ(m.areaText(), c.area);
    EXPECT_EQ(m.origNode(), c.msgOrig.Node);
    EXPECT_EQ(m.origNet(), c.msgOrig.Net);
    EXPECT_EQ(m.destNode(), c.msgDest.Node);
    EXPECT_EQ(m.destNet(), c.msgDest.Net);
    EXPECT_EQ(m.orig(), c.msgOrig);
    EXPECT_EQ(m.dest(), c.msgDest);
    EXPECT_EQ(m.attribute(), c.attribute);
    EXPECT_EQ(m.cost(), 0);
    EXPECT_EQ(m.dateText(), dateTextOf(h));
    EXPECT_TRUE(matchesHex(m.head(), c.head)) << testutil::hex(testutil::bytesOf(m.head()));
    if (c.bodyIsPrefix)
      EXPECT_EQ(m.body().substr(0, std::string(c.body).size()), c.body) << m.body();
    else
      EXPECT_EQ(m.body(), c.body);
    EXPECT_EQ(m.tail(), c.tail);

    // Stored again: the header reads back the same, and every byte after it is crashwrite's.
    packet::MemoryStream out;
    ASSERT_TRUE(pkt.Store(out));
    const auto& stored = out.data();
    ASSERT_GE(stored.size(), packet::kPktHeaderSize);
    ASSERT_GE(bytes.size(), packet::kPktHeaderSize);
    EXPECT_EQ(testutil::firstDiff(std::span(stored).subspan(packet::kPktHeaderSize),
                                  std::span(bytes).subspan(packet::kPktHeaderSize)),
              "");
    packet::MemoryStream again{stored};
    auto reloaded = packet::TPacket::Load(again);
    ASSERT_TRUE(reloaded.packet);
    EXPECT_EQ(reloaded.packet->Header.origAddr(), c.pktOrig);
    EXPECT_EQ(reloaded.packet->Header.destAddr(), c.pktDest);
    EXPECT_EQ(reloaded.packet->Header.password(), c.password);
    EXPECT_EQ(reloaded.packet->Header.productCode(), h.productCode());
    EXPECT_EQ(dateTextOf(reloaded.packet->Header), dateTextOf(h));
  }
}

}  // namespace
