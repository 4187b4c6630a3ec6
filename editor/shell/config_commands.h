// The configuration commands of the application: Retrieve configuration,
// Save configuration (with its question) and the shutdown save.
#pragma once

namespace editor {

class TEditorApp;
struct Settings;

// Reads the rule for messages' character sets (CHARSET.CFG and the environment), and
// QUAVERN.INI from the data directory into the configuration (and,
// unless in monochrome mode, the palette in use); a missing or wrong-sized
// file is made anew. Shows the "Invalid ", "Error opening " and (when
// writing the new file failed) "Error saving " boxes, and a printer device
// that does not open with its reason.
void RetrieveConfiguration(TEditorApp& editorApp);

// Saves the configuration in full or only its options (see
// SaveConfiguration); shows "Error saving QUAVERN.INI" on failure.
bool SaveConfigurationNow(Settings& settings);

// Shift+F9: sets the forced-save mark and asks "Are you sure want to save?".
void SaveConfigurationCommand(Settings& settings);

}  // namespace editor
