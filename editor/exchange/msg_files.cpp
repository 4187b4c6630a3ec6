#include "exchange/msg_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "dialogs/file_dialog.h"
#include "exchange/save_dialogs.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/file_dialog.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "packet/error_codes.h"
#include "packet/ftn.h"
#include "packet/stored_msg.h"
#include "packet/stream.h"
#include "session/app_state.h"
#include "windows/error_box.h"
#include "windows/msg_list_dialog.h"
#include "windows/packet_window.h"

namespace editor {

namespace {

// Closes the "Messages" pane and builds it again from the packet, so that
// it lists every message and focuses message CurrentMsg. The header pane
// stays as it is, with whatever is being typed into it.
void RebuildMsgPane() {
  kit::TDeskTop* desk = kit::deskTop;
  if (!desk) return;
  desk->Lock();
  if (TMsgListDialog* pane = FindMsgPane()) kit::Message(pane, kit::evCommand, kit::cmClose, pane);
  OpenPacketWindow();
  desk->Unlock();
}

}  // namespace

std::string ImportErrorText(int status) {
  return "Error were ocurred while importing MSG file (#" + std::to_string(status) + ")";
}

std::string MsgFileName(std::string name) {
  if (name.find('.') == std::string::npos) name += ".msg";
  return name;
}

bool ExportMsgFile(const packet::TPktMsg& msg, const std::string& path, std::uint32_t packedStamp,
                   std::string* why) {
  // The file replacement behind WriteStoredMsgFile refuses a name held by
  // anything but a regular file (a FIFO or device is never replaced).
  packet::TStoredMsg stored;
  try {
    stored = packet::StoredMsgFromPkt(msg, packedStamp);
  } catch (const std::bad_alloc&) {
    if (why) *why = "out of memory";
    return false;
  }
  return packet::WriteStoredMsgFile(path, stored, why);
}

int ImportMsgFile(const std::string& path, std::unique_ptr<packet::TPktMsg>& out) {
  packet::TStoredMsg stored;
  const int status = packet::ReadStoredMsgFile(path, stored);
  if (status != packet::stOk) return status;
  std::unique_ptr<packet::TPktMsg> msg = packet::PktMsgFromStored(stored);
  if (!msg) return packet::kStoredMsgNoMemory;
  out = std::move(msg);
  return packet::stOk;
}

void ExportMsgCommand() {
  if (!app.Packet || app.CurrentMsg < 0 ||
      static_cast<std::size_t>(app.CurrentMsg) >= app.Packet->Messages.size())
    return;
  if (RunSaveNameDialog(false) != kit::cmOK) return;
  TSaveNameRecord& rec = SaveNameRecord();
  if (!UsableSaveName(rec.name)) return;
  rec.name = MsgFileName(rec.name);
  struct stat st {};
  if (::stat(rec.name.c_str(), &st) == 0 && AskMsgFileExists() != kit::cmNo) return;
  const packet::TPktMsg& msg = *app.Packet->Messages[static_cast<std::size_t>(app.CurrentMsg)];
  if (!ExportMsgFile(msg, rec.name, packet::PackedNow())) ErrorBox(kExportErrorText);
}

void ImportMsgCommand() {
  if (!app.Packet) return;
  FileNameBuffer() = "*.MSG";
  if (ExecFileDialog("*.MSG", "Import MSG file", "~M~SG file name", kit::fdOpenButton, 1) !=
      kit::cmFileOpen)
    return;
  const std::string name = FileNameBuffer();
  // Anything of that name is "found"; what cannot be read as a stored
  // message (a directory, a FIFO) then fails with the import error.
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) {
    ErrorBox(kImportNoFileText);
    return;
  }
  std::unique_ptr<packet::TPktMsg> msg;
  const int status = ImportMsgFile(name, msg);
  if (status != packet::stOk) {
    ErrorBox(ImportErrorText(status));
    return;
  }
  app.Packet->Messages.push_back(std::move(msg));
  app.CurrentMsg = static_cast<int>(app.Packet->Messages.size()) - 1;
  app.HasMessages = true;
  app.MsgsModified = true;
  RebuildMsgPane();
}

}  // namespace editor
