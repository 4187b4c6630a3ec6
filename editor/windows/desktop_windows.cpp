/*
 * Sends every desktop view the close command under one desktop lock, then arms the scene's close
 * cascade again.
 */
#include "windows/desktop_windows.h"

#include <vector>

#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/program.h"

namespace editor {

void CloseDesktopWindows(SceneFlags& scene) {
  kit::TDeskTop* desk = kit::deskTop;
  if (!desk) return;
  desk->Lock();
  const std::vector<kit::TView*> views = desk->views();
  for (kit::TView* v : views) {
    // The loop runs over a copy of the view list, and a view that an earlier close already removed
    // is skipped.
    if (desk->IndexOf(v) >= 0) kit::Message(v, kit::evCommand, kit::cmClose, v);
  }
  desk->Unlock();
  scene.closeCascade = true;
}

}  // namespace editor
