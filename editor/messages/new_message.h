// New message (cmNewMsg) and Append message (cmAppendMsg) as the
// application carries them out: the header dialog filled from the
// configuration, then the header box and the new-message window with the
// template's text; and the appending of what that window saved.
#pragma once

namespace editor {

// Opens the header dialog for a new message; on OK shows the header box
// and the new-message window in place of the packet window, on Cancel goes
// back to the packet window. Needs an open packet.
void NewMessage();

// Appends a message built from app.EditedText to the packet
// (AppendMessage); a refusal is shown in an error box. The window that
// sent the command learns the outcome through NoteMessageStored.
void AppendMessageCommand();

}  // namespace editor
