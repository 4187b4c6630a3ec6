// Writes one packet: the header, one message per input file, the terminator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mossgate/command_line.h"
#include "mossgate/file_mask.h"
#include "packet/stream.h"

namespace mossgate {

inline constexpr std::size_t kCopyChunk = 10240;

struct Console {
  std::function<void(std::string_view)> write;
  // On a terminal the progress figure is rewritten in place after each chunk; elsewhere
  // only the final figure of each file is written, without any cursor movement.
  bool terminal = false;
};

struct BuildResult {
  bool ok = false;
  std::string failure;  // what went wrong, for the line after " Error! Something went wrong."
  std::size_t messages = 0;
};

// Writes the packet to out, starting at its current position. Dates come from the packet
// library's clock (packet::Now) and MSGID serials from its random source, so tests can
// make both fixed. Files are streamed in chunks; NUL bytes are dropped from the copy (a NUL
// would end the message text early) and the console says how many for that file.
BuildResult buildPacket(const Settings& settings, const std::vector<InputFile>& files,
                        packet::Stream& out, const Console& console);

// "%" and the share of pos in size, halves rounded up.
std::string progressFigure(std::uint64_t pos, std::uint64_t size);

}  // namespace mossgate
