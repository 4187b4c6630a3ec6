// Stored-message (*.MSG) files: the viewer's message written to a file of
// its own ("~F~ido MSG file" in the write-target dialog), and such a file
// read into the open packet as a new message (Alt+Ins in the message list).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "packet/pkt_msg.h"

namespace editor {

inline constexpr const char* kExportErrorText = "Error! can't open/read/write message";
inline constexpr const char* kImportNoFileText = "Can't find file";
// A file whose text is longer than packet::kMaxStoredMsgText: refused at once.
inline constexpr const char* kImportTooLargeText =
    "The MSG file is too large: a message may hold at most 64 MB";

// "Error were ocurred while importing MSG file (#" + status + ")".
std::string ImportErrorText(int status);

// The name a message is exported under: ".msg" appended when the name has
// no "." anywhere (a dot in a directory name counts too).
std::string MsgFileName(std::string name);

// Writes `msg` as a stored message to `path`, dated `packedStamp`
// (PackedNow's form), through a file beside it that takes the name only
// when complete: a failed export leaves no file, or the old one whole. A
// name held by something other than a regular file (a directory, a FIFO,
// a device) is refused and left alone. *why names the failing step.
bool ExportMsgFile(const packet::TPktMsg& msg, const std::string& path, std::uint32_t packedStamp,
                   std::string* why = nullptr);

// Reads the stored message at `path` into a new packet message, built as
// an edited message is built (area name, head, body, tail; zones and points
// from the head's control lines). Answers the stream status: 0 with `out`
// set, else the failing status (-2 cannot open, also for anything but a
// regular file; -3 shorter than the 190-byte header; -9 larger than any
// message may be, packet::kStoredMsgTooLarge) and `out` untouched.
int ImportMsgFile(const std::string& path, std::unique_ptr<packet::TPktMsg>& out);

// cmExportMsg: "FileName to save", the "MSG file already exists" warning,
// then the export of message CurrentMsg.
void ExportMsgCommand();

// cmImportMsg: the "Import MSG file" dialog, then the chosen file appended
// to the packet as its last message, which the rebuilt list shows focused.
void ImportMsgCommand();

}  // namespace editor
