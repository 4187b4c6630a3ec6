#include "windows/desktop_windows.h"

#include <vector>

#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/program.h"
#include "session/app_state.h"

namespace editor {

void CloseDesktopWindows() {
  kit::TDeskTop* desk = kit::deskTop;
  if (!desk) return;
  desk->Lock();
  const std::vector<kit::TView*> views = desk->views();
  for (kit::TView* v : views) {
    if (desk->IndexOf(v) >= 0) kit::Message(v, kit::evCommand, kit::cmClose, v);
  }
  desk->Unlock();
  app.CloseCascade = true;
}

}  // namespace editor
