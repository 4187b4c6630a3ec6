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
//   quavern_write_probe reply <packet>  the packet loaded again, its first
//       two messages (the netmail and the echomail "new" writes) answered by
//       Bob Jones at 1:234/56.7 with Reply: the template quotes the original
//       (@QUOTE) and a line is typed at its cursor; then saved
//
// Exit code 0 on success; anything else names its failure on stderr.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "packet/file_stream.h"
#include "packet/ftn.h"
#include "packet/packet.h"
#include "packet/pkt_header.h"
#include "packet/save.h"
#include "session/header_data.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"
#include "session/packet_session.h"
#include "session/template.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "quavern_write_probe: %s\n", what.c_str());
  return 1;
}

editor::Settings settings;
editor::PacketSession session;

void Configure(bool showKludges) {
  settings.config.name = "Test Point";
  settings.config.address = packet::ParseFtnAddr("2:5020/1.5");
  settings.config.tear = "QUAVERN test";
  settings.config.origin = "Probe station";
  settings.config.options = showKludges ? editor::cfShowKludges : 0;
}

// New packet (the program's New command): our address, our product code;
// then the destination typed into the header pane.
void NewPacket() {
  session.newPacket(settings.config.address);
  editor::TPktHeaderData pane = editor::FillHeaderData(session.packet()->Header);
  pane.to = "2:5020/200";
  session.applyHeaderData(pane);
}

// New message: the header dialog pre-filled from the configuration and
// completed by the user, the text from the template and the signature, the
// user's lines typed at the template's cursor; the first F2 appends. Answers
// the appended message's index, or -1.
int WriteNewMessage(const std::string& to, const std::string& destAddr, const std::string& subject,
                    const std::string& area, const std::string& typed) {
  editor::MessageEdit edit;
  edit.kludgesShown = settings.option(editor::cfShowKludges);
  edit.attribute = area.empty() ? 0x0001 : 0;  // netmail: Private
  editor::TMsgHeaderData& header = edit.header;
  const packet::TFtnAddr& own = settings.config.address;
  header.from = settings.config.name.str();
  header.origAddr =
      packet::FormatFtnAddr(packet::TFtnAddr{own.Zone, own.Net, own.Node, own.Point, {}});
  header.to = to;
  header.destAddr = destAddr;
  header.subject = subject;
  header.area = area;

  editor::TemplateFile tpl;
  tpl.status = editor::TemplateReadStatus::Ok;
  tpl.lines = {"Hello @TNAME!", "", "@POSITION", "Regards, @NAME"};
  editor::TemplateValues values;
  editor::SetConfigValues(values, settings.config);
  values.fromName = header.from;
  values.toName = header.to;
  values.origAddr = header.origAddr;
  values.destAddr = header.destAddr;
  values.subject = header.subject;
  editor::NewMessageTemplate text =
      editor::NewMessageText(tpl, values, settings.config, header.origAddr);
  edit.text = text.text;
  edit.text.insert(text.cursor.value_or(0), typed);
  const editor::StoreResult r = session.appendMessage(edit);
  return r.stored() ? static_cast<int>(r.index) : -1;
}

// A later F2 in the same window: the text as the window holds it after the
// first save, a line added at its end, stored again.
bool SaveAgain(int index, const std::string& added) {
  const packet::TPktMsg& msg = *session.message(index);
  editor::MessageEdit edit;
  edit.kludgesShown = settings.option(editor::cfShowKludges);
  edit.attribute = msg.attribute();
  edit.header = editor::FillMsgHeaderData(msg);
  edit.text = editor::EditorTextOf(msg, edit.kludgesShown, false);
  const std::size_t tear = edit.text.find("\r--- ");
  edit.text.insert(tear == std::string::npos ? edit.text.size() : tear + 1, added);
  return session.storeMessage(index, edit).stored();
}

