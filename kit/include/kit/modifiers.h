// Which of Shift, Ctrl and Alt are held right now. Terminals only report
// modifiers together with a key, so this works on the Linux virtual console
// alone (which answers the question through ioctl(TIOCLINUX)); everywhere
// else the answer is "none" (0).
#pragma once

#include <cstdint>

namespace kit {

// kbLeftShift/kbRightShift, kbCtrlShift and kbAltShift (keys.h) held now on
// the console behind fd; 0 when fd is no Linux virtual console.
std::uint16_t heldModifiers(int fd = 0);

// The Linux console's shift-state byte (bits KG_SHIFT, KG_ALTGR, KG_CTRL,
// KG_ALT, KG_SHIFTL, KG_SHIFTR, KG_CTRLL, KG_CTRLR) as kit shift-state bits.
// AltGr counts as Alt.
std::uint16_t modifiersFromConsoleState(std::uint8_t state);

}  // namespace kit
