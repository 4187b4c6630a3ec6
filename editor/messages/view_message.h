// View message (cmViewMsg): the current message in the header box and the
// "Viewing text" window, in place of every window on the desktop.
#pragma once

#include <cstddef>

#include "messages/msg_header_box.h"
#include "packet/pkt_msg.h"
#include "session/msg_header_data.h"
#include "windows/scene.h"

namespace editor {

class PacketSession;
struct Settings;

// Closes every window and shows the header box and the viewer of the
// session's current message, clears the stepping flag and asks for the
// packet window when the viewer closes. Without such a message nothing
// changes but the stepping flag, which is cleared.
void ViewMessage(PacketSession& session, Settings& settings, SceneFlags& scene);

// The header box of the viewer for message `index` of `count`, showing the
// header record `h` filled from it.
MsgHeaderBoxValues ViewerHeaderBoxValues(const packet::TPktMsg& msg, int index, std::size_t count,
                                         const TMsgHeaderData& h);

}  // namespace editor
