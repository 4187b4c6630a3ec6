/*
 * Builds and runs a modal message dialog. The low two bits of options pick the title, and the bits
 * from 0x0100 up add Yes, No, OK and Cancel buttons, centred on one row. It returns the command of
 * the closing button, or cmCancel when there is neither a desktop nor an application to run it.
 */
#include "kit/msgbox.h"

#include <vector>

#include "kit/button.h"
#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/program.h"
#include "kit/static_text.h"

namespace kit {

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
  TRect r(0, 0, 40, 9);
  // Centres a 40 by 9 box on the desktop; without a desktop it stays at the top-left corner.
  if (deskTop) r.move((deskTop->size.x - r.b.x) / 2, (deskTop->size.y - r.b.y) / 2);
  return MessageBoxRect(r, text, options);
}

std::uint16_t MessageBoxRect(const TRect& r, std::string_view text, std::uint16_t options) {
  static const char* const titles[] = {"Warning", "Error", "Information", "Confirm"};
  static const char* const names[] = {"~Y~es", "~N~o", "O~K~", "Cancel"};
  static const std::uint16_t commands[] = {cmYes, cmNo, cmOK, cmCancel};

  auto* dialog = new TDialog(r, titles[options & 3]);
  dialog->Insert(new TStaticText(TRect(3, 2, dialog->size.x - 2, dialog->size.y - 3), text));
  std::vector<TButton*> buttons;
  // Starting at -2 means that adding width plus gap for each button gives the total without a
  // trailing gap. Two 10-wide buttons give 22, which starts at (40 - 22) / 2 = 9 in a dialog 40
  // wide.
  int x = -2;
  for (int i = 0; i < 4; ++i) {
    if (options & (0x0100 << i)) {
      buttons.push_back(new TButton(TRect(0, 0, 10, 2), names[i], commands[i], bfNormal));
      x += buttons.back()->size.x + 2;
    }
  }
  x = (dialog->size.x - x) / 2;
  for (TButton* b : buttons) {
    b->origin = {x, dialog->size.y - 3};
    dialog->Insert(b);
    x += b->size.x + 2;
  }
  dialog->SelectNext(false);
  std::uint16_t result = cmCancel;
  if (deskTop)
    result = deskTop->ExecView(dialog);
  else if (application)
    result = application->ExecView(dialog);
  Destroy(dialog);
  return result;
}

}  // namespace kit
