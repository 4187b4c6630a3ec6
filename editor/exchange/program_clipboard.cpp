/*
 * Hands out the clipboard in use: the one set through SetProgramClipboard, or else a static one
 * built once, on the first call that finds none set.
 */
#include "exchange/program_clipboard.h"

#include <cstdlib>
#include <memory>

#include "kit/clipboard.h"
#include "kit/codepage.h"
#include "kit/program.h"

namespace editor {

namespace {

// While non-null this wins over the built-in clipboard.
kit::SystemClipboard* chosen = nullptr;

}  // namespace

kit::SystemClipboard& ProgramClipboard() {
  if (chosen) return *chosen;
  // An empty QUAVERN_CODEPAGE counts as unset, so CP437 is used.
  static const kit::CodePage codePage = [] {
    const char* name = std::getenv("QUAVERN_CODEPAGE");
    return kit::CodePage(name && *name ? name : "CP437");
  }();
  static kit::SystemClipboard own(codePage,
                                  kit::application ? &kit::application->backend() : nullptr);
  return own;
}

void SetProgramClipboard(kit::SystemClipboard* clipboard) {
  chosen = clipboard;
}

}  // namespace editor
