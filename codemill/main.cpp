// codemill: compiles a product-code source into PRODCODE.DAT in the current directory.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codemill/run.h"

int main(int argc, char** argv) {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first argument counts, as for a source file.
  if (!args.empty() && args[0] == "--version") {
    std::printf("codemill %s\n", FTN_VERSION);
    return 0;
  }
  if (!args.empty() && args[0] == "--help") args.clear();  // the syntax lines
  const auto console = [terminal](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (terminal) std::fflush(stdout);  // let the spinner turn
  };
  const int code = codemill::run(args, ".", console, terminal);
  if (std::fflush(stdout) != 0) return codemill::kExitFileError;
  return code;
}
