// The current packet on screen: loading it with its "Status" window and
// error boxes, saving it back safely, making a new one, closing it. The
// session does the work; these add what the user sees.
#pragma once

#include <string>

namespace kit {
class TWindow;
}

namespace editor {

class PacketSession;
class TEditorApp;
struct SaveResult;

inline constexpr const char* kLoadingText = "Loading packet. Please wait...";
inline constexpr const char* kSavingText = "Saving. Please wait...";
inline constexpr const char* kSaveErrorText = "Error saving packet!";
inline constexpr const char* kRepairNotice =
    "Your packet was possible damaged, and was fixed. To apply fixing just save the packet.";

// The one-line "Status" window at the bottom of the screen, shown at once.
// Nullptr when there is no desktop. Closed with CloseStatusWindow.
kit::TWindow* OpenStatusWindow(const std::string& text);
void CloseStatusWindow(kit::TWindow* w);

// Loads `name` into the session (PacketSession::load); on success the
// packet commands are enabled and the packet window opens. Errors are
// reported in boxes, then the repair notice; the status window is always
// closed at the end.
void LoadPacket(TEditorApp& editorApp, const std::string& name);

// Writes the packet into the session's file, or into `name` when given
// (Save As); a failed save shows "Error saving packet!" with the reason and
// the file name (SaveErrorText), then the boxes of the write's error codes,
// and leaves the old file whole and the packet's name as it was. Answers
// whether the file was written.
bool SavePacket(TEditorApp& editorApp, const std::string& name = {});

// What a failed save shows: the "Error saving packet!" box (when it was
// not saved), then the boxes of the write's error codes.
void ReportSave(const SaveResult& saved);

// Asks the session whether the bytes the packet was read from changed under
// it (PacketSession::watchSource: another program wrote or cut the file
// while QUAVERN was stopped past the system's lease-break time). The first
// time it finds so, a warning box says so: kPacketChangedText and the file
// name. Cheap: the application asks at every idle moment, so the box comes
// as soon as QUAVERN runs again.
void WatchPacketFile(PacketSession& session);

// The box of a failed save, each line centred: "Error saving packet!", the
// reason (the system's words, such as "No space left on device", taken from
// the end of `why`) and the file name without its directory.
std::string SaveErrorText(const std::string& why, const std::string& fileName);

// Closes the current packet and makes an empty one from the configuration.
void NewPacket(TEditorApp& editorApp);

// Closes every window, the packet file and the packet, and resets the state.
void ClosePacket(TEditorApp& editorApp);

// Error boxes with centred lines and the file name without its directory.
void ReportPacketError(const std::string& name, int code);
void ReportMessageError(const std::string& name, int code);

// The packet commands that need a packet: Save, Save As, Reload, Close
// Packet and Packet info.
void EnablePacketCommands(bool on);

}  // namespace editor
