/*
 * Turns Down and Up into Tab and Shift+Tab before the base dialog handles them; every other event
 * passes unchanged.
 */
#include "windows/choice_dialog.h"

#include "kit/keys.h"

namespace editor {

TChoiceDialog::TChoiceDialog(const kit::TRect& bounds, std::string_view title)
    : kit::TDialog(bounds, title) {}

void TChoiceDialog::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown) {
    if (event.keyDown.keyCode == kit::kbDown) {
      // The whole event is replaced, so the base dialog sees a real Tab key.
      event = kit::TEvent::key(kit::kbTab);
    } else if (event.keyDown.keyCode == kit::kbUp) {
      event = kit::TEvent::key(kit::kbShiftTab);
    }
  }
  kit::TDialog::HandleEvent(event);
}

}  // namespace editor
