/*
 * Tests how a packet header turns into the text fields of the header pane and back. FillHeaderData
 * formats the from and to addresses, the password and the date as strings, and ApplyHeaderData
 * parses edited strings into the header of a TPacket and returns whether anything changed. Each
 * test starts from the header that sampleHeader builds, fills the fields, edits some of them,
 * applies them and compares the header field by field.
 */
#include "session/header_data.h"

#include <gtest/gtest.h>

namespace {

// The origin carries point 5, so the from field must show a point. Type is set to T2p after
// NewHeader so that PacketTypeText has a type to name.
packet::TPktHeader sampleHeader() {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100.5");
  a.dest = packet::ParseFtnAddr("2:5020/200");
  a.when = {2000, 10, 21, 0, 25, 46};
  a.baud = 2400;
  a.password = "SECRET";
  packet::TPktHeader h = packet::NewHeader(a);
  h.Type = packet::T2p;
  return h;
}

TEST(HeaderData, FillShowsAddressesPasswordAndDate) {
  auto h = sampleHeader();
  const auto d = editor::FillHeaderData(h);
  EXPECT_EQ(d.from, "2:5020/100.5");
  EXPECT_EQ(d.to, "2:5020/200");
  EXPECT_EQ(d.password, "SECRET");
  EXPECT_EQ(d.date, "21/10/2000 00:25:46");
  EXPECT_EQ(editor::PacketTypeText(h), "Packet Type : 2+");

  h.setPassword("EIGHTCHR");  // no NUL in the field: all 8 shown
  EXPECT_EQ(editor::FillHeaderData(h).password, "EIGHTCHR");
  h.Password.fill('\0');
  EXPECT_EQ(editor::FillHeaderData(h).password, "");
}

TEST(HeaderData, ApplyChangesOnlyWhatDiffers) {
  auto pkt = packet::TPacket::FromHeader(sampleHeader());
  auto& h = pkt->Header;
  const auto before = h;
  // Applying freshly filled data must return false and leave the header equal to before, so an
  // unedited pane never marks the header modified.
  EXPECT_FALSE(editor::ApplyHeaderData(*pkt, editor::FillHeaderData(h)));
  EXPECT_EQ(h, before);

  auto d = editor::FillHeaderData(h);
  d.date = "01/02/2003 04:05:06";
  EXPECT_TRUE(editor::ApplyHeaderData(*pkt, d));
  // Only the six date fields may differ; the addresses, password and type stay as they were.
  auto expected = before;
  expected.Year = 2003;
  expected.Month = 2;
  expected.Day = 1;
  expected.Hour = 4;
  expected.Minute = 5;
  expected.Second = 6;
  EXPECT_EQ(h, expected);
}

TEST(HeaderData, ShorterPasswordLeavesNoTraceAndAddressesMoveZoneCopies) {
  auto pkt = packet::TPacket::FromHeader(sampleHeader());
  auto& h = pkt->Header;
  auto d = editor::FillHeaderData(h);
  d.password = "AB";
  d.from = "1:234/5.7";
  d.to = "3:633/267";
  EXPECT_TRUE(editor::ApplyHeaderData(*pkt, d));
  // The whole 8-byte field is compared, so any leftover of the longer old password after "AB"
  // would show; the rest must be NULs.
  EXPECT_EQ(std::string(h.Password.data(), 8), std::string("AB\0\0\0\0\0\0", 8));
  EXPECT_EQ(h.OrigZone, 1);
  // A zone is written to both copies, so OrigZone and QOrigZone must agree.
  EXPECT_EQ(h.QOrigZone, 1);
  EXPECT_EQ(h.OrigNet, 234);
  EXPECT_EQ(h.OrigNode, 5);
  EXPECT_EQ(h.OrigPoint, 7);
  EXPECT_EQ(h.DestZone, 3);
  EXPECT_EQ(h.QDestZone, 3);
  EXPECT_EQ(h.DestPoint, 0);
}

}  // namespace
