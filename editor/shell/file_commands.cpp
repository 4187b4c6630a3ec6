#include "shell/file_commands.h"

#include <cstring>

#include "dialogs/file_dialog.h"
#include "kit/button.h"
#include "kit/commands.h"
#include "kit/dialog.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "packet/ftn.h"
#include "packet/packet.h"
#include "session/app_state.h"
#include "shell/editor_app.h"
#include "shell/packet_ops.h"
#include "windows/dialog_data.h"

namespace editor {

namespace {

std::uint16_t Ask(const char* text, std::uint16_t buttons) {
  return kit::MessageBox("\x03" + std::string(text), kit::mfConfirmation | buttons);
}

// True when PktStream is open on the file PktFileName names, so the header
// can be written in place.
bool StreamOnPacketFile() {
  return app.PktStream && app.PktStream->isOpen() && app.PktStream->name() == app.PktFileName;
}

// False with the system's reason in *why when the write failed.
bool WriteHeaderInPlace(std::string* why) {
  packet::FileStream& s = *app.PktStream;
  const std::uint64_t pos = s.position();
  const bool ok = packet::WriteHeader(app.Packet->Header, s) && s.flush() && s.seek(pos);
  if (!ok) {
    const int err = s.systemError();
    *why = err != 0 ? std::strerror(err) : "Cannot write the header";
    s.resetStatus();
    s.seek(pos);
  }
  return ok;
}

}  // namespace

void OpenPacketDialog() {
  FileNameBuffer() = "*.PKT";
  if (ExecFileDialog(FileNameBuffer(), "Open Packet", "~P~acket Name", kit::fdOKButton, 1) !=
      kit::cmFileOpen)
    return;
  ClosePacket();
  app.PktFileName = FileNameBuffer();
  LoadPacket(app.PktFileName);
}

bool AskOverwrite() {
  auto* d = new kit::TDialog(kit::TRect(0, 0, 30, 8), "Warning");
  d->options |= kit::ofCentered;
  d->flags = kit::wfClose;
  d->Insert(new kit::TStaticText(kit::TRect(2, 2, 29, 4),
                                 "\x03"
                                 "File already exists\r\x03Overwrite/Cancel"));
  d->Insert(new kit::TButton(kit::TRect(3, 5, 16, 7), "~O~verwrite", kit::cmOK, kit::bfNormal));
  d->Insert(new kit::TButton(kit::TRect(17, 5, 27, 7), "~C~ancel", kit::cmCancel, kit::bfNormal));
  d->SelectNext(false);
  return ExecDialog(d, {}) != kit::cmCancel;
}

bool AskSaveAs() {
  FileNameBuffer() = app.PktFileName;
  if (ExecFileDialog("*.*", "Save Packet As", "~F~ile", kit::fdOKButton, 0) != kit::cmFileOpen)
    return false;
  const std::string chosen = FileNameBuffer();
  if (chosen.empty()) return false;
  if (packet::FileExists(chosen) && !AskOverwrite()) return false;
  // The file itself is made by the save, which replaces an existing one
  // only once the new one is complete.
  app.PktFileName = chosen;
  return true;
}

std::uint16_t AskSavePacket() {
  if (!app.Packet) {
    app.MsgsModified = false;
    return 0;
  }
  const std::uint16_t r = Ask(kAskSavePacketText, kit::mfYesNoCancel);
  if (r == kit::cmCancel) return kit::cmCancel;
  if (r != kit::cmYes) return 0;
  if (app.PktFileName.empty() && !AskSaveAs()) return kit::cmCancel;
  if (!SavePacket()) return kit::cmCancel;
  app.MsgsModified = false;
  app.HeaderModified = false;  // the header went out with the messages
  return kit::cmYes;
}

std::uint16_t AskSaveHeader() {
  if (!app.Packet) {
    app.HeaderModified = false;
    return 0;
  }
  if (app.PktFileName.empty() && !AskSaveAs()) return kit::cmCancel;
  const std::uint16_t r = Ask(kAskSaveHeaderText, kit::mfYesNoCancel);
  if (r == kit::cmCancel) return kit::cmCancel;
  if (r != kit::cmYes) {
    app.HeaderModified = false;
    return 0;
  }
  packet::TPktHeader& h = app.Packet->Header;
  SetHeaderOrig(h, packet::ParseFtnAddr(app.HeaderData.from));
  SetHeaderDest(h, packet::ParseFtnAddr(app.HeaderData.to));
  h.Password.fill('\0');
  h.setPassword(app.HeaderData.password);
  packet::SetPacketDate(*app.Packet, app.HeaderData.date);
  if (StreamOnPacketFile()) {
    std::string why = kWriteProtectedText;
    if (app.PktReadOnly || !WriteHeaderInPlace(&why)) {
      kit::MessageBox(SaveErrorText(why, app.PktFileName), kit::mfError | kit::mfOKButton);
      return kit::cmCancel;
    }
  } else if (!SavePacket()) {
    // No file holds this packet yet (a new packet, or a name from Save As):
    // a header alone would make no packet, so the whole packet is written.
    return kit::cmCancel;
  } else {
    app.MsgsModified = false;
  }
  app.HeaderModified = false;
  return kit::cmYes;
}

void ReloadPacket() {
  if (app.PktFileName.empty()) {
    if (!app.Packet || !AskSaveAs() || !SavePacket()) return;
  }
  CloseAllWindows();
  const std::string name = app.PktFileName;
  ClosePacket();
  app.HeaderModified = false;
  app.PktFileName = name;
  LoadPacket(name);
}

void OpenCommand() {
  if (app.HeaderModified && !app.MsgsModified && AskSaveHeader() == kit::cmCancel) return;
  if (app.MsgsModified && AskSavePacket() == kit::cmCancel) return;
  OpenPacketDialog();
}

void NewCommand() {
  if (app.MsgsModified) AskSavePacket();
  NewPacket();
}

void SaveCommand() {
  if (!app.MsgsModified && app.HeaderModified)
    AskSaveHeader();
  else
    AskSavePacket();
}

void SaveAsCommand() {
  if (app.Packet && AskSaveAs()) SavePacket();
}

void ClosePacketCommand() {
  if (Ask(kAskClosePacketText, kit::mfYesButton | kit::mfNoButton) != kit::cmYes) return;
  if (app.MsgsModified) AskSavePacket();
  ClosePacket();
}

}  // namespace editor
