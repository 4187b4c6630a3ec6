#include "messages/view_message.h"

#include <string>
#include <vector>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/program.h"
#include "messages/msg_view_window.h"
#include "session/app_state.h"
#include "session/msg_list_model.h"
#include "session/viewer_text.h"
#include "windows/desktop_windows.h"
#include "windows/scene_layout.h"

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

void ViewMessage() {
  kit::TDeskTop* desk = kit::deskTop;
  const int index = app.CurrentMsg;
  if (!desk || !kit::application || !app.Packet || index < 0 ||
      static_cast<std::size_t>(index) >= app.Packet->Messages.size()) {
    app.Stepping = false;
    return;
  }
  const packet::TPktMsg& msg = *app.Packet->Messages[static_cast<std::size_t>(index)];
  const std::size_t count = app.Packet->Messages.size();
  app.LastMsgIndex = LastMsgIndexFor(count);
  app.MsgHeader = TMsgHeaderData{};

  kit::TWindow* progress = MakeProgressWindow();
  desk->Insert(progress);
  kit::application->FlushScreen();

  const bool kludges = (app.Config.options & cfShowKludges) != 0;
  const bool byWords = (app.Config.options & cfCrByWords) != 0;
  auto* viewer = new TMsgViewWindow(JoinViewerLines(ViewerLines(msg, kludges, byWords)));

  app.MsgHeader = FillMsgHeaderData(msg, kMsgSubjectMax);
  kit::TDialog* box = MakeMsgHeaderBox(ViewerHeaderBoxValues(msg, index, count, app.MsgHeader));

  desk->Lock();
  kit::DisableCommand(cmPacketInfo);
  CloseDesktopWindows();
  PlaceInScene(*box, ScenePart::HeaderBox, desk->size);
  PlaceInScene(*viewer, ScenePart::MessageText, desk->size);
  desk->Insert(box);
  desk->Insert(viewer);
  desk->Unlock();

  app.Stepping = false;
  app.ReopenPacketWindow = true;
}

}  // namespace editor
