#include "shell/config_commands.h"

#include <algorithm>
#include <string>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "session/app_state.h"
#include "settings/printer.h"
#include "shell/editor_app.h"
#include "shell/packet_ops.h"
#include "windows/error_box.h"

namespace editor {

namespace {

PaletteMode CurrentMode() {
  return static_cast<PaletteMode>(std::clamp(kit::TProgram::appPalette, 0, 2));
}

}  // namespace

void RetrieveConfiguration() {
  switch (
      LoadConfiguration(app.configPath(), app.Config, PaletteInUse(CurrentMode()), app.MonoMode)) {
    case ConfigLoadOutcome::Loaded:
      if (kit::application && !app.MonoMode) kit::application->RedrawAll();
      break;
    case ConfigLoadOutcome::Invalid:
      ErrorBox(ConfigInvalidText());
      break;
    case ConfigLoadOutcome::CreateFailed:
      ErrorBox(ConfigOpenErrorText());
      break;
    case ConfigLoadOutcome::WriteFailed:
      ErrorBox(ConfigSaveErrorText());
      break;
    case ConfigLoadOutcome::Created:
      break;
  }
  // The packet commands go off only while there is no packet: a packet that
  // is open stays savable after the settings were read again.
  if (!app.Packet) kit::DisableCommands({kit::cmSave, kit::cmSaveAs, cmReloadPacket, cmPacketInfo});
  if (WindowCount() < 3 && !app.Config.printer.empty() && (app.Config.options & cfPrinter)) {
    ClosePrinterDevice();
    std::string why;
    if (!OpenPrinterDevice(app.Config.printer.str(), &why))
      kit::MessageBox(PrinterOpenErrorText(app.Config.printer.str(), why),
                      kit::mfError | kit::mfOKButton);
  }
}

bool SaveConfigurationNow() {
  const bool ok = SaveConfiguration(app.configPath(), app.Config, PaletteInUse(CurrentMode()),
                                    CurrentMode(), app.ForcedSave);
  if (!ok) ErrorBox(ConfigSaveErrorText());
  return ok;
}

void SaveConfigurationCommand() {
  app.ForcedSave = true;
  if (kit::MessageBox("\x03"
                      "Are you sure want to save?",
                      kit::mfConfirmation | kit::mfYesButton | kit::mfNoButton) == kit::cmYes)
    SaveConfigurationNow();
}

}  // namespace editor
