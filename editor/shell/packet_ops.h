// The current packet on screen: loading it with its "Status" window and
// error boxes, saving it back safely, making a new one, closing it.
#pragma once

#include <functional>
#include <string>

#include "packet/save.h"

namespace kit {
class TWindow;
}

namespace editor {

inline constexpr const char* kLoadingText = "Loading packet. Please wait...";
inline constexpr const char* kSavingText = "Saving. Please wait...";
inline constexpr const char* kSaveErrorText = "Error saving packet!";
inline constexpr const char* kWriteProtectedText = "The file is write-protected";
inline constexpr const char* kRepairNotice =
    "Your packet was possible damaged, and was fixed. To apply fixing just save the packet.";

// The one-line "Status" window at the bottom of the screen, shown at once.
// Nullptr when there is no desktop. Closed with CloseStatusWindow.
kit::TWindow* OpenStatusWindow(const std::string& text);
void CloseStatusWindow(kit::TWindow* w);

// Opens `name` read-write and reads the packet; on success the packet
// commands are enabled and the packet window opens. A regular file whose
// read-write open is refused for want of permission (a write-protected
// packet, another user's inbound) is opened read-only and shown all the
// same, with PktReadOnly set. Errors are reported in boxes; the status
// window is always closed at the end.
void LoadPacket(const std::string& name);

// Stands in for the system's refusal of a read-write open (tests: root may
// write any file, so a write-protected packet cannot be made for it).
struct PacketOpenHooks {
  // True refuses the read-write open of `name` as for want of permission.
  std::function<bool(const std::string& name)> refuseWrite;
};
void SetPacketOpenHooks(PacketOpenHooks hooks);

// True when saving to `name` would write over the file PktStream holds
// read-only; the save is then refused as write-protected.
bool WritesOverReadOnlyPacket(const std::string& name);

// Writes the current packet into PktFileName through a file beside it that
// replaces the old one only when complete: a failed save shows
// "Error saving packet!" with the reason and the file name (SaveErrorText)
// and leaves the old file whole, and PktFileName then names the file the
// stream is still on (empty when there is none).
// After a save PktStream is open on the saved file. Answers whether the
// file was written.
bool SavePacket();

// The box of a failed save, each line centred: "Error saving packet!", the
// reason (the system's words, such as "No space left on device", taken from
// the end of `why`) and the file name without its directory.
std::string SaveErrorText(const std::string& why, const std::string& fileName);

// Hooks handed to every save from now on (tests make writes fail with them).
void SetPacketSaveHooks(packet::SaveHooks hooks);

// Closes the current packet and makes an empty one from the configuration.
void NewPacket();

// Closes every window, the packet file and the packet, and resets the state.
void ClosePacket();

// Flips the deleted mark of message CurrentMsg and sets MsgsModified.
void ToggleDeleted();

// Error boxes with centred lines and the file name without its directory.
void ReportPacketError(const std::string& name, int code);
void ReportMessageError(const std::string& name, int code);

// The packet commands that need a packet: Save, Save As, Reload, Close
// Packet and Packet info.
void EnablePacketCommands(bool on);

}  // namespace editor
