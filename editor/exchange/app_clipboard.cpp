/*
 * Keeps one process-wide system clipboard, made on first use together with the code page it is
 * built on. The code page is made once and stays when the clipboard is replaced or cleared.
 */
#include "exchange/app_clipboard.h"

#include <cstdlib>

#include "kit/codepage.h"
#include "kit/program.h"

namespace editor {

namespace {

struct ClipboardHolder {
  std::unique_ptr<kit::CodePage> codePage;  // outlives the clipboard made on it
  std::unique_ptr<kit::SystemClipboard> clipboard;
};

ClipboardHolder& holder() {
  static ClipboardHolder h;
  return h;
}

}  // namespace

kit::SystemClipboard& AppClipboard() {
  ClipboardHolder& h = holder();
  if (!h.clipboard) {
    if (!h.codePage) {
      // An empty variable counts as unset.
      const char* name = std::getenv("QUAVERN_CODEPAGE");
      h.codePage = std::make_unique<kit::CodePage>(name && *name ? name : "CP437");
    }
    // Without a running application the clipboard is made with no terminal.
    kit::Backend* terminal = kit::application ? &kit::application->backend() : nullptr;
    h.clipboard = std::make_unique<kit::SystemClipboard>(*h.codePage, terminal);
  }
  return *h.clipboard;
}

void SetAppClipboard(std::unique_ptr<kit::SystemClipboard> clipboard) {
  holder().clipboard = std::move(clipboard);
}

}  // namespace editor
