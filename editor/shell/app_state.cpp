/*
 * Holds the single global AppState; ResetAppState restores its defaults.
 */
#include "shell/app_state.h"

namespace editor {

AppState app;

void ResetAppState() { app = AppState{}; }

}  // namespace editor
