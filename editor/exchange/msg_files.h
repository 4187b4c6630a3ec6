// Stored-message (*.MSG) files: the viewer's message written to a file of
// its own ("~F~ido MSG file" in the write-target dialog), and such a file
// read into the open packet as a new message (Alt+Ins in the message list).
#pragma once

#include <string>

#include "session/stored_msg_files.h"

namespace editor {

class PacketSession;
struct Settings;
struct TSaveNameRecord;

inline constexpr const char* kExportErrorText = "Error! can't open/read/write message";
inline constexpr const char* kImportNoFileText = "Can't find file";
// A file whose text is longer than packet::kMaxStoredMsgText: refused at once.
inline constexpr const char* kImportTooLargeText =
    "The MSG file is too large: a message may hold at most 64 MB";

// "Error were ocurred while importing MSG file (#" + status + ")".
std::string ImportErrorText(int status);

// cmExportMsg: "FileName to save", the "MSG file already exists" warning,
// then the export of the session's current message.
void ExportMsgCommand(const PacketSession& session, TSaveNameRecord& saveName);

// cmImportMsg: the "Import MSG file" dialog, then the chosen file appended
// to the packet as its last message, which the rebuilt list shows focused.
void ImportMsgCommand(PacketSession& session, Settings& settings);

}  // namespace editor
