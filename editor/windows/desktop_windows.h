// Closing every window on the desktop at once, as the message windows and
// the application do when one scene replaces another.
#pragma once

#include "windows/scene.h"

namespace editor {

// Sends the close command to every view on the desktop (the banner ignores
// it) under one lock. The close-cascade flag is armed again afterwards: a
// text window clears it when it opens or closes, so that closing it leaves
// the other windows alone; once every window is gone that no longer holds,
// and the next scene's close must bring the packet window back.
void CloseDesktopWindows(SceneFlags& scene);

}  // namespace editor
