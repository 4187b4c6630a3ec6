// The kit's own process-wide state (its command set, palette mode and
// history lists, as in the classic kit) put back as a fresh start finds it.
// Everything of QUAVERN's own is made anew with each application, session
// and settings a test creates.
#pragma once

#include "exchange/app_clipboard.h"
#include "kit/command_set.h"
#include "kit/history.h"
#include "kit/program.h"

namespace edtest {

inline void ResetKitState() {
  kit::SetCommands(kit::InitialCommands());
  kit::TakeCommandSetChanged();
  kit::TProgram::appPalette = kit::apColor;
  kit::ClearHistory();
  editor::SetAppClipboard(nullptr);
}

}  // namespace edtest
