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
#include "session/packet_session.h"
#include "windows/error_box.h"
#include "windows/msg_list_dialog.h"
#include "windows/packet_window.h"

namespace editor {

namespace {

// Closes the "Messages" pane and builds it again from the packet, so that
// it lists every message and focuses the current message. The header pane
// stays as it is, with whatever is being typed into it.
void RebuildMsgPane(PacketSession& session, Settings& settings) {
  kit::TDeskTop* desk = kit::deskTop;
  if (!desk) return;
  desk->Lock();
  if (TMsgListDialog* pane = FindMsgPane()) kit::Message(pane, kit::evCommand, kit::cmClose, pane);
  OpenPacketWindow(session, settings);
  desk->Unlock();
}

}  // namespace

std::string ImportErrorText(int status) {
  return "Error were ocurred while importing MSG file (#" + std::to_string(status) + ")";
}

void ExportMsgCommand(const PacketSession& session, TSaveNameRecord& rec) {
  if (!session.current()) return;
  if (RunSaveNameDialog(rec, false) != kit::cmOK) return;
  if (!UsableSaveName(rec.name)) return;
  rec.name = MsgFileName(rec.name);
  struct stat st {};
  if (::stat(rec.name.c_str(), &st) == 0 && AskMsgFileExists() != kit::cmNo) return;
  if (!session.exportMessage(session.currentMsg, rec.name, packet::PackedNow()))
    ErrorBox(kExportErrorText);
}

void ImportMsgCommand(PacketSession& session, Settings& settings) {
  if (!session.hasPacket()) return;
  std::string name = "*.MSG";
  if (ExecFileDialog(name, "*.MSG", "Import MSG file", "~M~SG file name", kit::fdOpenButton, 1) !=
      kit::cmFileOpen)
    return;
  // Anything of that name is "found"; what cannot be read as a stored
  // message (a directory, a FIFO) then fails with the import error.
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) {
    ErrorBox(kImportNoFileText);
    return;
  }
  const int status = session.importMessage(name);
  if (status == packet::kStoredMsgTooLarge) {
    ErrorBox(kImportTooLargeText);
    return;
  }
  if (status != packet::stOk) {
    ErrorBox(ImportErrorText(status));
    return;
  }
  RebuildMsgPane(session, settings);
}

}  // namespace editor
