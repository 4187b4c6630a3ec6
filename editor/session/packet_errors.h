// What the user is told when a packet cannot be read or written: the texts for the packet
// library's header and message error codes and for the stream status of a file that
// could not be opened, and the error box text they make with the file's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The lines for a header error code or a stream status (two lines for hdrTooShort);
// "Unknown error ocurred!" only for a code that names nothing.
std::vector<std::string> PacketErrorLines(int code);
// The lines for a message error code.
std::vector<std::string> MessageErrorLines(int code);

// The whole text of the error box: each line begins with the centring mark (byte 3) and
// lines are separated by CR; the last line is the file name without its directory.
std::string PacketErrorText(int code, std::string_view fileName);
std::string MessageErrorText(int code, std::string_view fileName);

}  // namespace editor
