// Edit message (cmEditMsg) as the application carries it out: the header
// dialog, then the header box and the editor window over the session's
// current message; and the scene the editor windows share.
#pragma once

#include <memory>

#include "kit/dialog.h"
#include "kit/window.h"
#include "windows/scene.h"

namespace editor {

class PacketSession;
struct Settings;

// Opens the header dialog for the session's current message; on OK shows
// the header box and the editor window in place of the packet window, on
// Cancel goes back to the packet window. Does nothing without such a
// message.
void EditMessage(PacketSession& session, Settings& settings, SceneFlags& scene);

// Puts the header box `box` and the editor window `window` in place of
// whatever the desktop shows, with the packet and file commands disabled
// while they are open, and unlocks the desktop (locked by the caller while
// it built them). Closing the window later reopens the packet window.
void ShowEditorScene(std::unique_ptr<kit::TDialog> box, std::unique_ptr<kit::TWindow> window,
                     SceneFlags& scene);

}  // namespace editor
