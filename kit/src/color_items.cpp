// The kit's standard colour items: the names of the application palette's
// entries for the desktop, menus, dialogs and windows.
#include "kit/color_dialog.h"
#include "kit/palette.h"

namespace kit {

namespace {

// Gives each name the next index in list order from first: the menu list gets 2 for "Normal" up to
// 7 for "Shortcut selected".
std::vector<TColorItem> numbered(std::initializer_list<const char*> names, int first) {
  std::vector<TColorItem> items;
  for (const char* n : names) items.push_back({n, static_cast<std::uint8_t>(first++)});
  return items;
}

}  // namespace

std::vector<TColorItem> DesktopColorItems() {
  // The desktop's single entry is palette index 1.
  return {{"Color", 1}};
}

std::vector<TColorItem> MenuColorItems() {
  return numbered(
      {"Normal", "Disabled", "Shortcut", "Selected", "Selected disabled", "Shortcut selected"}, 2);
}

std::vector<TColorItem> DialogColorItems(int dialogPalette) {
  // The 29 dialog names take 65 to 93 for the blue palette, 97 to 125 for cyan, and 33 to 61 for
  // any other value, gray included.
  const int first = dialogPalette == dpBlueDialog ? 65 : dialogPalette == dpCyanDialog ? 97 : 33;
  return numbered({"Frame/background", "Frame icons",    "Scroll bar page",  "Scroll bar icons",
                   "Static text",      "Label normal",   "Label selected",   "Label shortcut",
                   "Button normal",    "Button default", "Button selected",  "Button disabled",
                   "Button shortcut",  "Button shadow",  "Cluster normal",   "Cluster selected",
                   "Cluster shortcut", "Input normal",   "Input selected",   "Input arrow",
                   "History button",   "History sides",  "History bar page", "History bar icons",
                   "List normal",      "List focused",   "List selected",    "List divider",
                   "Information pane"},
                  first);
}

std::vector<TColorItem> WindowColorItems(int windowPalette) {
  // The six window names take 16 to 21 for cyan, 24 to 29 for gray and 8 to 13 for any other
  // value.
  const int first = windowPalette == wpCyanWindow ? 16 : windowPalette == wpGrayWindow ? 24 : 8;
  return numbered({"Frame passive", "Frame active", "Frame icons", "Scroll bar page",
                   "Scroll bar icons", "Normal text"},
                  first);
}

}  // namespace kit
