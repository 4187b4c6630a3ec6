// Command numbers of the kit. Programs number their own commands outside the
// ranges used here. Commands 0-255 can be disabled (see command_set.h); higher
// numbers are always enabled.
#pragma once

#include <cstdint>

namespace kit {

enum : std::uint16_t {
  cmValid = 0,
  cmQuit = 1,
  cmError = 2,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmHelp = 9,

  // Dialog results.
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,

  // Editing and window commands, handled by the views that care.
  cmCut = 20,
  cmCopy = 21,
  cmPaste = 22,
  cmUndo = 23,
  cmClear = 24,
  cmTile = 25,
  cmCascade = 26,
  cmRedo = 27,

  // File commands of a program; the kit only numbers them.
  cmNew = 30,
  cmOpen = 31,
  cmSave = 32,
  cmSaveAs = 33,
  cmSaveAll = 34,
  cmChDir = 35,
  cmDosShell = 36,
  cmCloseAll = 37,

  // The editor's searching (see TEditor::Find).
  cmFind = 82,
  cmReplace = 83,
  cmSearchAgain = 84,

  // Broadcasts.
  cmReceivedFocus = 50,
  cmReleasedFocus = 51,
  cmCommandSetChanged = 52,
  cmScrollBarChanged = 53,
  cmScrollBarClicked = 54,
  cmSelectWindowNum = 55,
  cmListItemSelected = 56,
  cmRecordHistory = 60,

  // Broadcasts used inside the kit's controls.
  cmGrabDefault = 61,     // a button takes over the default role
  cmReleaseDefault = 62,  // and gives it back

  // File dialog: broadcasts among its parts, and its results.
  cmFileFocused = 102,        // the file list focused an entry (infoPtr: the entry)
  cmFileDoubleClicked = 103,  // an entry was chosen in the list
  cmFileOpen = 800,
  cmFileReplace = 801,
  cmFileClear = 802,
  cmFileInit = 803,  // Valid before the dialog runs: read the directory
};

// Help context of a view without one.
enum : std::uint16_t {
  hcNoContext = 0,
  hcDragging = 1,
};

}  // namespace kit
