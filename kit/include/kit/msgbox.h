// Message boxes: a centred dialog with a text and up to four buttons.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/geometry.h"

namespace kit {

enum : std::uint16_t {
  // Style: the title.
  mfWarning = 0x0000,
  mfError = 0x0001,
  mfInformation = 0x0002,
  mfConfirmation = 0x0003,
  // Buttons, shown in this order.
  mfYesButton = 0x0100,
  mfNoButton = 0x0200,
  mfOKButton = 0x0400,
  mfCancelButton = 0x0800,
  mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
  mfOKCancel = mfOKButton | mfCancelButton,
};

// Runs the box modally on the desktop and returns cmOK, cmCancel, cmYes or
// cmNo (cmCancel also for Esc). A text line starting with byte 3 is centred.
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);
std::uint16_t MessageBoxRect(const TRect& r, std::string_view text, std::uint16_t options);

}  // namespace kit
