// Stored-message (*.MSG) files as the session reads and writes them: a
// packet message written to a file of its own, and such a file read into a
// new packet message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "packet/pkt_msg.h"

namespace editor {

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
// message may be, packet::kStoredMsgTooLarge; kStoredMsgNoMemory when it
// does not fit in memory) and `out` untouched.
int ImportMsgFile(const std::string& path, std::unique_ptr<packet::TPktMsg>& out);

}  // namespace editor
