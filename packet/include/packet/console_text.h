// Text from outside (file names, lines of a source file, a user's arguments) made safe to
// print on a terminal: a control byte in it would otherwise reach the terminal as a
// command (ESC starts an escape sequence that can retitle the window, move the cursor,
// answer with typed input or write the clipboard; BEL rings; CR and BS rewrite the line).
#pragma once

#include <string>
#include <string_view>

namespace packet {

// `text` with every control byte written out: ESC as "\e", the other C0 bytes and DEL as
// "\x" and two hex digits, and the C1 controls likewise, byte by byte, both as single
// bytes (0x80-0x9F outside a UTF-8 sequence) and in their UTF-8 form (C2 80 to C2 9F).
// Everything else, UTF-8 letters and other 8-bit bytes included, is kept as it is.
std::string ConsoleText(std::string_view text);

}  // namespace packet
