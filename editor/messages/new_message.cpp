#include "messages/new_message.h"

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "dialogs/config_dialog.h"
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

// Shown when a message would be written without our address.
constexpr std::string_view kNoAddressText =
    "\x03Your address is not set: the MSGID, SEEN-BY, PATH and origin line need it. Enter it "
    "in the Configuration dialog.";

// The record has an origin address, or gets the configured one after the
// user was told why and given the Configuration dialog. False when there is
// still none: nothing is written.
bool EnsureOriginAddress(TMsgHeaderData& header, Settings& settings) {
  if (HasOriginAddress(header)) return true;
  kit::MessageBox(kNoAddressText, kit::mfError | kit::mfOKButton);
  ConfigurationDialog(settings);
  header.origAddr = OwnMessageDraft(settings).header.origAddr;
  return HasOriginAddress(header);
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
  const bool ok = ExecDialog(std::move(dialog), record) == kit::cmOK;
  draft.header = FromRecord(record);
  if (!ok || !EnsureOriginAddress(draft.header, settings)) {
    CloseDesktopWindows(scene);
    scene.closeCascade = true;
    OpenPacketWindow(session, settings);
    return;
  }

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
  WriteMessage(session, settings, scene, OwnMessageDraft(settings), std::nullopt);
}

void ReplyMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  if (!kit::deskTop || !session.hasPacket()) return;
  std::optional<ReplyDraft> draft = MakeReplyDraft(session, settings, kQuoteWidth);
  if (!draft) return;
  WriteMessage(session, settings, scene, std::move(draft->edit), draft->quote);
}

}  // namespace editor
