// The "Flying Smiles" screen saver (F8, Views > Screen saver, and the mouse
// in the top right corner): the kit's screen is suspended, the faces fly on
// the plain terminal at 31 ms a frame until a key or mouse action, and the
// whole screen comes back.
#pragma once

namespace kit {
class DirectConsole;
}

namespace editor {

// The console the saver draws on; without one (tests, no terminal) the
// saver does nothing. The program sets its terminal's.
void SetSaverConsole(kit::DirectConsole* console);

// Runs the screen saver until a key or mouse action.
void ScreenSaver();

}  // namespace editor
