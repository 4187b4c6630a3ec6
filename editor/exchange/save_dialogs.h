// The dialogs that ask where a message is written: "FileName to save"
// (text file and *.MSG file) and the two "Warning" boxes for a file that
// already exists. The file name is shared by both targets and kept for the
// whole run (the application owns the record), so the last name entered
// comes back in either dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

struct TSaveNameRecord {
  std::string name;        // up to 255 characters, empty at start
  bool withHeader = true;  // the text-file dialog's "With header" box
};

// Runs "FileName to save" modally on `rec`; the text-file variant
// (`withHeaderBox`) has the "~W~ith header" box, checked each time it
// opens. Answers the command that ended it (kit::cmOK for OK).
std::uint16_t RunSaveNameDialog(TSaveNameRecord& rec, bool withHeaderBox);

// A name that can be written: not empty and without "*" or "?".
bool UsableSaveName(std::string_view name);

// "File already exists / Append/Overwrite/Cancel": kit::cmOK to append,
// kit::cmNo to overwrite, kit::cmCancel (also Esc and the close box).
std::uint16_t AskTextFileExists();
// "MSG file already exists / Overwrite/Cancel": kit::cmNo to overwrite,
// kit::cmCancel.
std::uint16_t AskMsgFileExists();

}  // namespace editor
