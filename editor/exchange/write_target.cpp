#include "exchange/write_target.h"

#include "commands.h"
#include "kit/button.h"
#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "settings/printer.h"
#include "windows/choice_dialog.h"

namespace editor {

namespace {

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
      EndModal(kNoTarget);
      ClearEvent(event);
      return;
    }
    TChoiceDialog::HandleEvent(event);
  }
};

}  // namespace

void RunWriteTargetDialog() {
  auto* d = new TWriteTargetDialog(kit::TRect(2, 2, 25, 12), "");
  d->Insert(new kit::TButton(kit::TRect(1, 1, 21, 3), "~T~ext file", kit::cmYes, kit::bfNormal));
  d->Insert(new kit::TButton(kit::TRect(1, 3, 21, 5), "~P~rinter", kit::cmOK, kit::bfNormal));
  d->Insert(new kit::TButton(kit::TRect(1, 5, 21, 7), "~S~ystem Clipboard", kit::cmCancel,
                             kit::bfNormal));
  d->Insert(new kit::TButton(kit::TRect(1, 7, 21, 9), "~F~ido MSG file", kit::cmNo, kit::bfNormal));
  d->SelectNext(false);
  if (!PrinterOpen()) kit::DisableCommand(kit::cmOK);
  const std::uint16_t result = kit::deskTop->ExecView(d);
  delete d;
  switch (result) {
    case kit::cmYes:
      kit::EnableCommands({kit::cmOK, kit::cmCancel});
      kit::application->PutEvent(kit::TEvent::command(cmWriteText));
      break;
    case kit::cmNo:
      kit::EnableCommands({kit::cmOK, kit::cmCancel});
      kit::application->PutEvent(kit::TEvent::command(cmExportMsg));
      break;
    case kit::cmOK:
      kit::application->PutEvent(kit::TEvent::command(cmPrintMsg));
      break;
    case kit::cmCancel:
      kit::application->PutEvent(kit::TEvent::command(cmCopyClipboard));
      break;
    default:
      break;
  }
  kit::EnableCommand(kit::cmOK);
}

}  // namespace editor
