/*
 * Wraps PacketSession's load, save, new and close with what the user sees: the temporary "Status"
 * window, error boxes and the enabled state of the packet commands. LoadPacket and SavePacket open
 * the status window, call the session, report through ReportPacketError, ReportMessageError and
 * ReportSave, and close the window afterwards. NewPacket always runs ClosePacket first, which
 * closes the desktop windows, then the session, then disables the packet commands.
 */
#include "shell/packet_ops.h"

#include "commands.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/terminal.h"
#include "kit/window.h"
#include "packet/error_codes.h"
#include "session/packet_errors.h"
#include "session/packet_session.h"
#include "shell/editor_app.h"
#include "windows/desktop_windows.h"
#include "windows/packet_window.h"

namespace editor {

// Does nothing unless watchSource reports a change; the box shows kPacketChangedText and the
// changed file's name without its directory.
void WatchPacketFile(PacketSession& session) {
  if (!session.watchSource()) return;
  const std::string& file = session.changedFile();
  const auto slash = file.find_last_of('/');
  kit::MessageBox("\x03" + std::string(kPacketChangedText) + "\r\x03" +
                      file.substr(slash == std::string::npos ? 0 : slash + 1),
                  kit::mfWarning | kit::mfOKButton);
}

std::string SaveErrorText(const std::string& why, const std::string& fileName) {
  // `why` names the step, then the system's reason after a colon; the box
  // has room for the reason, and the step's temporary file means nothing to
  // the user.
  const auto colon = why.rfind(": ");
  // For example, why "rename a.tmp: No space left on device" and fileName "/tmp/a.pkt" give the
  // reason "No space left on device" and the name "a.pkt". Without ": " the whole of why is the
  // reason.
  const std::string reason = colon == std::string::npos ? why : why.substr(colon + 2);
  const auto slash = fileName.find_last_of('/');
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  std::string text = "\x03" + std::string(kSaveErrorText);
  // Empty parts are left out, so the box may have just one line.
  if (!reason.empty()) text += "\r\x03" + reason;
  if (!name.empty()) text += "\r\x03" + name;
  return text;
}

kit::TWindow* OpenStatusWindow(const std::string& text) {
  if (!kit::deskTop || !kit::application) return nullptr;
  // The window spans rows 20 to 23 across 80 columns; its terminal keeps up to 512 characters of
  // text.
  auto w = std::make_unique<kit::TWindow>(kit::TRect(0, 20, 80, 23), "Status", kit::wnNoNumber);
  auto* terminal =
      w->Insert(std::make_unique<kit::TTerminal>(kit::TRect(2, 1, 70, 2), nullptr, nullptr, 512));
  kit::TTextStream out(*terminal);
  out << text;
  // The application destroys a window that is not valid.
  kit::TView* valid = kit::application->ValidView(w.release());
  if (!valid) return nullptr;
  auto* window = static_cast<kit::TWindow*>(valid);
  kit::deskTop->Insert(window);
  // Flushed at once so the text is seen before the long load or save that follows blocks the loop.
  kit::application->FlushScreen();
  return window;
}

void CloseStatusWindow(kit::TWindow* w) {
  // A null window, as OpenStatusWindow can return, is ignored.
  if (w) kit::Message(w, kit::evCommand, kit::cmClose, w);
}

void EnablePacketCommands(bool on) {
  for (std::uint16_t c : {std::uint16_t{kit::cmSave}, std::uint16_t{kit::cmSaveAs}, cmReloadPacket,
                          cmClosePacket, cmPacketInfo}) {
    if (on)
      kit::EnableCommand(c);
    else
      kit::DisableCommand(c);
  }
}

void ReportPacketError(const std::string& name, int code) {
  kit::MessageBox(PacketErrorText(code, name), kit::mfError | kit::mfOKButton);
}

void ReportMessageError(const std::string& name, int code) {
  kit::MessageBox(MessageErrorText(code, name), kit::mfError | kit::mfOKButton);
}

void LoadPacket(TEditorApp& editorApp, const std::string& name) {
  PacketSession& session = editorApp.session();
  kit::TWindow* status = nullptr;
  // The session decides whether to call the callback, so status may stay null, which
  // CloseStatusWindow accepts.
  const LoadResult load = session.load(name, [&] { status = OpenStatusWindow(kLoadingText); });
  if (load.openStatus != packet::stOk) {
    ReportPacketError(name, load.openStatus);
    return;
  }
  // A header error leaves the commands disabled and no window opened, but the message error and
  // repair notice below are still shown.
  if (load.loaded) {
    EnablePacketCommands(true);
    OpenPacketWindow(session, editorApp.settings());
  } else {
    ReportPacketError(name, load.hdrError);
  }
  if (load.msgError != packet::msgOk) ReportMessageError(name, load.msgError);
  if (load.repaired) kit::MessageBox(kRepairNotice, kit::mfWarning | kit::mfOKButton);
  CloseStatusWindow(status);
}

bool SavePacket(TEditorApp& editorApp, const std::string& name) {
  PacketSession& session = editorApp.session();
  if (!session.hasPacket()) return false;
  kit::TWindow* status = OpenStatusWindow(kSavingText);
  // An empty name means saving over the session's own file.
  const SaveResult saved = session.saveAs(name.empty() ? session.fileName() : name);
  // The status window stays open under the error boxes and closes only after they are dismissed.
  ReportSave(saved);
  CloseStatusWindow(status);
  return saved.saved;
}

void ReportSave(const SaveResult& saved) {
  // Up to three boxes in turn: the save failure, then the header error code, then the message
  // error code.
  if (!saved.saved)
    kit::MessageBox(SaveErrorText(saved.reason, saved.file), kit::mfError | kit::mfOKButton);
  if (saved.hdrError != packet::hdrOk) ReportPacketError(saved.file, saved.hdrError);
  if (saved.msgError != packet::msgOk) ReportMessageError(saved.file, saved.msgError);
}

void NewPacket(TEditorApp& editorApp) {
  ClosePacket(editorApp);
  editorApp.session().newPacket(editorApp.settings().config.address);
  EnablePacketCommands(true);
  OpenPacketWindow(editorApp.session(), editorApp.settings());
}

void ClosePacket(TEditorApp& editorApp) {
  // Windows are closed before the session drops its packet, and reopenPacketWindow is cleared so
  // nothing reopens the packet window afterwards.
  CloseDesktopWindows(editorApp.scene());
  editorApp.session().close();
  editorApp.scene().reopenPacketWindow = false;
  EnablePacketCommands(false);
}

}  // namespace editor
