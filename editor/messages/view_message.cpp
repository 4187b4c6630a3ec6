#include "messages/view_message.h"

#include <string>
#include <vector>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/program.h"
#include "messages/msg_view_window.h"
#include "session/msg_list_model.h"
#include "session/packet_session.h"
#include "session/viewer_text.h"
#include "windows/desktop_windows.h"

namespace editor {

MsgHeaderBoxValues ViewerHeaderBoxValues(const packet::TPktMsg& msg, int index, std::size_t count,
                                         const TMsgHeaderData& h) {
  MsgHeaderBoxValues v =
      HeaderBoxValuesOf(h, "Message #" + std::to_string(index + 1) + "/" + std::to_string(count));
  v.attrText = packet::MsgAttrText(msg);
  v.date = msg.dateText().substr(0, packet::kDateField);
  v.deleted = msg.deleted();
  return v;
}

void ViewMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  kit::TDeskTop* desk = kit::deskTop;
  const int index = session.currentMsg;
  const packet::TPktMsg* found = session.message(index);
  if (!desk || !kit::application || !found) {
    scene.stepping = false;
    return;
  }
  const packet::TPktMsg& msg = *found;
  const std::size_t count = session.messageCount();

  kit::TWindow* progress = MakeProgressWindow();
  desk->Insert(progress);
  kit::application->FlushScreen();

  const bool kludges = settings.option(cfShowKludges);
  const bool byWords = settings.option(cfCrByWords);
  auto* viewer = new TMsgViewWindow(JoinViewerLines(ViewerLines(msg, kludges, byWords)), session,
                                    settings, scene);

  const TMsgHeaderData header = FillMsgHeaderData(msg, kMsgSubjectMax);
  kit::TDialog* box = MakeMsgHeaderBox(ViewerHeaderBoxValues(msg, index, count, header));

  desk->Lock();
  kit::DisableCommand(cmPacketInfo);
  CloseDesktopWindows(scene);
  desk->Insert(box);
  desk->Insert(viewer);
  desk->Unlock();

  scene.stepping = false;
  scene.reopenPacketWindow = true;
}

}  // namespace editor