int New(const std::string& path) {
  Configure(true);
  NewPacket();
  const int netmail = WriteNewMessage("Bob Jones", "1:234/56.7", "Netmail across zones", "",
                                      "Netmail text typed by the point.\r\n");
  if (netmail < 0) return Fail("appending the netmail failed");
  if (!SaveAgain(netmail, "Added on the second save.\r")) return Fail("storing the netmail failed");

  Configure(false);
  const int echomail = WriteNewMessage("All", "", "Echomail from a point", "NET_CHAT",
                                       "Echomail text typed by the point.\r\n");
  if (echomail < 0) return Fail("appending the echomail failed");
  if (!SaveAgain(echomail, "Echo line added later.\r")) return Fail("storing the echomail failed");
  if (session.messageCount() != 2) return Fail("expected 2 messages");

  const editor::SaveResult saved = session.saveAs(path);
  if (!saved.saved) return Fail("saving " + path + ": " + saved.reason);
  return 0;
}

int Store(const std::string& path) {
  Configure(true);
  const editor::LoadResult load = session.load(path);
  if (!load.loaded || load.msgError != packet::msgOk) return Fail("cannot load " + path);
  if (session.messageCount() != 2) return Fail("expected 2 messages");

  // Edit message on the netmail: the header record and attribute from the
  // message, the subject changed, the text as the editor shows it edited.
  const packet::TPktMsg& msg = *session.message(0);
  editor::MessageEdit edit;
  edit.kludgesShown = true;
  edit.attribute = msg.attribute();
  edit.header = editor::FillMsgHeaderData(msg);
  edit.header.subject = "Netmail edited";
  edit.text = editor::EditorTextOf(msg, true, false);
  const std::string typed = "Netmail text typed by the point.\r\n";
  const std::size_t at = edit.text.find(typed);
  if (at == std::string::npos) return Fail("the netmail's text is not as written");
  edit.text.replace(at, typed.size(), "Netmail text edited in the editor.\r");
  if (!session.storeMessage(0, edit).stored()) return Fail("storing the edited netmail failed");

  const editor::SaveResult saved = session.save();
  if (!saved.saved) return Fail("saving " + path + ": " + saved.reason);
  return 0;
}

// Reply on message `index`: the draft Reply makes, the template's text with
// the quote, a line typed at the cursor, the first save appending it.
bool WriteReply(int index, const std::string& typed) {
  session.currentMsg = index;
  std::optional<editor::ReplyDraft> draft =
      editor::MakeReplyDraft(session, settings, editor::kQuoteWidth);
  if (!draft) return false;
  editor::MessageEdit& edit = draft->edit;
  edit.attribute = edit.header.area.empty() ? 0x0001 : 0;
  editor::TemplateFile tpl;
  tpl.status = editor::TemplateReadStatus::Ok;
  tpl.lines = {"Hello @TNAME!", "", "@QUOTE", "", "@POSITION", "Regards, @NAME"};
  const editor::TemplateValues values =
      editor::TemplateValuesOf(edit.header, settings.config, session.current());
  const editor::NewMessageTemplate text =
      editor::NewMessageText(tpl, values, settings.config, edit.header.origAddr, draft->quote);
  edit.text = text.text;
  edit.text.insert(text.cursor.value_or(0), typed);
  return session.appendMessage(edit).stored();
}

int Reply(const std::string& path) {
  Configure(false);
  settings.config.name = "Bob Jones";
  settings.config.address = packet::ParseFtnAddr("1:234/56.7");
  settings.config.origin = "Bob's point";
  const editor::LoadResult load = session.load(path);
  if (!load.loaded || load.msgError != packet::msgOk) return Fail("cannot load " + path);
  if (session.messageCount() != 2) return Fail("expected 2 messages");
  if (!WriteReply(0, "Netmail answer typed by Bob.\r")) return Fail("replying to the netmail");
  if (!WriteReply(1, "Echomail answer typed by Bob.\r")) return Fail("replying to the echomail");
  const editor::SaveResult saved = session.save();
  if (!saved.saved) return Fail("saving " + path + ": " + saved.reason);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: quavern_write_probe new|store|reply <packet>");
  const std::string_view mode = argv[1];
  if (mode == "new") return New(argv[2]);
  if (mode == "store") return Store(argv[2]);
  if (mode == "reply") return Reply(argv[2]);
  return Fail("unknown mode " + std::string(mode));
}
