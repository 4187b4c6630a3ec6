// Importing a stored-message (*.MSG) file in a real terminal (tmux): Alt+Ins
// in the message list, the file dialog, the new message last in the list,
// and the packet saved with it.
#include <filesystem>
#include <string>

#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "packet/stored_msg.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;

namespace {

std::unique_ptr<packet::TPacket> LoadFile(const fs::path& p) {
  packet::FileStream s(p.string(), packet::OpenMode::OpenRead, packet::kPacketBufferSize);
  auto load = packet::TPacket::Load(s);
  return std::move(load.packet);
}

}  // namespace

TEST_F(QuavernTerm, ImportAStoredMessageAndSaveThePacket) {
  packet::MsgFields f;
  f.origNode = 7;
  f.origNet = 463;
  f.destNode = 200;
  f.destNet = 5020;
  f.attribute = 0x0101;
  f.date = "01 Jan 27  12:00:00";
  f.fromName = "Olga Frost";
  f.toName = "Vasily Pupkin";
  f.subject = "Imported by hand";
  const std::string text = "\x01INTL 2:5020/200 2:463/7\rFrom a *.MSG file.\r";
  const auto msg = packet::BuildMsg(f, text);
  ASSERT_NE(msg, nullptr);
  const fs::path file = dir / "HAND.MSG";
  ASSERT_TRUE(packet::WriteStoredMsgFile(file.string(), packet::StoredMsgFromPkt(*msg, 0)));

  const fs::path p = sample("netmail.pkt");
  auto t = start("netmail.pkt");
  ASSERT_TRUE(t->waitForText(" 1/3 ")) << t->screen();

  // A name that is not there first.
  t->key("M-IC");
  ASSERT_TRUE(t->waitForText("Import MSG file")) << t->screen();
  EXPECT_TRUE(t->waitForText("MSG file name")) << t->screen();
  EXPECT_TRUE(t->waitForText("HAND.MSG")) << t->screen();  // listed for *.MSG
  t->text((dir / "NOSUCH.MSG").string());
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Can't find file")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForNoText("Can't find file")) << t->screen();

  t->key("M-IC");
  ASSERT_TRUE(t->waitForText("Import MSG file")) << t->screen();
  t->text(file.string());
  t->key("Enter");
  ASSERT_TRUE(t->waitForText(" 4/4 ")) << t->screen();
  EXPECT_TRUE(t->waitForText("Imported by hand")) << t->screen();
  EXPECT_TRUE(t->waitForText("Olga Frost")) << t->screen();
  EXPECT_TRUE(t->waitForText("2:463/7")) << t->screen();

  // Leaving asks to save: Yes writes the packet with the new message.
  t->key("M-x");
  ASSERT_TRUE(t->waitForNoText("Header information")) << t->screen();
  t->key("M-x");
  ASSERT_TRUE(t->waitForText("Do you want to save your changes in")) << t->screen();
  t->key("y");
  confirmExit(*t);

  const auto saved = LoadFile(p);
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->Messages.size(), 4u);
  const packet::TPktMsg& m = *saved->Messages[3];
  EXPECT_EQ(m.fromName(), "Olga Frost");
  EXPECT_EQ(m.subject(), "Imported by hand");
  EXPECT_EQ(m.dateText(), "01 Jan 27  12:00:00");
  EXPECT_EQ(m.attribute(), 0x0101);
  EXPECT_EQ(packet::FormatFtnAddr(m.orig()), "2:463/7");
  EXPECT_EQ(m.body(), "From a *.MSG file.\r");
}
