#include "messages/new_message.h"

#include <string>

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

// The text of the new message: the template's lines and the signature
// block, with where the cursor goes.
NewMessageTemplate NewText(const PacketSession& session, const Settings& settings,
                           const TMsgHeaderData& header) {
  const TemplateValues values = TemplateValuesOf(header, settings.config, session.current());
  return NewMessageText(ReadTemplateFile(TemplatePath(settings.programDir)), values,
                        settings.config, header.origAddr);
}

}  // namespace

void NewMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  if (!kit::deskTop || !session.hasPacket()) return;
  const std::string n = std::to_string(session.messageCount() + 1);

  MessageEdit draft;
  draft.kludgesShown = settings.option(cfShowKludges);
  auto dialog = std::make_unique<TMsgHeaderDialog>("Message #" + n, draft.attribute);
  draft.header.from = settings.config.name.str();
  if (settings.config.address.Zone != 0) {
    packet::TFtnAddr a = settings.config.address;
    a.Domain.clear();
    draft.header.origAddr = packet::FormatFtnAddr(a, kMsgAddrMax);
  }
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
  const NewMessageTemplate text = NewText(session, settings, draft.header);
  auto window = std::make_unique<TNewMsgWindow>(kit::TRect(-1, 6, 80, 24), "", 0, kNewMsgBufSize,
                                                session, scene, draft);
  window->flags = kit::wfClose;
  window->LoadText(text.text, text.cursor.value_or(0));

  MsgHeaderBoxValues box = HeaderBoxValuesOf(draft.header, "New Message");
  box.area.clear();  // the new message's box names no area
  box.attrText = packet::AttrText(draft.attribute);
  ShowEditorScene(std::make_unique<TMsgHeaderBox>(box), std::move(window), scene);
}

}  // namespace editor
