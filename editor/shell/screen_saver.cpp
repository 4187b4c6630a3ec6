/*
 * Runs the smiley screen saver: any pending mouse events are dropped, the kit's screen is
 * suspended, and SmileField is stepped and drawn through SmilesFrame every 31 ms until input
 * arrives, after which the kit resumes.
 */
#include "shell/screen_saver.h"

#include <cstdlib>

#include "kit/direct_console.h"
#include "kit/event.h"
#include "kit/palette.h"
#include "kit/program.h"
#include "settings/config.h"
#include "shell/smiles.h"

namespace editor {

namespace {

double UniformRandom() {
  // Dividing by RAND_MAX + 1 keeps the result in [0, 1), as SmileField requires.
  return std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
}

// The mouse that started the saver (and any still on its way) must not end it.
void DropPendingMouse(kit::TProgram& program) {
  kit::TEvent e;
  // Mouse events are discarded; the first other event is put back on the program's queue and ends
  // the loop.
  while (program.backend().getEvent(e, 0)) {
    if (!(e.what & kit::evMouse)) {
      program.PutEvent(e);
      break;
    }
  }
}

}  // namespace

void ScreenSaver(kit::DirectConsole* console, bool wantColors) {
  kit::TProgram* program = kit::application;
  if (!console || !program) return;
  DropPendingMouse(*program);
  program->Suspend();
  if (console->Open()) {
    // Colours are used only when asked for and the application palette is in colour mode.
    const bool colored = wantColors && kit::TProgram::appPalette == kit::apColor;
    SmileField field(wantColors, UniformRandom);
    for (;;) {
      field.Step();
      console->ShowFrame(SmilesFrame(field.figures(), console->Size(), colored), kSmileWhite);
      if (console->WaitInput(31)) break;
    }
    console->DrainInput();
    console->Close();
  }
  // Called even when Open fails, so the kit always gets its screen back.
  program->Resume();
}

}  // namespace editor
