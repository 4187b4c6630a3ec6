// QUAVERN: a full-screen editor of one FTN mail packet at a time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "kit/direct_console.h"
#include "kit/ncurses_backend.h"
#include "shell/app_state.h"
#include "shell/crash_handler.h"
#include "shell/editor_app.h"
#include "shell/program_dir.h"
#include "shell/screen_saver.h"

int main(int argc, char** argv) {
  editor::app.ProgramDir = editor::FindProgramDir();
  editor::InstallCrashHandler(argv[0], editor::app.ProgramDir, __DATE__, __TIME__);
  std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));

  const char* codePage = std::getenv("QUAVERN_CODEPAGE");
  kit::NcursesBackend backend(codePage && *codePage ? codePage : "CP437");
  if (!backend.start()) {
    std::fputs("QUAVERN needs a terminal.\n", stderr);
    return 1;
  }
  kit::TerminalConsole plainConsole;
  editor::SetSaverConsole(&plainConsole);

  editor::TEditorApp quavern(backend, std::vector<std::string>(argv + 1, argv + argc));
  quavern.buildStamp = __DATE__ " " __TIME__;
  if (quavern.Init()) {
    quavern.Run();
    quavern.Done();
  }
  return 0;
}
