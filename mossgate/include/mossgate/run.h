// MOSSGATE's program flow: arguments in, one packet on disk, console text and exit code out.
#pragma once

#include <string>
#include <vector>

#include "mossgate/builder.h"

namespace mossgate {

// Runs MOSSGATE with the arguments after the program name (relative names are taken from
// the current directory). The packet is written under a temporary name in its directory
// and renamed to its own name only when it is complete; on any failure nothing is left.
int run(const std::vector<std::string>& args, const Console& console);

}  // namespace mossgate
