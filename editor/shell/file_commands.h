// The File menu's commands on the packet as a file: open, new, save, save
// as, reload, close, and saving the header alone; with their questions.
#pragma once

#include <cstdint>
#include <string>

namespace editor {

class TEditorApp;

inline constexpr const char* kAskSavePacketText = "Do you want to save your changes in packet?";
inline constexpr const char* kAskSaveHeaderText = "Do you want to save changes in packet header?";
inline constexpr const char* kAskClosePacketText = "Sure want to close packet?";

// Runs the "Open Packet" dialog; a chosen file replaces the current packet.
void OpenPacketDialog(TEditorApp& editorApp);

// The question for the packet's messages. Answers cmCancel (11) when the
// user cancelled (also when the Save As dialog was cancelled or the save
// failed, so nothing unsaved is thrown away), something else otherwise.
std::uint16_t AskSavePacket(TEditorApp& editorApp);
// The question for the header alone: Yes writes the header's 58 bytes at
// offset 0 and leaves the rest of the file untouched. Answers as above.
std::uint16_t AskSaveHeader(TEditorApp& editorApp);
// The "Save Packet As" dialog with the overwrite warning, starting on the
// packet's file name; true when a name was chosen (it is then in `chosen`).
// Nothing is written here.
bool AskSaveAs(TEditorApp& editorApp, std::string& chosen);
// The "Warning" dialog; true for Overwrite.
bool AskOverwrite();
// Saves a packet without a file through Save As first, then closes and
// loads the packet again from its file, dropping unsaved changes.
void ReloadPacket(TEditorApp& editorApp);

// The commands.
void OpenCommand(TEditorApp& editorApp);         // cmOpen
void NewCommand(TEditorApp& editorApp);          // cmNew
void SaveCommand(TEditorApp& editorApp);         // cmSave
void SaveAsCommand(TEditorApp& editorApp);       // cmSaveAs
void ClosePacketCommand(TEditorApp& editorApp);  // cmClosePacket

}  // namespace editor
