/*
 * Runs the File menu's packet commands: each one first settles pending changes through a question,
 * then opens, creates, saves, reloads or closes the packet through the shell's packet operations.
 * The session's two flags choose the question: msgsModified leads to AskSavePacket, whose save
 * writes the header too and clears both flags, while headerModified alone leads to AskSaveHeader.
 * Both questions answer cmCancel when the user cancelled, Save As was cancelled or the write
 * failed, 0 for No, and cmYes after a save. AskSaveAs only picks a name; the caller writes the
 * file.
 */
#include "shell/file_commands.h"

#include "dialogs/file_dialog.h"
#include "kit/button.h"
#include "kit/commands.h"
#include "kit/dialog.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "packet/ftn.h"
#include "session/packet_session.h"
#include "shell/editor_app.h"
#include "shell/packet_ops.h"
#include "windows/dialog_data.h"

namespace editor {

namespace {

// Shows the text as a confirmation box with the given buttons, behind the same leading marker the
// Warning dialog's lines use, and answers the command of the button pressed.
std::uint16_t Ask(const char* text, std::uint16_t buttons) {
  return kit::MessageBox("\x03" + std::string(text), kit::mfConfirmation | buttons);
}

}  // namespace

void OpenPacketDialog(TEditorApp& editorApp) {
  std::string name = "*.PKT";
  if (ExecFileDialog(name, "*.PKT", "Open Packet", "~P~acket Name", kit::fdOKButton, 1) !=
      kit::cmFileOpen)
    return;
  // The current packet is closed first, then the chosen file is loaded in its place.
  ClosePacket(editorApp);
  LoadPacket(editorApp, name);
}

bool AskOverwrite() {
  auto d = std::make_unique<kit::TDialog>(kit::TRect(0, 0, 30, 8), "Warning");
  d->options |= kit::ofCentered;
  d->flags = kit::wfClose;
  d->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 2, 29, 4),
                                               "\x03"
                                               "File already exists\r\x03Overwrite/Cancel"));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(3, 5, 16, 7), "~O~verwrite", kit::cmOK,
                                           kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(17, 5, 27, 7), "~C~ancel", kit::cmCancel,
                                           kit::bfNormal));
  d->SelectNext(false);
  // Any ending other than cmCancel counts as consent, not only the Overwrite button.
  return ExecDialog(std::move(d)) != kit::cmCancel;
}

bool AskSaveAs(TEditorApp& editorApp, std::string& chosen) {
  std::string name = editorApp.session().fileName();
  if (ExecFileDialog(name, "*.*", "Save Packet As", "~F~ile", kit::fdOKButton, 0) !=
      kit::cmFileOpen)
    return false;
  if (name.empty()) return false;
  // An existing file needs the Warning dialog's consent; a new name needs none.
  if (packet::FileExists(name) && !AskOverwrite()) return false;
  // The file itself is made by the save, which replaces an existing one
  // only once the new one is complete.
  chosen = name;
  return true;
}

std::uint16_t AskSavePacket(TEditorApp& editorApp) {
  PacketSession& session = editorApp.session();
  // Without a packet there is nothing to save: the flag is dropped and 0 is returned, which no
  // caller treats as a cancel.
  if (!session.hasPacket()) {
    session.msgsModified = false;
    return 0;
  }
  const std::uint16_t r = Ask(kAskSavePacketText, kit::mfYesNoCancel);
  if (r == kit::cmCancel) return kit::cmCancel;
  if (r != kit::cmYes) return 0;
  std::string name = session.fileName();
  // A packet that never had a file gets its name from Save As first; cancelling there keeps the
  // changes and answers cmCancel.
  if (name.empty() && !AskSaveAs(editorApp, name)) return kit::cmCancel;
  if (!SavePacket(editorApp, name)) return kit::cmCancel;
  session.msgsModified = false;
  session.headerModified = false;  // the header went out with the messages
  return kit::cmYes;
}

std::uint16_t AskSaveHeader(TEditorApp& editorApp) {
  PacketSession& session = editorApp.session();
  if (!session.hasPacket()) {
    session.headerModified = false;
    return 0;
  }
  std::string name = session.fileName();
  // The name is settled before the question, so a cancelled Save As ends here without asking.
  if (name.empty() && !AskSaveAs(editorApp, name)) return kit::cmCancel;
  const std::uint16_t r = Ask(kAskSaveHeaderText, kit::mfYesNoCancel);
  if (r == kit::cmCancel) return kit::cmCancel;
  // No clears headerModified without writing anything, and answers 0.
  if (r != kit::cmYes) {
    session.headerModified = false;
    return 0;
  }
  if (!session.holdsFile(name)) {
    // No file holds this packet yet (a new packet, or a name from Save As):
    // the whole packet is written, as a save writes it.
    kit::TWindow* status = OpenStatusWindow(kSavingText);
    const SaveResult saved = session.saveHeader(session.headerData, name);
    ReportSave(saved);
    CloseStatusWindow(status);
    return saved.saved ? kit::cmYes : kit::cmCancel;
  }
  // The packet's own file: only a failure is reported, with the reason and file from the result.
  const SaveResult saved = session.saveHeader(session.headerData, name);
  if (!saved.saved) {
    kit::MessageBox(SaveErrorText(saved.reason, saved.file), kit::mfError | kit::mfOKButton);
    return kit::cmCancel;
  }
  return kit::cmYes;
}

void ReloadPacket(TEditorApp& editorApp) {
  PacketSession& session = editorApp.session();
  std::string name = session.fileName();
  if (name.empty()) {
    if (!session.hasPacket() || !AskSaveAs(editorApp, name) || !SavePacket(editorApp, name)) return;
  }
  ClosePacket(editorApp);
  session.headerModified = false;
  LoadPacket(editorApp, name);
}

void OpenCommand(TEditorApp& editorApp) {
  const PacketSession& session = editorApp.session();
  // A header-only change gets the header question; when messages changed too, the packet question
  // below covers both. The flags are read again after each question, because the session reference
  // is live.
  if (session.headerModified && !session.msgsModified && AskSaveHeader(editorApp) == kit::cmCancel)
    return;
  if (session.msgsModified && AskSavePacket(editorApp) == kit::cmCancel) return;
  OpenPacketDialog(editorApp);
}

void NewCommand(TEditorApp& editorApp) {
  if (editorApp.session().msgsModified) AskSavePacket(editorApp);
  NewPacket(editorApp);
}

void SaveCommand(TEditorApp& editorApp) {
  // Only header changes save the header alone; any other state, even no change at all, goes to the
  // packet question.
  if (!editorApp.session().msgsModified && editorApp.session().headerModified)
    AskSaveHeader(editorApp);
  else
    AskSavePacket(editorApp);
}

void SaveAsCommand(TEditorApp& editorApp) {
  std::string name;
  if (editorApp.session().hasPacket() && AskSaveAs(editorApp, name)) SavePacket(editorApp, name);
}

void ClosePacketCommand(TEditorApp& editorApp) {
  // Anything but Yes on the confirmation leaves the packet open.
  if (Ask(kAskClosePacketText, kit::mfYesButton | kit::mfNoButton) != kit::cmYes) return;
  if (editorApp.session().msgsModified) AskSavePacket(editorApp);
  ClosePacket(editorApp);
}

}  // namespace editor
