// QUAVERN: a full-screen editor of one FTN mail packet at a time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "kit/ncurses_backend.h"
#include "shell/app_state.h"
#include "shell/editor_app.h"
#include "shell/program_dir.h"

int main(int argc, char** argv) {
  editor::app.ProgramDir = editor::FindProgramDir();
  std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));

  const char* codePage = std::getenv("QUAVERN_CODEPAGE");
  kit::NcursesBackend backend(codePage && *codePage ? codePage : "CP437");
  if (!backend.start()) {
    std::fputs("QUAVERN needs a terminal.\n", stderr);
    return 1;
  }

  editor::TEditorApp quavern(backend, std::vector<std::string>(argv + 1, argv + argc));
  quavern.buildStamp = __DATE__ " " __TIME__;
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
