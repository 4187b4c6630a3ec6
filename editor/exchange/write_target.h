// The write-target dialog of the viewer (Alt+W, F7): where the message on
// screen goes. Each choice posts the command whose routine writes it out:
// text file (cmWriteText), printer (cmPrintMsg), the system clipboard
// (cmCopyClipboard), a stored-message file (cmExportMsg). The Printer
// button is grey while no printer is open. Esc and the close box choose
// nothing.
#pragma once

#include <cstdint>

namespace editor {

// Runs the dialog modally on the desktop and posts the chosen command.
void RunWriteTargetDialog();

// The dialog's result for Esc and the close box: none of the four choices.
inline constexpr std::uint16_t kNoTarget = 4;  // the kit's cmClose

}  // namespace editor
