// Writes packets the way QUAVERN does, without its screen, for the peer test
// (crashmail_toss.sh): the same new-packet header, header-pane record, new
// message text, Append and Store message and safe save as the program.
//
//   quavern_write_probe new <packet>    a new packet with a netmail from the
//       point 2:5020/1.5 to the point 1:234/56.7 (saved a second time with
//       kludges shown, as the new-message window does after its first save)
//       and an echomail in NET_CHAT (saved again with kludges hidden)
//   quavern_write_probe store <packet>  the packet loaded again, its netmail's
//       subject and text edited in the message editor (kludges shown) and
//       saved
//
// Exit code 0 on success; anything else names its failure on stderr.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "packet/file_stream.h"
#include "packet/ftn.h"
#include "packet/packet.h"
#include "packet/pkt_header.h"
#include "packet/save.h"
#include "session/app_state.h"
#include "session/header_data.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"
#include "session/template.h"

namespace {

using editor::app;

int Fail(const std::string& what) {
  std::fprintf(stderr, "quavern_write_probe: %s\n", what.c_str());
  return 1;
}

void Configure(bool showKludges) {
  app.Config.name = "Test Point";
  app.Config.address = packet::ParseFtnAddr("2:5020/1.5");
  app.Config.tear = "QUAVERN test";
  app.Config.origin = "Probe station";
  app.Config.options = showKludges ? editor::cfShowKludges : 0;
}

// New packet (the program's New command): our address, our product code;
// then the destination typed into the header pane.
void NewPacket() {
  app.Packet = packet::TPacket::FromHeader(editor::NewOwnHeader(app.Config.address));
  app.HasMessages = false;
  editor::TPktHeaderData pane = editor::FillHeaderData(app.Packet->Header);
  pane.to = "2:5020/200";
  if (editor::ApplyHeaderData(*app.Packet, pane)) app.HeaderModified = true;
}

// New message: the header dialog pre-filled from the configuration and
// completed by the user, the text from the template and the signature, the
// user's lines typed at the template's cursor; the first F2 appends.
bool WriteNewMessage(const std::string& to, const std::string& destAddr, const std::string& subject,
                     const std::string& area, const std::string& typed) {
  app.Appended = false;
  app.EditAttr = area.empty() ? 0x0001 : 0;  // netmail: Private
  app.MsgHeader = {};
  app.MsgHeader.from = app.Config.name.str();
  app.MsgHeader.origAddr = packet::FormatFtnAddr(packet::TFtnAddr{app.Config.address.Zone,
                                                                  app.Config.address.Net,
                                                                  app.Config.address.Node,
                                                                  app.Config.address.Point,
                                                                  {}});
  app.MsgHeader.to = to;
  app.MsgHeader.destAddr = destAddr;
  app.MsgHeader.subject = subject;
  app.MsgHeader.area = area;

  editor::TemplateFile tpl;
  tpl.status = editor::TemplateReadStatus::Ok;
  tpl.lines = {"Hello @TNAME!", "", "@POSITION", "Regards, @NAME"};
  editor::TemplateValues values;
  editor::SetConfigValues(values, app.Config);
  values.fromName = app.MsgHeader.from;
  values.toName = app.MsgHeader.to;
  values.origAddr = app.MsgHeader.origAddr;
  values.destAddr = app.MsgHeader.destAddr;
  values.subject = app.MsgHeader.subject;
  editor::NewMessageTemplate text =
      editor::NewMessageText(tpl, values, app.Config, app.MsgHeader.origAddr);
  std::string edited = text.text;
  edited.insert(text.cursor.value_or(0), typed);
  app.EditedText = edited;
  return editor::AppendMessage();
}

// A later F2 in the same window: the text as the window holds it after the
// first save, a line added at its end, stored again.
bool SaveAgain(const std::string& added) {
  const bool shown = (app.Config.options & editor::cfShowKludges) != 0;
  const packet::TPktMsg& msg = *app.Packet->Messages[static_cast<std::size_t>(app.CurrentMsg)];
  std::string text = editor::EditorTextOf(msg, shown, false);
  const std::size_t tear = text.find("\r--- ");
  text.insert(tear == std::string::npos ? text.size() : tear + 1, added);
  app.EditedText = text;
  return editor::StoreMessage();
}

bool Save(const std::string& path, std::string& why) {
  if (!app.PktStream) app.PktStream = std::make_unique<packet::FileStream>();
  const packet::SaveResult saved = packet::SavePacketSafely(*app.Packet, path, *app.PktStream);
  why = saved.reason;
  return saved.saved;
}

int New(const std::string& path) {
  Configure(true);
  NewPacket();
  if (!WriteNewMessage("Bob Jones", "1:234/56.7", "Netmail across zones", "",
                       "Netmail text typed by the point.\r\n"))
    return Fail("appending the netmail failed");
  if (!SaveAgain("Added on the second save.\r")) return Fail("storing the netmail failed");

  Configure(false);
  if (!WriteNewMessage("All", "", "Echomail from a point", "NET_CHAT",
                       "Echomail text typed by the point.\r\n"))
    return Fail("appending the echomail failed");
  if (!SaveAgain("Echo line added later.\r")) return Fail("storing the echomail failed");
  if (app.Packet->Messages.size() != 2) return Fail("expected 2 messages");

  std::string why;
  if (!Save(path, why)) return Fail("saving " + path + ": " + why);
  return 0;
}

int Store(const std::string& path) {
  Configure(true);
  app.PktStream = std::make_unique<packet::FileStream>(path, packet::OpenMode::OpenReadWrite);
  if (app.PktStream->status() != packet::stOk) return Fail("cannot open " + path);
  packet::PacketLoad load = packet::TPacket::Load(*app.PktStream);
  if (!load.packet || load.hdrError != packet::hdrOk || load.msgError != packet::msgOk)
    return Fail("cannot load " + path);
  app.Packet = std::move(load.packet);
  app.HasMessages = app.Packet->HasMessages();
  if (app.Packet->Messages.size() != 2) return Fail("expected 2 messages");

  // Edit message on the netmail: the header record and attribute from the
  // message, the subject changed, the text as the editor shows it edited.
  app.CurrentMsg = 0;
  const packet::TPktMsg& msg = *app.Packet->Messages[0];
  app.EditAttr = msg.attribute();
  app.MsgHeader = editor::FillMsgHeaderData(msg);
  app.MsgHeader.subject = "Netmail edited";
  std::string text = editor::EditorTextOf(msg, true, false);
  const std::string typed = "Netmail text typed by the point.\r\n";
  const std::size_t at = text.find(typed);
  if (at == std::string::npos) return Fail("the netmail's text is not as written");
  text.replace(at, typed.size(), "Netmail text edited in the editor.\r");
  app.EditedText = text;
  if (!editor::StoreMessage()) return Fail("storing the edited netmail failed");

  std::string why;
  if (!Save(path, why)) return Fail("saving " + path + ": " + why);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: quavern_write_probe new|store <packet>");
  const std::string_view mode = argv[1];
  if (mode == "new") return New(argv[2]);
  if (mode == "store") return Store(argv[2]);
  return Fail("unknown mode " + std::string(mode));
}
