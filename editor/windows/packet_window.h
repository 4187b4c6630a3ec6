// The packet window: the "Header information" pane above the "Messages"
// pane. Opening it builds whichever pane is not open yet.
#pragma once

namespace editor {

// Enables the packet commands and builds the missing panes from the open
// packet (nothing but the commands when no packet is open).
void OpenPacketWindow();

// Copies the open header pane's fields into app.HeaderData, then stores
// what differs from the packet header and sets app.HeaderModified if
// anything did.
void ApplyHeaderPane();

}  // namespace editor
