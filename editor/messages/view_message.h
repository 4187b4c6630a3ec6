// View message (cmViewMsg): the current message in the header box and the
// "Viewing text" window, in place of every window on the desktop.
#pragma once

#include "windows/scene.h"

namespace editor {

class PacketSession;
struct Settings;

// Closes every window and shows the header box and the viewer of the
// session's current message, and asks for the packet window when the
// viewer closes. Without such a message nothing changes.
void ViewMessage(PacketSession& session, Settings& settings, SceneFlags& scene);

}  // namespace editor
