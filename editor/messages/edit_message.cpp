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
#include "session/msg_header_data.h"
#include "session/msg_store.h"
#include "session/packet_session.h"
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

void EditMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  const int index = session.currentMsg;
  const packet::TPktMsg* found = session.message(index);
  if (!kit::deskTop || !found) return;
  const packet::TPktMsg& msg = *found;
  kit::DisableCommands({kit::cmNew, cmReloadPacket});
  const std::string n = std::to_string(index + 1);

  MessageEdit draft;
  draft.header = FillMsgHeaderData(msg);
  draft.attribute = msg.attribute();
  draft.kludgesShown = settings.option(cfShowKludges);
  draft.charset = &packet::CharsetOf(msg, settings.charsets);
  // The word wrap lays lines out by bytes; a UTF-8 message keeps its lines as they are, so
  // that no line is cut inside a character.
  draft.crByWords = settings.option(cfCrByWords) && !draft.charset->isUtf8();
  auto dialog = std::make_unique<TMsgHeaderDialog>("Message #" + n, draft.attribute, draft.charset);
  dialog->fromLine->Select();

  // The buffer holds the text shown (the body, and the head and tail when
  // kludges are shown) with room to spare, so no part of a long message is
  // ever refused and then lost by a save.
  const LargeText text = LargeEditorTextOf(msg, draft.kludgesShown, draft.crByWords);
  auto window = std::make_unique<TMsgEditWindow>(
      kit::TRect(-1, 6, 80, 24), "", 0, std::max(text.size(), msg.body().size()) + kEditRoom,
      session, scene, draft, index);
  window->flags = kit::wfClose;

  kit::deskTop->Insert(MakeProgressWindow());
  window->LoadText(text);

  CloseDesktopWindows(scene);
  kit::deskTop->Insert(MakeAttributeListWindow(scene));

  const std::uint16_t attrBefore = draft.attribute;
  const TMsgHeaderData recordBefore = draft.header;
  MsgHeaderRecord record = ToRecord(draft.header);
  const std::uint16_t answer = ExecDialog(std::move(dialog), record);
  if (answer != kit::cmOK) {
    CloseDesktopWindows(scene);
    kit::Destroy(window.release());
    scene.closeCascade = true;
    OpenPacketWindow(session, settings);
    return;
  }
  draft.header = FromRecord(record);
  window->setHeader(draft.header, draft.attribute);
  // A changed header is a change worth saving even when the text is not.
  if (draft.attribute != attrBefore || !(draft.header == recordBefore))
    window->editor->SetModified(true);

  kit::deskTop->Lock();
  MsgHeaderBoxValues box = HeaderBoxValuesOf(
      draft.header, "Message #" + n + "/" + std::to_string(session.messageCount()));
  box.attrText = packet::AttrText(draft.attribute);
  box.deleted = msg.deleted();
  box.set = draft.charset;
  ShowEditorScene(std::make_unique<TMsgHeaderBox>(box), std::move(window), scene);
}

void ShowEditorScene(std::unique_ptr<kit::TDialog> box, std::unique_ptr<kit::TWindow> window,
                     SceneFlags& scene) {
  CloseDesktopWindows(scene);
  kit::DisableCommands({kit::cmNew, kit::cmOpen, kit::cmSave, kit::cmSaveAs, cmReloadPacket,
                        cmClosePacket, cmPacketInfo});
  PlaceInScene(*box, ScenePart::HeaderBox, kit::deskTop->size);
  PlaceInScene(*window, ScenePart::MessageText, kit::deskTop->size);
  kit::deskTop->Insert(std::move(box));
  kit::deskTop->Insert(std::move(window));
  kit::deskTop->Unlock();
  scene.reopenPacketWindow = true;
}

}  // namespace editor
