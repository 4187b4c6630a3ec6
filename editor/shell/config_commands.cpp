/*
 * Runs the configuration commands on the application's Settings. RetrieveConfiguration reads the
 * character-set rule, then the configuration file with the current mode's palette, reports the
 * load outcome in a box, disables packet commands when no packet is open and reopens the printer.
 * Both save commands pass the same mode and palette to SaveConfiguration.
 */
#include "shell/config_commands.h"

#include "settings/msg_charsets.h"

#include <algorithm>
#include <string>

#include "commands.h"
#include "kit/command_set.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "settings/printer.h"
#include "shell/editor_app.h"
#include "shell/packet_ops.h"
#include "windows/error_box.h"

namespace editor {

namespace {

// Maps TProgram::appPalette onto a PaletteMode, clamping out-of-range values: 5 becomes 2, -1
// becomes 0.
PaletteMode CurrentMode() {
  return static_cast<PaletteMode>(std::clamp(kit::TProgram::appPalette, 0, 2));
}

}  // namespace

void RetrieveConfiguration(TEditorApp& editorApp) {
  Settings& settings = editorApp.settings();
  const MsgCharsetRule charsets = ReadMsgCharsetRule(MsgCharsetSourcesOf(settings.programDir));
  settings.charsets = charsets.rule;
  settings.screenCharset = charsets.screen;
  // Only the first problem is shown.
  if (!charsets.problems.empty())
    kit::MessageBox(charsets.problems.front(), kit::mfError | kit::mfOKButton);
  switch (LoadConfiguration(settings.configPath(), settings.config,
                            settings.palettes.inUse(CurrentMode()), settings.monoMode)) {
    case ConfigLoadOutcome::Loaded:
      // In monochrome mode the palettes are not read, so no redraw is needed.
      if (!settings.monoMode) editorApp.RedrawAll();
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
  if (!editorApp.session().hasPacket())
    kit::DisableCommands({kit::cmSave, kit::cmSaveAs, cmReloadPacket, cmPacketInfo});
  const TConfigRecord& config = settings.config;
  // The printer is reopened only while WindowCount() is below 3 and the configuration names a
  // device with cfPrinter set; otherwise the device stays as it was.
  if (WindowCount() < 3 && !config.printer.empty() && (config.options & cfPrinter)) {
    settings.printer.close();
    std::string why;
    if (!settings.printer.open(config.printer.str(), &why))
      kit::MessageBox(PrinterOpenErrorText(config.printer.str(), why),
                      kit::mfError | kit::mfOKButton);
  }
}

bool SaveConfigurationNow(Settings& settings) {
  const bool ok =
      SaveConfiguration(settings.configPath(), settings.config,
                        settings.palettes.inUse(CurrentMode()), CurrentMode(), settings.forcedSave);
  if (!ok) ErrorBox(ConfigSaveErrorText());
  return ok;
}

void SaveConfigurationCommand(Settings& settings) {
  // Set before asking, so it stays set even when the answer is No.
  settings.forcedSave = true;
  if (kit::MessageBox("\x03"
                      "Are you sure want to save?",
                      kit::mfConfirmation | kit::mfYesButton | kit::mfNoButton) == kit::cmYes)
    SaveConfigurationNow(settings);
}

}  // namespace editor
