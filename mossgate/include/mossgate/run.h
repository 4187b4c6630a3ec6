// MOSSGATE's program flow: arguments in, one packet on disk, console text and exit code out.
#pragma once

#include <string>
#include <vector>

#include "mossgate/builder.h"

namespace mossgate {

// Runs MOSSGATE with the arguments after the program name (relative names are taken from
// the current directory). The packet is written under a temporary name in its directory
// and renamed to its own name only when it is complete (packet::ReplaceFile); on any
// failure, and on SIGINT, SIGTERM, SIGHUP or SIGQUIT, nothing is left. A packet name that
// is one of the input files is refused, and so is a write-protected packet.
int run(const std::vector<std::string>& args, const Console& console);

}  // namespace mossgate
