#include "kit/modifiers.h"

#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

#include "kit/keys.h"

namespace kit {

std::uint16_t modifiersFromConsoleState(std::uint8_t state) {
  auto has = [state](int bit) { return (state & (1u << bit)) != 0; };
  std::uint16_t out = 0;
  if (has(KG_SHIFTR)) out |= kbRightShift;
  if (has(KG_SHIFTL) || (has(KG_SHIFT) && !has(KG_SHIFTR))) out |= kbLeftShift;
  if (has(KG_CTRL) || has(KG_CTRLL) || has(KG_CTRLR)) out |= kbCtrlShift;
  if (has(KG_ALT) || has(KG_ALTGR)) out |= kbAltShift;
  return out;
}

std::uint16_t heldModifiers(int fd) {
  // The subcode goes in the first byte; the answer comes back in it. Any
  // other terminal (a pty, a pipe, a file) refuses the call.
  char arg = TIOCL_GETSHIFTSTATE;
  if (ioctl(fd, TIOCLINUX, &arg) != 0) return 0;
  return modifiersFromConsoleState(static_cast<std::uint8_t>(arg));
}

}  // namespace kit
