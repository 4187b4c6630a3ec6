// The state QUAVERN keeps for its whole run: the current packet with its
// file and marks, the configuration, the product-code list, and the flags
// the message windows and the application share. One instance, `app`.
// Plain data: no view lives here. Windows read this state and post
// commands; they find each other, when they must, by broadcasts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "packet/file_stream.h"
#include "packet/packet.h"
#include "session/header_data.h"
#include "session/msg_header_data.h"
#include "session/program_dir.h"
#include "settings/config.h"
#include "settings/palettes.h"
#include "settings/product_codes.h"

namespace editor {

struct AppState {
  // Where QUAVERN.INI, PRODCODE.DAT and the other data files live, with a
  // trailing separator (FindProgramDir tells which directory that is).
  std::string ProgramDir;

  // The current packet.
  std::unique_ptr<packet::TPacket> Packet;
  std::string PktFileName;
  std::unique_ptr<packet::FileStream> PktStream;
  bool HasMessages = false;
  bool MsgsModified = false;
  bool HeaderModified = false;
  int CurrentMsg = 0;
  int LastMsgIndex = 0;
  bool PktRepaired = false;
  // PktStream was opened read-only: the user may read the file but not
  // write it. Saving over it is refused; Save As writes elsewhere.
  bool PktReadOnly = false;
  // The packet's file as it was opened, once the bytes read from it were
  // found changed under the packet (another program wrote or cut it while
  // QUAVERN could not answer): the packet is not safe to save over that
  // file any more. Empty while nothing changed.
  std::string PktChangedFile;

  // The header pane's record; Save header reads it too.
  TPktHeaderData HeaderData;

  // Settings.
  TConfigRecord Config = TConfigRecord::startup();
  bool ForcedSave = false;
  bool MonoMode = false;

  // Product codes: no list until a load succeeds.
  std::optional<ProductList> Products;
  int LastProductIndex = 0;

  // The message being viewed, edited or written: its header record, the
  // attribute word the header dialog edits, and the editor's text handed
  // from Save to Store or Append message.
  TMsgHeaderData MsgHeader;
  std::uint16_t EditAttr = 0;
  std::string EditedText;
  // A new message: appended by its first save; the addresses parsed then.
  bool Appended = false;
  packet::TFtnAddr NewOrig{};
  packet::TFtnAddr NewDest{};

  // Scene flags shared by the message windows and the close command.
  bool Stepping = false;
  bool ReopenPacketWindow = false;
  bool CloseCascade = true;
  bool MenuActive = false;
  bool MouseShown = true;

  // Command-line parameters (without the program name).
  std::vector<std::string> Params;

  std::string configPath() const { return ProgramDir + std::string(kConfigFileName); }
  // Shipped files: the data directory's own copy, else the installation's.
  std::string productCodesPath() const { return DataFilePath(ProgramDir, kProductCodeFileName); }
  std::string templatePath() const { return DataFilePath(ProgramDir, "QUAVERN.TPL"); }
};

extern AppState app;

// Back to a fresh state (tests reset every global at once through
// ResetProgramState in the shell).
void ResetAppState();

// The product name of the open packet ("Unknown" without a packet or a
// match); remembers the matching record in app.LastProductIndex.
std::string ProductName();

}  // namespace editor
