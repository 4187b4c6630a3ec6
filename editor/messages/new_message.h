// New message (cmNewMsg) as the application carries it out: the header
// dialog filled from the configuration, then the header box and the
// new-message window with the template's text. The window appends the
// message through the session at its first save.
#pragma once

#include "windows/scene.h"

namespace editor {

class PacketSession;
struct Settings;

// Opens the header dialog for a new message; on OK shows the header box
// and the new-message window in place of the packet window, on Cancel goes
// back to the packet window. Needs an open packet.
void NewMessage(PacketSession& session, Settings& settings, SceneFlags& scene);

// Reply (cmReplyMsg): a new message in answer to the current one. The header
// dialog comes filled with the reply's fields (MakeReplyFields: To is the
// original's From, the subject the original's with "Re: ", netmail to its
// origin, echomail to its area); the text is the template's with the
// original's body quoted (QuoteText, at the editor's width) where the
// template puts it, and the first save gives the message a "^AREPLY" line
// with the original's MSGID. Needs an open packet with a current message.
void ReplyMessage(PacketSession& session, Settings& settings, SceneFlags& scene);

}  // namespace editor
