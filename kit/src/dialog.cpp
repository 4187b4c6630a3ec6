/*
 * Implements a dialog as a window with no number that can be moved and closed but doesn't grow
 * with its owner. Its palette maps onto one of three 32-entry ranges chosen by the palette field.
 * Esc posts cmCancel and Enter broadcasts cmDefault; OK, Cancel, Yes and No end a modal dialog
 * with that command as its result.
 */
#include "kit/dialog.h"

#include "kit/keys.h"

namespace kit {

TDialog::TDialog(const TRect& bounds, std::string_view aTitle)
    : TWindow(bounds, aTitle, wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
  palette = dpGrayDialog;
}

const TPalette& TDialog::GetPalette() const {
  static const TPalette gray = TPalette::range(32, 32);
  static const TPalette blue = TPalette::range(64, 32);
  static const TPalette cyan = TPalette::range(96, 32);
  // Any value other than blue or cyan gets the gray range.
  switch (palette) {
    case dpBlueDialog:
      return blue;
    case dpCyanDialog:
      return cyan;
    default:
      return gray;
  }
}

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      PutEvent(TEvent::command(cmCancel));
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbEnter) {
      PutEvent(TEvent::broadcast(cmDefault));
      ClearEvent(event);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // Only a modal dialog ends on these; otherwise the command stays uncleared and goes on.
        if (state & sfModal) {
          EndModal(event.message.command);
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

bool TDialog::Valid(std::uint16_t command) {
  // Cancel is always accepted, so no subview's Valid can stop the dialog from being cancelled.
  if (command == cmCancel) return true;
  return TGroup::Valid(command);
}

}  // namespace kit
