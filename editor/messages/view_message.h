// View message (cmViewMsg): the message CurrentMsg in the header box and the
// "Viewing text" window, in place of every window on the desktop.
#pragma once

#include <cstddef>

#include "messages/msg_header_box.h"
#include "packet/pkt_msg.h"
#include "session/msg_header_data.h"

namespace editor {

// Fills app.MsgHeader from message CurrentMsg, closes every window, shows
// the header box and the viewer, clears the stepping flag and asks for the
// packet window when the viewer closes. Without such a message nothing
// changes but the stepping flag, which is cleared.
void ViewMessage();

// The header box of the viewer for message `index` of `count`, showing the
// header record `h` filled from it.
MsgHeaderBoxValues ViewerHeaderBoxValues(const packet::TPktMsg& msg, int index, std::size_t count,
                                         const TMsgHeaderData& h);

}  // namespace editor
