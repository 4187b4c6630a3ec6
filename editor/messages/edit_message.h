// Edit message (cmEditMsg) and Store message (cmStoreMsg) as the
// application carries them out: the header dialog, then the header box and
// the editor window over message CurrentMsg; and the replacing of the
// message by what the editor window saved.
#pragma once

#include <string_view>

#include "kit/dialog.h"
#include "kit/window.h"

namespace editor {

inline constexpr std::string_view kNotStoredText =
    "\x03"
    "Not enough memory: the message was not stored.";

// Opens the header dialog for message CurrentMsg; on OK shows the header
// box and the editor window in place of the packet window, on Cancel goes
// back to the packet window. Does nothing without such a message.
void EditMessage();

// Stores app.EditedText over message CurrentMsg (StoreMessage); a refusal
// is shown in an error box. The window that sent the command learns the
// outcome through NoteMessageStored.
void StoreMessageCommand();

// Puts the header box `box` and the editor window `window` in place of
// whatever the desktop shows, with the packet and file commands disabled
// while they are open, and unlocks the desktop (locked by the caller while
// it built them). Closing the window later reopens the packet window.
void ShowEditorScene(kit::TDialog* box, kit::TWindow* window);

}  // namespace editor
