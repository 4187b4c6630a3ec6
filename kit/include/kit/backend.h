// What the views need from a terminal. The program draws into a Screen and
// hands it to the backend to show; events come back as TEvent values.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kit/event.h"
#include "kit/screen.h"

namespace kit {

class Backend {
 public:
  virtual ~Backend() = default;

  // Size in cells at this moment.
  virtual TPoint size() const = 0;
  // The code page of the OEM bytes the program draws and of the keys it is sent (CP437
  // unless the backend was given another).
  virtual std::shared_ptr<const CodePage> codePage() const { return DefaultCodePage(); }
  // Typed characters the code page cannot hold come as key events with only
  // KeyDownEvent::text set (for views that take text of any set); off, they are dropped.
  virtual void setAllCharacters(bool) {}
  // Shows the screen (only what changed, where the backend can tell).
  virtual void flush(const Screen& screen) = 0;
  // Waits up to timeoutMs (0: just look) for one event; false when none came.
  virtual bool getEvent(TEvent& event, int timeoutMs) = 0;
  // True once after the terminal changed size; size() then tells the new one.
  virtual bool takeResize() { return false; }
  // Gives the terminal back (for a shell or direct output) and takes it again.
  virtual void suspend() {}
  virtual void resume() {}
  virtual void beep() {}
  // Shift/Ctrl/Alt held right now (kbShift, kbCtrlShift, kbAltShift), where the
  // platform can tell; 0 elsewhere.
  virtual std::uint16_t modifiers() { return 0; }
  // Shows or hides the mouse pointer where the terminal draws one.
  virtual void showMouse(bool) {}
  // Puts UTF-8 text on the terminal's clipboard (OSC 52) where the backend
  // talks to a terminal; false where it cannot.
  virtual bool setClipboard(std::string_view) { return false; }
  // True when no more events will ever come (a finished test script): modal
  // loops then end with cmCancel and Run returns.
  virtual bool exhausted() const { return false; }
};

}  // namespace kit
