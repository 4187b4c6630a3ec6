/*
 * Shows the four write-target buttons in a modal dialog and turns the button pressed into a
 * WriteTarget, which WriteOutCommand maps to the command that does the writing. Each button's
 * command ends the dialog through TWriteTargetDialog, and TargetOf reads the result back; any
 * other result means no target. The Printer command is disabled only while the dialog runs.
 */
#include "exchange/write_target.h"

#include <memory>

#include "commands.h"
#include "kit/button.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/program.h"
#include "windows/choice_dialog.h"

namespace editor {

namespace {

// Each button ends the dialog with a result of its own; Esc (cmCancel) and
// the close box (cmClose) end it with the kit's codes, which choose none.
class TWriteTargetDialog : public TChoiceDialog {
 public:
  using TChoiceDialog::TChoiceDialog;
  // The base class sees the event first; only a command it left unhandled, while the dialog is
  // modal, ends it, and clearing the event keeps it from reaching other views.
  void HandleEvent(kit::TEvent& event) override {
    TChoiceDialog::HandleEvent(event);
    if (event.what != kit::evCommand || !(state & kit::sfModal)) return;
    switch (event.message.command) {
      case cmTargetTextFile:
      case cmTargetPrinter:
      case cmTargetClipboard:
      case cmTargetMsgFile:
        EndModal(event.message.command);
        ClearEvent(event);
        break;
      default:
        break;
    }
  }
};

WriteTarget TargetOf(std::uint16_t result) {
  switch (result) {
    case cmTargetTextFile:
      return WriteTarget::TextFile;
    case cmTargetPrinter:
      return WriteTarget::Printer;
    case cmTargetClipboard:
      return WriteTarget::Clipboard;
    case cmTargetMsgFile:
      return WriteTarget::MsgFile;
    default:
      return WriteTarget::None;
  }
}

}  // namespace

WriteTarget RunWriteTargetDialog(bool printerOpen) {
  auto d = std::make_unique<TWriteTargetDialog>(kit::TRect(2, 2, 25, 12), "");
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 1, 21, 3), "~T~ext file", cmTargetTextFile,
                                           kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 3, 21, 5), "~P~rinter", cmTargetPrinter,
                                           kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 5, 21, 7), "~S~ystem Clipboard",
                                           cmTargetClipboard, kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 7, 21, 9), "~F~ido MSG file",
                                           cmTargetMsgFile, kit::bfNormal));
  d->SelectNext(false);
  // A disabled command greys its button, so Printer cannot be pressed while no printer is open.
  if (!printerOpen) kit::DisableCommand(cmTargetPrinter);
  const std::uint16_t result = kit::deskTop->ExecView(d.get());
  d.reset();
  // cmTargetPrinter is enabled again on every return, after the dialog is destroyed, whatever
  // printerOpen was.
  kit::EnableCommand(cmTargetPrinter);
  return TargetOf(result);
}

std::uint16_t WriteOutCommand(WriteTarget target) {
  switch (target) {
    case WriteTarget::TextFile:
      return cmWriteText;
    case WriteTarget::Printer:
      return cmPrintMsg;
    case WriteTarget::Clipboard:
      return cmCopyClipboard;
    case WriteTarget::MsgFile:
      return cmExportMsg;
    case WriteTarget::None:
      break;
  }
  // None, or any value outside the enumeration, gives 0, no command.
  return 0;
}

}  // namespace editor
