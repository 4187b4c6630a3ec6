#include "windows/pkt_header_dialog.h"

#include "commands.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "session/packet_session.h"
#include "windows/color_text.h"

namespace editor {

TPktHeaderDialog::TPktHeaderDialog(const kit::TRect& bounds, std::string_view title,
                                   PacketSession& session, Settings& settings)
    : kit::TDialog(bounds, title), session_(session), settings_(settings) {}

// Save header writes the pane's record, which the pane fills only when it
// is applied: so the values on screen are checked and applied first, or
// Save would write what the fields held before they were edited.
bool TPktHeaderDialog::applyForSave() {
  if (!Valid(kit::cmOK)) return false;  // the field's box was shown
  kit::Message(kit::application, kit::evCommand, cmApplyHeader, nullptr);
  return true;
}

void TPktHeaderDialog::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evCommand && event.message.command == kit::cmSave) {
    if (applyForSave()) kit::Message(kit::application, kit::evCommand, cmSaveHeader, nullptr);
    ClearEvent(event);
    return;
  }
  if (event.what == kit::evCommand && event.message.command == cmSaveHeader && !applyForSave()) {
    ClearEvent(event);  // the "Save" button: nothing is saved until the fields are complete
    return;
  }
  if (event.what == kit::evBroadcast && event.message.command == cmHeaderPaneOpen) {
    ClearEvent(event);
    return;
  }
  if (event.what == kit::evBroadcast && event.message.command == cmProductChanged) {
    if (productName) {
      productName->Text = PacketProductName(session_, settings_);
      productName->DrawView();
    }
    return;  // every pane that shows it hears it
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

}  // namespace editor
