/*
 * Replaces every window on the desktop with the current message's header box and viewer. A
 * progress window is inserted and flushed to the screen first, both views are built, then old
 * windows close and the new ones are placed and inserted, with the desktop locked. Last, the scene
 * is flagged so the packet window comes back later.
 */
#include "messages/view_message.h"

#include "commands.h"
#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/program.h"
#include "messages/msg_header_box.h"
#include "messages/msg_view_window.h"
#include "session/packet_session.h"
#include "windows/desktop_windows.h"
#include "windows/scene_layout.h"

namespace editor {

void ViewMessage(PacketSession& session, Settings& settings, SceneFlags& scene) {
  kit::TDeskTop* desk = kit::deskTop;
  const packet::TPktMsg* msg = session.current();
  // Without a desktop, an application or a current message it returns before anything changes, so
  // the scene flag stays as it was.
  if (!desk || !kit::application || !msg) return;

  desk->Insert(MakeProgressWindow());
  kit::application->FlushScreen();

  auto viewer = std::make_unique<TMsgViewWindow>(session, settings);
  auto box = std::make_unique<TMsgHeaderBox>(
      ViewerHeaderBoxValues(*msg, session.currentMsg, session.messageCount(),
                            &packet::CharsetOf(*msg, settings.charsets)));

  desk->Lock();
  kit::DisableCommand(cmPacketInfo);
  CloseDesktopWindows(scene);
  PlaceInScene(*box, ScenePart::HeaderBox, desk->size);
  PlaceInScene(*viewer, ScenePart::MessageText, desk->size);
  desk->Insert(std::move(box));
  desk->Insert(std::move(viewer));
  desk->Unlock();

  scene.reopenPacketWindow = true;
}

}  // namespace editor
