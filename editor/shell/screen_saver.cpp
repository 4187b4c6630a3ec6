#include "shell/screen_saver.h"

#include <cstdlib>

#include "kit/direct_console.h"
#include "kit/event.h"
#include "kit/palette.h"
#include "kit/program.h"
#include "session/app_state.h"
#include "settings/config.h"
#include "shell/smiles.h"

namespace editor {

namespace {

kit::DirectConsole* gConsole = nullptr;

double UniformRandom() {
  return std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
}

// The mouse that started the saver (and any still on its way) must not end it.
void DropPendingMouse(kit::TProgram& program) {
  kit::TEvent e;
  while (program.backend().getEvent(e, 0)) {
    if (!(e.what & kit::evMouse)) {
      program.PutEvent(e);
      break;
    }
  }
}

}  // namespace

void SetSaverConsole(kit::DirectConsole* console) {
  gConsole = console;
}

void ScreenSaver() {
  kit::TProgram* program = kit::application;
  if (!gConsole || !program) return;
  DropPendingMouse(*program);
  program->Suspend();
  if (gConsole->Open()) {
    const bool wantColors = (app.Config.options & cfColoredSmiles) != 0;
    const bool colored = wantColors && kit::TProgram::appPalette == kit::apColor;
    SmileField field(wantColors, UniformRandom);
    for (;;) {
      field.Step();
      gConsole->ShowFrame(SmilesFrame(field.figures(), gConsole->Size(), colored), kSmileWhite);
      if (gConsole->WaitInput(31)) break;
    }
    gConsole->DrainInput();
    gConsole->Close();
  }
  program->Resume();
}

}  // namespace editor
