#include "exchange/write_target.h"

#include <memory>

#include "commands.h"
#include "kit/button.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "windows/choice_dialog.h"

namespace editor {

namespace {

// The buttons end the dialog with the kit's codes: Text file Yes, Printer
// OK (disabling OK greys it), System Clipboard Cancel, Fido MSG file No.
constexpr std::uint16_t kTextFileButton = kit::cmYes;
constexpr std::uint16_t kPrinterButton = kit::cmOK;
constexpr std::uint16_t kClipboardButton = kit::cmCancel;
constexpr std::uint16_t kMsgFileButton = kit::cmNo;
// Esc and the close box: none of the four.
constexpr std::uint16_t kNoButton = kit::cmClose;

// The clipboard choice ends the dialog with the kit's Cancel code, the
// same code the kit gives Esc and the close box. Those two end it with a
// code of their own here, so that leaving the dialog never copies.
class TWriteTargetDialog : public TChoiceDialog {
 public:
  using TChoiceDialog::TChoiceDialog;
  void HandleEvent(kit::TEvent& event) override {
    const bool esc = event.what == kit::evKeyDown && event.keyDown.keyCode == kit::kbEsc;
    const bool close = event.what == kit::evCommand && event.message.command == kit::cmClose &&
                       (event.message.infoPtr == nullptr || event.message.infoPtr == this);
    if (esc || close) {
      EndModal(kNoButton);
      ClearEvent(event);
      return;
    }
    TChoiceDialog::HandleEvent(event);
  }
};

}  // namespace

WriteTarget RunWriteTargetDialog(bool printerOpen) {
  auto d = std::make_unique<TWriteTargetDialog>(kit::TRect(2, 2, 25, 12), "");
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 1, 21, 3), "~T~ext file", kTextFileButton,
                                           kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 3, 21, 5), "~P~rinter", kPrinterButton,
                                           kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 5, 21, 7), "~S~ystem Clipboard",
                                           kClipboardButton, kit::bfNormal));
  d->Insert(std::make_unique<kit::TButton>(kit::TRect(1, 7, 21, 9), "~F~ido MSG file",
                                           kMsgFileButton, kit::bfNormal));
  d->SelectNext(false);
  if (!printerOpen) kit::DisableCommand(kPrinterButton);
  const std::uint16_t result = kit::deskTop->ExecView(d.get());
  d.reset();
  WriteTarget target = WriteTarget::None;
  switch (result) {
    case kTextFileButton:
      target = WriteTarget::TextFile;
      break;
    case kPrinterButton:
      target = WriteTarget::Printer;
      break;
    case kClipboardButton:
      target = WriteTarget::Clipboard;
      break;
    case kMsgFileButton:
      target = WriteTarget::MsgFile;
      break;
    default:
      break;
  }
  // The text-file and MSG-file dialogs have OK and Cancel buttons.
  if (target == WriteTarget::TextFile || target == WriteTarget::MsgFile)
    kit::EnableCommands({kit::cmOK, kit::cmCancel});
  kit::EnableCommand(kPrinterButton);
  return target;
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
  return 0;
}

}  // namespace editor
