// The "Keys Help" window (F1): a modeless text window with the program's keys.
#pragma once

#include <string>

#include "windows/scene.h"

namespace editor {

// The text written into the window's terminal.
std::string KeysHelpText();

// Opens the window, unless one is open already (it answers cmKeysHelpOpen).
void KeysHelp(SceneFlags& scene);

}  // namespace editor
