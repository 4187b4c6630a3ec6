// QUAVERN: a full-screen editor of one FTN mail packet at a time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "kit/ncurses_backend.h"
#include "session/app_state.h"
#include "shell/editor_app.h"
#include "session/program_dir.h"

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
  if (quavern.Init()) {
    quavern.Run();
    quavern.Done();
  }
  return 0;
}
