// Every global QUAVERN keeps, in one place: the application state, the
// palettes in use, the kit's command set, palette mode and history lists,
// the packet library's error codes, the shared file name, the open and save
// hooks of the packet file and the printer device.
#pragma once

namespace editor {

// Puts all of them back as a fresh start finds them. Tests call it before
// and after each case, so no case sees what another left behind.
void ResetProgramState();

}  // namespace editor
