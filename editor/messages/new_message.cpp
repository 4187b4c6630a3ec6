#include "messages/new_message.h"

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "messages/edit_message.h"
#include "messages/msg_edit_window.h"
#include "messages/msg_editor.h"
#include "messages/msg_header_box.h"
#include "messages/msg_header_dialog.h"
#include "messages/new_msg_window.h"
#include "packet/ftn.h"
#include "packet/reply.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"
#include "session/packet_session.h"
#include "session/template.h"
#include "windows/desktop_windows.h"
#include "windows/dialog_data.h"
#include "windows/packet_window.h"
#include "windows/text_window.h"

namespace editor {

namespace {

constexpr std::size_t kNewMsgBufSize = 20480;

// The text of the new message: the template's lines (with the quote of a
// reply) and the signature block, with where the cursor goes.
NewMessageTemplate NewText(const PacketSession& session, const Settings& settings,
                           const TMsgHeaderData& header, std::optional<std::string_view> quote) {
  const TemplateValues values = TemplateValuesOf(header, settings.config, session.current());
  return NewMessageText(ReadTemplateFile(TemplatePath(settings.programDir)), values,
                        settings.config, header.origAddr, quote);
}

// From and origin address of a message we write: the configured ones.
void SetOwnFields(MessageEdit& draft, const Settings& settings) {
  draft.kludgesShown = settings.option(cfShowKludges);
  draft.header.from = settings.config.name.str();
  if (settings.config.address.Zone != 0) {
    packet::TFtnAddr a = settings.config.address;
    a.Domain.clear();
    draft.header.origAddr = packet::FormatFtnAddr(a, kMsgAddrMax);
  }
}

// The header dialog for `draft`, then the scene of its editor: the common
// road of a new message and a reply.
void WriteMessage(PacketSession& session, Settings& settings, SceneFlags& scene, MessageEdit draft,
                  std::optional<std::string_view> quote) {
  const std::string n = std::to_string(session.messageCount() + 1);
  auto dialog = std::make_unique<TMsgHeaderDialog>("Message #" + n, draft.attribute, draft.charset);
  dialog->toLine->Select();
  CloseDesktopWindows(scene);
  kit::deskTop->Insert(MakeAttributeListWindow(scene));

  MsgHeaderRecord record = ToRecord(draft.header);
  if (ExecDialog(std::move(dialog), record) != kit::cmOK) {
    CloseDesktopWindows(scene);
    scene.closeCascade = true;
    OpenPacketWindow(session, settings);
    return;
  }
  draft.header = FromRecord(record);

  kit::deskTop->Lock();
  const NewMessageTemplate text = NewText(session, settings, draft.header, quote);
  MsgHeaderBoxValues box = HeaderBoxValuesOf(draft.header, "New Message");
  if (!quote) box.area.clear();  // the new message's box names no area; a reply's does
  box.attrText = packet::AttrText(draft.attribute);
  box.set = draft.charset;
  auto window = std::make_unique<TNewMsgWindow>(kit::TRect(-1, 6, 80, 24), "", 0, kNewMsgBufSize,
                                                session, scene, std::move(draft));
  window->flags = kit::wfClose;
  window->LoadText(text.text, text.cursor.value_or(0));
  ShowEditorScene(std::make_unique<TMsgHeaderBox>(box), std::move(window), scene);
}

}  // namespace

void NewMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  if (!kit::deskTop || !session.hasPacket()) return;
  MessageEdit draft;
  SetOwnFields(draft, settings);
  // A new message is written in the set of messages without CHRS.
  draft.charset =
      settings.charsets.fallback ? settings.charsets.fallback : packet::CharsetByName("CP437");
  WriteMessage(session, settings, scene, std::move(draft), std::nullopt);
}

void ReplyMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  if (!kit::deskTop || !session.hasPacket()) return;
  const packet::TPktMsg* original = session.current();
  if (!original) return;
  const std::uint16_t zone = session.packet()->Header.OrigZone != 0
                                 ? session.packet()->Header.OrigZone
                                 : settings.config.address.Zone;
  const packet::ReplyFields fields = packet::MakeReplyFields(*original, zone);
  MessageEdit draft;
  SetOwnFields(draft, settings);
  // A reply quotes the original's bytes, so it is written in the original's set.
  draft.charset = &packet::CharsetOf(*original, settings.charsets);
  draft.header.to = fields.toName;
  draft.header.subject = fields.subject;
  draft.header.area = fields.area;
  if (fields.dest) draft.header.destAddr = packet::FormatFtnAddr(*fields.dest, kMsgAddrMax);
  draft.replyLine = fields.replyLine;
  const std::string quote =
      packet::QuoteText(original->body(), packet::QuoteInitials(original->fromName()), kQuoteWidth);
  WriteMessage(session, settings, scene, std::move(draft), quote);
}

}  // namespace editor
