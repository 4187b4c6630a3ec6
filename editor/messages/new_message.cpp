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
#include "session/app_state.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"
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
NewMessageTemplate NewText() {
  const packet::TPktMsg* current = nullptr;
  if (app.Packet && app.CurrentMsg >= 0 &&
      static_cast<std::size_t>(app.CurrentMsg) < app.Packet->Messages.size())
    current = app.Packet->Messages[static_cast<std::size_t>(app.CurrentMsg)].get();
  const TemplateValues values = TemplateValuesOf(app.MsgHeader, app.Config, current);
  return NewMessageText(ReadTemplateFile(app.templatePath()), values, app.Config,
                        app.MsgHeader.origAddr);
}

}  // namespace

void NewMessage() {
  if (!kit::deskTop || !app.Packet) return;
  app.Appended = false;
  app.EditAttr = 0;
  const std::string n = std::to_string(app.Packet->Messages.size() + 1);

  auto* dialog = new TMsgHeaderDialog("Message #" + n);
  app.MsgHeader = TMsgHeaderData{};
  app.MsgHeader.from = app.Config.name.str();
  if (app.Config.address.Zone != 0) {
    packet::TFtnAddr a = app.Config.address;
    a.Domain.clear();
    app.MsgHeader.origAddr = packet::FormatFtnAddr(a, kMsgAddrMax);
  }
  dialog->toLine->Select();
  CloseDesktopWindows();
  kit::deskTop->Insert(MakeAttributeListWindow());

  MsgHeaderDataBytes bytes = ToBytes(app.MsgHeader);
  if (ExecDialog(dialog, bytes) != kit::cmOK) {
    CloseDesktopWindows();
    app.CloseCascade = true;
    OpenPacketWindow();
    return;
  }
  app.MsgHeader = MsgHeaderDataFromBytes(bytes);

  kit::deskTop->Lock();
  auto* window = new TNewMsgWindow(kit::TRect(-1, 6, 80, 24), "", 0, kNewMsgBufSize);
  window->flags = kit::wfClose;
  const NewMessageTemplate text = NewText();
  window->LoadText(text.text, text.cursor.value_or(0));

  MsgHeaderBoxValues box = HeaderBoxValuesOf(app.MsgHeader, "New Message");
  box.area.clear();  // the new message's box names no area
  box.attrText = packet::AttrText(app.EditAttr);
  ShowEditorScene(MakeMsgHeaderBox(box), window);
}

void AppendMessageCommand() {
  const bool stored = AppendMessage();
  if (!stored) kit::MessageBox(kNotStoredText, kit::mfError | kit::mfOKButton);
  NoteMessageStored(stored);
}

}  // namespace editor
