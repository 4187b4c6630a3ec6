// MOSSGATE: turns the text files matching a mask into the messages of one new packet.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "mossgate/run.h"
#include "packet/ftn.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // What a Linux user asks of any program, in the place of the file mask (which
  // cannot begin with "-"); MOSSGATE's own switches stay as they are.
  if (!args.empty() && args[0] == "--version") {
    std::printf("mossgate %s\n", FTN_VERSION);
    return 0;
  }
  if (!args.empty() && args[0] == "--help") args = {"-?"};
  // A console that goes away (mossgate ... | head) must not cut the packet short.
  std::signal(SIGPIPE, SIG_IGN);
  // Packet names and MSGID serials come from a generator seeded by the system's entropy,
  // so two runs in the same second never draw the same packet name.
  std::mt19937 engine{std::random_device{}()};
  packet::SetRandomSource([&engine] { return static_cast<unsigned>(engine() & 0xF); });

  mossgate::Console console;
  console.terminal = ::isatty(STDOUT_FILENO) == 1;
  console.write = [&console](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (console.terminal) std::fflush(stdout);
  };
  const int code = mossgate::run(args, console);
  std::fflush(stdout);  // the console only reports; the exit code says how the packet went
  return code;
}
