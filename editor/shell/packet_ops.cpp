#include "shell/packet_ops.h"

#include <filesystem>

#include "commands.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/terminal.h"
#include "kit/window.h"
#include "packet/error_codes.h"
#include "packet/save.h"
#include "session/app_state.h"
#include "session/packet_errors.h"
#include "shell/editor_app.h"
#include "windows/packet_window.h"

namespace editor {

namespace {

packet::SaveHooks& Hooks() {
  static packet::SaveHooks hooks;
  return hooks;
}

PacketOpenHooks& OpenHooks() {
  static PacketOpenHooks hooks;
  return hooks;
}

bool IsRegularFile(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(name, ec);
}

// Read-write when the system allows it; a regular file it refuses for want
// of permission read-only, with `readOnly` set. Otherwise the stream that
// failed, whose status tells why.
std::unique_ptr<packet::FileStream> OpenPacketFile(const std::string& name, bool& readOnly) {
  readOnly = false;
  auto rw = std::make_unique<packet::FileStream>();
  const bool refused = OpenHooks().refuseWrite && OpenHooks().refuseWrite(name);
  if (!refused) {
    if (rw->open(name, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize)) return rw;
    // Only a refusal for want of permission, and only of a regular file (a
    // FIFO opened for reading alone would wait for a writer).
    if (rw->status() != packet::stAccessDenied || !IsRegularFile(name)) return rw;
  }
  auto ro = std::make_unique<packet::FileStream>(name, packet::OpenMode::OpenRead,
                                                 packet::kPacketBufferSize);
  if (ro->status() == packet::stOk) {
    readOnly = true;
    return ro;
  }
  return refused ? std::move(ro) : std::move(rw);
}

}  // namespace

void SetPacketSaveHooks(packet::SaveHooks hooks) {
  Hooks() = std::move(hooks);
}

void SetPacketOpenHooks(PacketOpenHooks hooks) {
  OpenHooks() = std::move(hooks);
}

bool WritesOverReadOnlyPacket(const std::string& name) {
  if (!app.PktReadOnly || !app.PktStream || !app.PktStream->isOpen() || name.empty()) return false;
  if (name == app.PktStream->name()) return true;
  std::error_code ec;
  return std::filesystem::equivalent(name, app.PktStream->name(), ec);
}

std::string SaveErrorText(const std::string& why, const std::string& fileName) {
  // `why` names the step, then the system's reason after a colon; the box
  // has room for the reason, and the step's temporary file means nothing to
  // the user.
  const auto colon = why.rfind(": ");
  const std::string reason = colon == std::string::npos ? why : why.substr(colon + 2);
  const auto slash = fileName.find_last_of('/');
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  std::string text = "\x03" + std::string(kSaveErrorText);
  if (!reason.empty()) text += "\r\x03" + reason;
  if (!name.empty()) text += "\r\x03" + name;
  return text;
}

kit::TWindow* OpenStatusWindow(const std::string& text) {
  if (!kit::deskTop || !kit::application) return nullptr;
  auto* w = new kit::TWindow(kit::TRect(0, 20, 80, 23), "Status", kit::wnNoNumber);
  auto* terminal = new kit::TTerminal(kit::TRect(2, 1, 70, 2), nullptr, nullptr, 512);
  kit::TTextStream out(*terminal);
  out << text;
  w->Insert(terminal);
  if (!kit::application->ValidView(w)) return nullptr;
  kit::deskTop->Insert(w);
  kit::application->FlushScreen();
  return w;
}

void CloseStatusWindow(kit::TWindow* w) {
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

void LoadPacket(const std::string& name) {
  app.PktStream = OpenPacketFile(name, app.PktReadOnly);
  if (app.PktStream->status() != packet::stOk) {
    ReportPacketError(name, app.PktStream->status());
    return;
  }
  kit::TWindow* status = OpenStatusWindow(kLoadingText);
  packet::PacketLoad load = packet::TPacket::Load(*app.PktStream);
  app.Packet = std::move(load.packet);
  app.PktRepaired = load.repaired;
  if (load.modified) app.MsgsModified = true;
  if (load.hdrError == packet::hdrOk && app.Packet) {
    EnablePacketCommands(true);
    app.HasMessages = app.Packet->HasMessages();
    OpenPacketWindow();
  } else {
    ReportPacketError(name, load.hdrError);
  }
  if (load.msgError != packet::msgOk) ReportMessageError(name, load.msgError);
  if (app.PktRepaired) {
    kit::MessageBox(kRepairNotice, kit::mfWarning | kit::mfOKButton);
    app.PktRepaired = false;
  }
  CloseStatusWindow(status);
}

bool SavePacket() {
  if (!app.Packet) return false;
  kit::TWindow* status = OpenStatusWindow(kSavingText);
  if (!app.PktStream) app.PktStream = std::make_unique<packet::FileStream>();
  const std::string name = app.PktFileName;
  std::string why = "No file name";
  bool ok = false;
  packet::PacketWrite written;
  if (WritesOverReadOnlyPacket(name)) {
    why = kWriteProtectedText;
  } else if (!name.empty()) {
    const packet::SaveResult saved =
        packet::SavePacketSafely(*app.Packet, name, *app.PktStream, Hooks());
    ok = saved.saved;
    why = saved.reason;
    written = saved.write;
    if (ok) app.PktReadOnly = false;  // the stream is now on the saved file, read-write
  }
  if (!ok) {
    // The name follows the file that really holds the packet: a name chosen
    // by Save As that could not be written is dropped again.
    app.PktFileName = app.PktStream->isOpen() ? app.PktStream->name() : std::string();
    kit::MessageBox(SaveErrorText(why, name), kit::mfError | kit::mfOKButton);
  }
  if (written.hdrError != packet::hdrOk) ReportPacketError(name, written.hdrError);
  if (written.msgError != packet::msgOk) ReportMessageError(name, written.msgError);
  CloseStatusWindow(status);
  return ok;
}

void NewPacket() {
  ClosePacket();
  app.Packet = packet::TPacket::FromHeader(NewOwnHeader(app.Config.address));
  app.HasMessages = false;
  EnablePacketCommands(true);
  app.PktFileName.clear();
  OpenPacketWindow();
}

void ClosePacket() {
  CloseAllWindows();
  app.PktStream.reset();
  app.PktReadOnly = false;
  app.Packet.reset();
  app.MsgsModified = false;
  app.ReopenPacketWindow = false;
  app.CurrentMsg = 0;
  EnablePacketCommands(false);
  app.PktFileName.clear();
}

void ToggleDeleted() {
  if (!app.Packet || app.CurrentMsg < 0) return;
  if (app.Packet->ToggleDeleted(static_cast<std::size_t>(app.CurrentMsg))) app.MsgsModified = true;
}

}  // namespace editor
