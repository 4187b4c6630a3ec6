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
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("mossgate %s\n", FTN_VERSION);
    return 0;
  }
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
  const int code = mossgate::run(std::vector<std::string>(argv + 1, argv + argc), console);
  std::fflush(stdout);  // the console only reports; the exit code says how the packet went
  return code;
}
