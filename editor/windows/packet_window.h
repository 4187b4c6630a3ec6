// The packet window: the "Header information" pane above the "Messages"
// pane. Opening it builds whichever pane is not open yet.
#pragma once

namespace editor {

class TPktHeaderDialog;
class TMsgListDialog;

// Enables the packet commands and builds the missing panes from the open
// packet (nothing but the commands when no packet is open).
void OpenPacketWindow();

// Copies the open header pane's fields into app.HeaderData, then stores
// what differs from the packet header and sets app.HeaderModified if
// anything did.
void ApplyHeaderPane();

// The panes on the desktop, found by their open-pane broadcasts (nullptr
// when closed).
TPktHeaderDialog* FindHeaderPane();
TMsgListDialog* FindMsgPane();

}  // namespace editor
