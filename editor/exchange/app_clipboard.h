// The system clipboard QUAVERN copies to and inserts from: made on first use
// for the running application's terminal (the terminal's clipboard sequence
// where no desktop clipboard program is found), in the screen's code page
// (QUAVERN_CODEPAGE, CP437 when unset).
#pragma once

#include <memory>

#include "kit/clipboard.h"

namespace editor {

kit::SystemClipboard& AppClipboard();
// Puts a clipboard of the caller's in place (tests); nullptr forgets the one
// in use, so the next use makes it anew.
void SetAppClipboard(std::unique_ptr<kit::SystemClipboard> clipboard);

}  // namespace editor
