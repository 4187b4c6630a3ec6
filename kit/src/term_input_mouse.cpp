// Mouse reports: SGR and X10, clicks, double clicks, wheel and motion.
#include "kit/term_input.h"

#include "kit/keys.h"
#include "term_input_detail.h"

namespace kit {

using namespace term_input_detail;

void TermInput::sgrMouse(int b, int x, int y, bool release) {
  mouseEvent(b, TPoint{x, y}, release);
}

void TermInput::x10Mouse(int b, int x, int y) {
  // X10 reports every release as button 3 without saying which one.
  if ((b & 0x43) == 3 && !(b & 32)) {
    mouseEvent(b, TPoint{x, y}, true);
    return;
  }
  mouseEvent(b, TPoint{x, y}, false);
}

void TermInput::mouseEvent(int b, TPoint where, bool release) {
  if (b < 0 || where.x < 0 || where.y < 0) return;  // outside what a screen can be
  unsigned mods = 0;
  if (b & 4) mods |= mShift;
  if (b & 8) mods |= mAlt;
  if (b & 16) mods |= mCtrl;
  const int button = b & 3;
  static constexpr std::uint8_t kButtons[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  const std::uint8_t mask = kButtons[button];
  TEvent ev;
  ev.mouse.where = where;
  ev.mouse.controlKeyState = stateFrom(mods);

  if (b & 64) {  // the wheel: 64 up, 65 down, 66 left, 67 right
    if (release) return;
    static constexpr std::uint8_t kWheel[4] = {meWheelUp, meWheelDown, meWheelLeft, meWheelRight};
    ev.what = evMouseWheel;
    ev.mouse.eventFlags = kWheel[button];
    ev.mouse.buttons = buttons_;
  } else if (b & 32) {  // motion, with the button held or (any-event mode) none
    buttons_ = mask;
    if (where == lastWhere_) return;  // nothing new for the views
    ev.what = evMouseMove;
    ev.mouse.eventFlags = meMouseMoved;
    ev.mouse.buttons = buttons_;
  } else if (release) {
    // SGR names the button released; X10 does not (mask 0): all are up.
    buttons_ = mask ? static_cast<std::uint8_t>(buttons_ & ~mask) : 0;
    ev.what = evMouseUp;
    ev.mouse.buttons = buttons_;
  } else {
    if (!mask) return;
    buttons_ |= mask;
    const bool again = mask == lastPressButton_ && where == lastPressWhere_ &&
                       now_ - lastPressTime_ <= doubleClickDelay_ && clicks_ > 0;
    clicks_ = again ? clicks_ + 1 : 1;
    if (clicks_ > 3) clicks_ = 1;
    lastPressButton_ = mask;
    lastPressWhere_ = where;
    lastPressTime_ = now_;
    lastRepeat_ = now_;
    ev.what = evMouseDown;
    ev.mouse.buttons = buttons_;
    ev.mouse.eventFlags = clicks_ == 2 ? meDoubleClick : clicks_ == 3 ? meTripleClick : 0;
  }
  lastWhere_ = where;
  events_.push_back(ev);
}

bool TermInput::autoRepeat(TEvent& ev) {
  if (buttons_ == 0 || now_ - lastPressTime_ < kRepeatDelay) return false;
  if (now_ - lastRepeat_ < kRepeatInterval) return false;
  lastRepeat_ = now_;
  ev = TEvent::mouseEvent(evMouseAuto, lastWhere_, buttons_);
  return true;
}

}  // namespace kit
