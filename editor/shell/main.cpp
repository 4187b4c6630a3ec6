// QUAVERN: a full-screen editor of one FTN mail packet at a time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "kit/direct_console.h"
#include "kit/ncurses_backend.h"
#include "session/program_dir.h"
#include "shell/crash_handler.h"
#include "shell/editor_app.h"
#include "shell/screen_saver.h"

namespace {

constexpr char kUsage[] =
    "Usage: quavern [PACKET] [/M] [/? | /H]\n"
    "A full-screen editor of one FTN mail packet.\n"
    "  PACKET     the packet file to open\n"
    "  /M         monochrome display\n"
    "  /? or /H   the program's help screen, then exit\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "Switches also begin with \"-\". See quavern(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // What a Linux user asks of any program, answered without a terminal.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--version") {
      std::printf("quavern %s\n%s\n", FTN_VERSION, std::string(editor::kBanner).c_str());
      return 0;
    }
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  const std::string programDir = editor::FindProgramDir();
  const std::string logDir = editor::FindCrashLogDir();
  editor::InstallCrashHandler(argv[0], logDir, logDir != programDir);
  std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));

  const char* codePage = std::getenv("QUAVERN_CODEPAGE");
  kit::NcursesBackend backend(codePage && *codePage ? codePage : "CP437");
  if (!backend.start()) {
    std::fputs("QUAVERN needs a terminal.\n", stderr);
    return 1;
  }
  kit::TerminalConsole plainConsole;

  editor::TEditorApp quavern(backend, std::vector<std::string>(argv + 1, argv + argc), programDir);
  quavern.saverConsole = &plainConsole;
  // The event loop reports what escapes an event and goes on; these guards
  // do the same for the start and the end, so no exception ends the program
  // with the terminal left in raw mode.
  bool goOn = true;
  try {
    goOn = quavern.Init();
  } catch (...) {
    quavern.ExceptionCaught(std::current_exception());
  }
  if (goOn) {
    quavern.Run();
    try {
      quavern.Done();
    } catch (...) {
      backend.stop();
      std::fputs("QUAVERN: the shutdown failed; the configuration may not be saved.\n", stderr);
      return 1;
    }
  }
  return 0;
}
