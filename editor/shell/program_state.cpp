/*
 * Puts the application state, palettes, printer, clipboard, save name, file name buffer, packet
 * hooks, command set, palette mode and history back to their starting values.
 */
#include "shell/program_state.h"

#include "dialogs/file_dialog.h"
#include "exchange/app_clipboard.h"
#include "exchange/save_dialogs.h"
#include "kit/command_set.h"
#include "kit/history.h"
#include "kit/program.h"
#include "session/app_state.h"
#include "settings/palettes.h"
#include "settings/printer.h"
#include "shell/packet_ops.h"

namespace editor {

void ResetProgramState() {
  ResetAppState();
  ResetPalettes();
  ResetPrinterDevice();
  SetAppClipboard(nullptr);
  SaveNameRecord() = {};
  FileNameBuffer().clear();
  SetPacketSaveHooks({});
  SetPacketOpenHooks({});
  // The kit's initial command set replaces whatever was enabled or disabled, and
  // TakeCommandSetChanged is called right after it.
  kit::SetCommands(kit::InitialCommands());
  kit::TakeCommandSetChanged();
  kit::TProgram::appPalette = kit::apColor;
  kit::ClearHistory();
}

}  // namespace editor
