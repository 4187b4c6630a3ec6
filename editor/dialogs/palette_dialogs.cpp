/*
 * Supplies the colour dialog's groups and runs the two palette commands on the palette of the
 * current mode. The mode comes from the program's palette setting, clamped into the three modes.
 * Both commands redraw the whole application only after the palette has changed.
 */
#include "dialogs/palette_dialogs.h"

#include <algorithm>
#include <span>

#include "dialogs/file_dialog.h"
#include "kit/file_dialog.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "settings/palettes.h"
#include "windows/dialog_data.h"

namespace editor {

namespace {

// One colour-dialog line: a shown name and the palette entry it edits.
struct NamedEntry {
  const char* name;
  std::uint8_t index;  // application palette entry, 1-based
};

// The message windows' colours: the kit's blue-window entries, the unnamed
// eighth of them as the tear line, and the program's own viewer entries.
constexpr NamedEntry kEditorViewer[] = {
    {"Frame passive", 8},     {"Frame active", 9},
    {"Frame icons", 10},      {"Scroll bar page", 11},
    {"Scroll bar icons", 12}, {"Normal text", 13},
    {"Selected text", 14},    {"Quoted text", kPalQuotedText},
    {"Tear line", 15},        {"Origin line", kPalOriginLine},
    {"Kludges", kPalKludges},
};

// The packet window's messages pane.
constexpr NamedEntry kOther[] = {
    {"Context", kPalContext},
    {"Infolist AddrLine", kPalInfolistAddrLine},
};

// Turns a table of named entries into colour items in the same order.
std::vector<kit::TColorItem> Items(std::span<const NamedEntry> entries) {
  std::vector<kit::TColorItem> items;
  for (const NamedEntry& e : entries) items.push_back({e.name, e.index});
  return items;
}

// Out-of-range settings pick the nearest mode; for example 5 gives mode 2 and -1 gives mode 0.
PaletteMode CurrentMode() {
  return static_cast<PaletteMode>(std::clamp(kit::TProgram::appPalette, 0, 2));
}

}  // namespace

std::vector<kit::TColorGroup> EditorColorGroups() {
  return {
      {"Desktop", kit::DesktopColorItems()},
      {"Menus", kit::MenuColorItems()},
      {"Dialogs", kit::DialogColorItems(kit::dpGrayDialog)},
      {"Editor/Viewer", Items(kEditorViewer)},
      {"Gray Windows", kit::WindowColorItems(kit::wpGrayWindow)},
      {"Cyan Windows", kit::WindowColorItems(kit::wpCyanWindow)},
      {"Cyan Dialogs", kit::DialogColorItems(kit::dpCyanDialog)},
      {"Blue Dialogs", kit::DialogColorItems(kit::dpBlueDialog)},
      {"Other", Items(kOther)},
  };
}

void EditPaletteDialog(Palettes& palettes) {
  if (!kit::application) return;
  // The palette being edited is the transfer record itself, and its size gives the dialog the
  // number of entries.
  AppPalette& pal = palettes.inUse(CurrentMode());
  // The dialog works on a copy and gives it back only on OK.
  if (ExecDialog(std::make_unique<kit::TColorDialog>(EditorColorGroups(), pal.size()), pal) !=
      kit::cmCancel)
    kit::application->RedrawAll();
}

void LoadPaletteDialog(Palettes& palettes) {
  if (!kit::application) return;
  // The pattern is also the initial input text, so a cancelled dialog leaves it unused.
  std::string name = "*.PAL";
  if (ExecFileDialog(name, "*.PAL", "External Palette", "~P~alette File", kit::fdOpenButton, 0) ==
      kit::cmCancel)
    return;
  // On failure the message names the file and no redraw happens.
  if (!ReadPaletteFile(name, palettes.inUse(CurrentMode()))) {
    kit::MessageBox(
        "\x03"
        "Error opening " +
            name,
        kit::mfError | kit::mfOKButton);
    return;
  }
  kit::application->RedrawAll();
}

}  // namespace editor
