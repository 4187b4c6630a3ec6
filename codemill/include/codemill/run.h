// codemill's program flow: arguments in, PRODCODE.DAT on disk, console text and exit code out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "codemill/compiler.h"

namespace codemill {

inline constexpr const char* kOutputName = "PRODCODE.DAT";

enum ExitCode : int {
  kExitOk = 0,            // database written, or the syntax lines shown
  kExitSourceErrors = 1,  // the source had errors or no item; the old database is kept
  kExitBadArgument = 2,   // the source is the database itself
  kExitFileError = 3,     // the source could not be read or the database not written
};

// Runs one compilation. args are the command-line arguments after the program name; the
// first one names the source (relative names are taken from the current directory). The
// database is written as outDir / PRODCODE.DAT: built under a temporary name beside it and
// renamed over the old one only when the source compiled cleanly. A write-protected
// database is refused (kExitFileError); a database that is replaced keeps its mode.
int run(const std::vector<std::string>& args, const std::filesystem::path& outDir,
        const Compiler::Sink& console, bool terminal);

}  // namespace codemill
