// The system clipboard QUAVERN reads and writes: one for the whole run, so
// that text copied in the program can be inserted again even where only the
// copy kept inside the process holds it (no desktop clipboard program, a
// terminal that can be written but not read).
#pragma once

namespace kit {
class SystemClipboard;
}

namespace editor {

// The clipboard in use. Made at the first call from the screen's code page
// (QUAVERN_CODEPAGE, CP437 when unset) and the application's terminal.
kit::SystemClipboard& ProgramClipboard();

// Puts another clipboard in use (tests); nullptr goes back to the program's.
// The clipboard given must outlive its use.
void SetProgramClipboard(kit::SystemClipboard* clipboard);

}  // namespace editor
