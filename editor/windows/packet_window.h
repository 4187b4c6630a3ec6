// The packet window: the "Header information" pane above the "Messages"
// pane. Opening it builds whichever pane is not open yet.
#pragma once

namespace editor {

class PacketSession;
struct Settings;
class TPktHeaderDialog;
class TMsgListDialog;

// Enables the packet commands and builds the missing panes from the
// session's packet (nothing but the commands when no packet is open).
void OpenPacketWindow(PacketSession& session, Settings& settings);

// Copies the open header pane's fields into the session's header record,
// then has the session store what differs from the packet header (it marks
// the header modified if anything did).
void ApplyHeaderPane(PacketSession& session);

// The panes on the desktop, found by their open-pane broadcasts (nullptr
// when closed).
TPktHeaderDialog* FindHeaderPane();
TMsgListDialog* FindMsgPane();

}  // namespace editor
