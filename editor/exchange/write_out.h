// Writing the message on screen out: to a text file (cmWriteText), the
// printer (cmPrintMsg) or the system clipboard (cmCopyClipboard). Each
// writes the session's current message with its header record as the
// viewer shows it; without a message they do nothing.
#pragma once

#include <string>
#include <string_view>

namespace editor {

class PacketSession;
struct Settings;
struct TSaveNameRecord;

// "FileName to save" (with the "With header" box), the "File already exists"
// question for a file that is there, then the file written. A new file and
// an overwritten one are written beside their name and put in place only
// when complete, so a failed write leaves no file, or the old one whole; an
// append adds at the end of what is there.
void WriteTextCommand(const PacketSession& session, const Settings& settings,
                      TSaveNameRecord& saveName);
// The header and the text with CR LF line ends, as one printout.
void PrintMsgCommand(const PacketSession& session, Settings& settings);
// The whole output framed by "===Clip begin===" and "===Clip end===".
void CopyClipboardCommand(const PacketSession& session, const Settings& settings);

// Error texts (shown centred).
inline constexpr std::string_view kWriteFileErrorText = "Error! can't open/read/write/etc...";
inline constexpr std::string_view kPrintErrorText = "Error! can not print.";

enum class TextFileMode {
  Create,     // a new file
  Overwrite,  // replaces the file there
  Append,     // adds at its end
};
// The second line of the error box when a failed append could not even be
// taken back.
inline constexpr std::string_view kAppendNotCutText = "The file could not be cut back";

// Writes `bytes` into the file at path. False (with *why) on failure; the
// file then holds what it held before: a failed append is cut back to the
// file's old length. Should even that fail, *tornLeft is set (and *why says
// so): the file ends in part of the new text. Only regular files are
// written: a directory, a FIFO or a device named as the file is refused.
bool WriteOutToFile(const std::string& path, std::string_view bytes, TextFileMode mode,
                    std::string* why = nullptr, bool* tornLeft = nullptr);

}  // namespace editor
