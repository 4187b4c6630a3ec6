// The write-target dialog of the viewer (Alt+W, F7): where the message on
// screen goes: a text file, the printer, the system clipboard or a
// stored-message file. The Printer button is grey while no printer is open.
// Esc and the close box choose nothing.
#pragma once

#include <cstdint>

namespace editor {

enum class WriteTarget { None, TextFile, Printer, Clipboard, MsgFile };

// Runs the dialog modally on the desktop and answers the choice.
WriteTarget RunWriteTargetDialog(bool printerOpen);

// The command whose routine writes the message to `target`: cmWriteText,
// cmPrintMsg, cmCopyClipboard or cmExportMsg (0 for None).
std::uint16_t WriteOutCommand(WriteTarget target);

}  // namespace editor
