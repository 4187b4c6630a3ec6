// The sample packets in samples/ (made by make_samples) load with the expected fields.
#include <gtest/gtest.h>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/packet.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;

// Sample directory, taken from the FTN_SAMPLES_DIR macro.
const std::string kSamples = FTN_SAMPLES_DIR;

PacketLoad loadSample(const std::string& name) {
  // A bad open status is reported, but Load still runs so its result shows the failure too.
  FileStream s(kSamples + "/" + name, OpenMode::OpenReadWrite, kPacketBufferSize);
  EXPECT_EQ(s.status(), stOk) << name;
  return TPacket::Load(s);
}

Bytes store(TPacket& pkt) {
  MemoryStream out;
  EXPECT_TRUE(pkt.Store(out));
  return out.data();
}

TEST(Samples, Netmail) {
  auto loaded = loadSample("netmail.pkt");
  ASSERT_TRUE(loaded.packet);
  EXPECT_EQ(loaded.msgError, 0);
  EXPECT_FALSE(loaded.repaired);
  TPacket& pkt = *loaded.packet;
  EXPECT_EQ(pkt.Header.Type, T2p);
  EXPECT_EQ(pkt.Header.origAddr(), (TFtnAddr{2, 5020, 100, 5, ""}));
  EXPECT_EQ(pkt.Header.destAddr(), (TFtnAddr{2, 5020, 200, 0, ""}));
  EXPECT_EQ(pkt.Header.password(), "PASS");
  ASSERT_EQ(pkt.Messages.size(), 3u);
  const TPktMsg& first = *pkt.Messages[0];
  EXPECT_EQ(first.fromName(), "Vasily Pupkin");
  EXPECT_EQ(first.toName(), "Ivan Petrov");
  EXPECT_EQ(first.subject(), "Re: modem settings");
  EXPECT_EQ(first.orig(), (TFtnAddr{2, 5020, 100, 5, ""}));
  EXPECT_EQ(first.dest(), (TFtnAddr{2, 5020, 200, 0, ""}));
  EXPECT_EQ(first.areaName(), "");
  // Each attribute name is followed by a blank, so the text ends in one.
  EXPECT_EQ(MsgAttrText(*pkt.Messages[1]), "Direct Pvt Crash Hold ");
  // An unchanged packet must be stored byte for byte as the file holds it.
  EXPECT_EQ(testutil::firstDiff(store(pkt), testutil::readFile(kSamples + "/netmail.pkt")), "");
}

TEST(Samples, Echomail) {
  auto loaded = loadSample("echomail.pkt");
  ASSERT_TRUE(loaded.packet);
  ASSERT_EQ(loaded.packet->Messages.size(), 3u);
  for (const auto& msg : loaded.packet->Messages) {
    EXPECT_EQ(msg->areaName(), "NET.CHAT");
    EXPECT_EQ(msg->orig(), (TFtnAddr{2, 5020, 100, 0, ""}));
    EXPECT_EQ(msg->tail(), "SEEN-BY: 5020/100 200 300\r\x01PATH: 5020/100\r");
  }
  EXPECT_EQ(loaded.packet->Messages[1]->dest(), (TFtnAddr{2, 5020, 100, 0, ""}));  // REPLY
  EXPECT_EQ(
      testutil::firstDiff(store(*loaded.packet), testutil::readFile(kSamples + "/echomail.pkt")),
      "");
}

TEST(Samples, TypeTwoTwo) {
  auto loaded = loadSample("type22.pkt");
  ASSERT_TRUE(loaded.packet);
  TPacket& pkt = *loaded.packet;
  EXPECT_EQ(pkt.Header.Type, T22);
  EXPECT_EQ(pkt.Header.origAddr(), (TFtnAddr{2, 5020, 100, 5, "fidonet"}));
  EXPECT_EQ(pkt.Header.destAddr(), (TFtnAddr{2, 5020, 200, 0, "fidonet"}));
  ASSERT_EQ(pkt.Messages.size(), 1u);
  // Saved as 2+; the messages keep their bytes and the addresses survive.
  const Bytes saved = store(pkt);
  const Bytes file = testutil::readFile(kSamples + "/type22.pkt");
  // Everything past the header is identical, so only the header changed.
  EXPECT_TRUE(std::equal(saved.begin() + kPktHeaderSize, saved.end(), file.begin() + kPktHeaderSize,
                         file.end()));
  MemoryStream again(saved);
  auto reloaded = TPacket::Load(again);
  ASSERT_TRUE(reloaded.packet);
  // Reloaded, the header is 2+ and the domain is gone, while zone, net, node and point stay.
  EXPECT_EQ(reloaded.packet->Header.Type, T2p);
  EXPECT_EQ(reloaded.packet->Header.origAddr(), (TFtnAddr{2, 5020, 100, 5, ""}));
}

TEST(Samples, DamagedIsRealignedAndSavesClean) {
  auto loaded = loadSample("damaged.pkt");
  ASSERT_TRUE(loaded.packet);
  // The damage is repaired rather than reported: repaired and modified are set, msgError stays 0
  // and all three messages come back.
  EXPECT_TRUE(loaded.repaired);
  EXPECT_TRUE(loaded.modified);
  EXPECT_EQ(loaded.msgError, 0);
  ASSERT_EQ(loaded.packet->Messages.size(), 3u);
  EXPECT_EQ(loaded.packet->Messages[1]->subject(), "Point registration");
  MemoryStream saved(store(*loaded.packet));
  auto again = TPacket::Load(saved);
  ASSERT_TRUE(again.packet);
  // The saved bytes load without realignment.
  EXPECT_FALSE(again.repaired);
  EXPECT_EQ(again.packet->Messages.size(), 3u);
}

}  // namespace
}  // namespace packet
