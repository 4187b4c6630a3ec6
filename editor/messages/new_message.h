// New message (cmNewMsg) as the application carries it out: the header
// dialog filled from the configuration, then the header box and the
// new-message window with the template's text. The window appends the
// message through the session at its first save.
#pragma once

#include "windows/scene.h"

namespace editor {

class PacketSession;
struct Settings;

// Opens the header dialog for a new message; on OK shows the header box
// and the new-message window in place of the packet window, on Cancel goes
// back to the packet window. Needs an open packet.
void NewMessage(PacketSession& session, Settings& settings, SceneFlags& scene);

}  // namespace editor
