// The "Flying Smiles" screen saver (F8, Views > Screen saver, and the mouse
// in the top right corner): the kit's screen is suspended, the faces fly on
// the plain terminal at 31 ms a frame until a key or mouse action, and the
// whole screen comes back.
#pragma once

namespace kit {
class DirectConsole;
}

namespace editor {

// Runs the screen saver on `console` until a key or mouse action; the faces
// are coloured with `colored` in colour mode. Without a console (tests, no
// terminal) the saver does nothing.
void ScreenSaver(kit::DirectConsole* console, bool colored);

}  // namespace editor
