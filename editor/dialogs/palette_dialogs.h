// The Colors commands: the colour dialog with the program's colour groups
// on the palette in use, and loading a palette file into it.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/color_dialog.h"
#include "settings/palettes.h"

namespace editor {

// The groups of the colour dialog, in the order shown: the kit's standard
// lists where the program keeps the kit's meaning, and the program's own
// lists for the message windows ("Editor/Viewer") and the packet window
// ("Other").
std::vector<kit::TColorGroup> EditorColorGroups();

// cmEditPalette: runs the colour dialog on the palette of the current mode;
// OK writes the edited entries back and redraws the whole application,
// Cancel leaves the palette as it was.
void EditPaletteDialog(Palettes& palettes);

// cmLoadPalette: the "External Palette" file dialog on *.PAL; the chosen
// file's bytes go into the palette of the current mode and the application
// is redrawn. A file that cannot be opened gives "Error opening " + name
// and changes nothing.
void LoadPaletteDialog(Palettes& palettes);

}  // namespace editor
