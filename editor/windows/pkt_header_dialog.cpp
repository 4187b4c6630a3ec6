#include "windows/pkt_header_dialog.h"

#include "kit/keys.h"
#include "kit/program.h"
#include "shell/app_state.h"
#include "shell/commands.h"

namespace editor {

TPktHeaderDialog::TPktHeaderDialog(const kit::TRect& bounds, std::string_view title)
    : kit::TDialog(bounds, title) {}

void TPktHeaderDialog::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evCommand && event.message.command == kit::cmSave) {
    kit::Message(kit::application, kit::evCommand, cmSaveHeader, nullptr);
    ClearEvent(event);
    return;
  }
  if (event.what == kit::evBroadcast && event.message.command == cmHeaderPaneOpen) {
    ClearEvent(event);
    return;
  }
  if (event.what == kit::evCommand && event.message.command == kit::cmClose &&
      (!event.message.infoPtr || event.message.infoPtr == this)) {
    // A field that does not complete its picture keeps the pane open (its
    // validator says so) and must not reach the header.
    if (!Valid(kit::cmClose)) {
      ClearEvent(event);
      return;
    }
    kit::Message(kit::application, kit::evCommand, cmApplyHeader, nullptr);  // then it closes
  }
  if (event.what == kit::evKeyDown) {
    if (event.keyDown.keyCode == kit::kbDown)
      event = kit::TEvent::key(kit::kbTab);
    else if (event.keyDown.keyCode == kit::kbUp)
      event = kit::TEvent::key(kit::kbShiftTab);
  }
  kit::TDialog::HandleEvent(event);
}

void TPktHeaderDialog::Done() {
  if (app.HeaderPane == this) {
    app.HeaderPane = nullptr;
    app.ProductNameView = nullptr;
  }
  kit::TDialog::Done();
}

}  // namespace editor
