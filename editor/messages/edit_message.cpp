#include "messages/edit_message.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "messages/msg_edit_window.h"
#include "messages/msg_editor.h"
#include "messages/msg_header_box.h"
#include "messages/msg_header_dialog.h"
#include "packet/ftn.h"
#include "session/app_state.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"
#include "windows/desktop_windows.h"
#include "windows/dialog_data.h"
#include "windows/packet_window.h"
#include "windows/scene_layout.h"
#include "windows/text_window.h"

namespace editor {

namespace {

// The editor's buffer has this much room beyond the text it is given.
constexpr std::size_t kEditRoom = 20479;

}  // namespace

void EditMessage() {
  if (!kit::deskTop || !app.Packet || app.CurrentMsg < 0 ||
      static_cast<std::size_t>(app.CurrentMsg) >= app.Packet->Messages.size())
    return;
  const packet::TPktMsg& msg = *app.Packet->Messages[static_cast<std::size_t>(app.CurrentMsg)];
  app.EditAttr = msg.attribute();
  kit::DisableCommands({kit::cmNew, cmReloadPacket});
  const std::string n = std::to_string(app.CurrentMsg + 1);

  auto* dialog = new TMsgHeaderDialog("Message #" + n);
  app.MsgHeader = FillMsgHeaderData(msg);
  dialog->fromLine->Select();

  // The buffer holds the text shown (the body, and the head and tail when
  // kludges are shown) with room to spare, so no part of a long message is
  // ever refused and then lost by a save.
  const bool showKludges = app.Config.options & cfShowKludges;
  const std::string text = EditorTextOf(msg, showKludges, (app.Config.options & cfCrByWords) != 0);
  auto* window = new TMsgEditWindow(kit::TRect(-1, 6, 80, 24), "", 0,
                                    std::max(text.size(), msg.body().size()) + kEditRoom);
  window->flags = kit::wfClose;

  kit::TWindow* progress = MakeProgressWindow();
  kit::deskTop->Insert(progress);
  window->LoadText(text);

  CloseDesktopWindows();
  kit::deskTop->Insert(MakeAttributeListWindow());

  const std::uint16_t attrBefore = app.EditAttr;
  const TMsgHeaderData recordBefore = app.MsgHeader;
  MsgHeaderDataBytes bytes = ToBytes(app.MsgHeader);
  const std::uint16_t answer = ExecDialog(dialog, bytes);
  if (answer != kit::cmOK) {
    CloseDesktopWindows();
    kit::Destroy(window);
    app.CloseCascade = true;
    OpenPacketWindow();
    return;
  }
  app.MsgHeader = MsgHeaderDataFromBytes(bytes);
  // A changed header is a change worth saving even when the text is not.
  if (app.EditAttr != attrBefore || !(app.MsgHeader == recordBefore))
    window->editor->SetModified(true);

  kit::deskTop->Lock();
  MsgHeaderBoxValues box = HeaderBoxValuesOf(
      app.MsgHeader, "Message #" + n + "/" + std::to_string(app.Packet->Messages.size()));
  box.attrText = packet::AttrText(app.EditAttr);
  box.deleted = msg.deleted();
  ShowEditorScene(MakeMsgHeaderBox(box), window);
}

void ShowEditorScene(kit::TDialog* box, kit::TWindow* window) {
  CloseDesktopWindows();
  kit::DisableCommands({kit::cmNew, kit::cmOpen, kit::cmSave, kit::cmSaveAs, cmReloadPacket,
                        cmClosePacket, cmPacketInfo});
  PlaceInScene(*box, ScenePart::HeaderBox, kit::deskTop->size);
  PlaceInScene(*window, ScenePart::MessageText, kit::deskTop->size);
  kit::deskTop->Insert(box);
  kit::deskTop->Insert(window);
  kit::deskTop->Unlock();
  app.Stepping = false;
  app.ReopenPacketWindow = true;
}

void StoreMessageCommand() {
  const bool stored = StoreMessage();
  if (!stored) kit::MessageBox(kNotStoredText, kit::mfError | kit::mfOKButton);
  NoteMessageStored(stored);
}

}  // namespace editor
