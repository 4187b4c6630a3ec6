// The terminal backend: ncursesw for output and terminal modes, the kit's
// own decoder (term_input.h) for the raw input bytes, xterm mouse reporting
// (SGR, any motion), the screen code page for the OEM bytes the program draws and the
// keys it is sent. Curses types stay inside the implementation.
#pragma once

#include <memory>
#include <string>

#include "kit/backend.h"

namespace kit {

class NcursesBackend : public Backend {
 public:
  // codePage names the OEM code page of the screen cells and typed text.
  explicit NcursesBackend(std::string codePage = "CP437");
  ~NcursesBackend() override;

  // Takes the terminal (raw mode, mouse on). False when there is none; the
  // backend is then unusable. Installs handlers that give the terminal back
  // on exit and on fatal signals.
  bool start();
  // Gives the terminal back for good (also done by the destructor).
  void stop();

  TPoint size() const override;
  std::shared_ptr<const CodePage> codePage() const override;
  void setAllCharacters(bool on) override;
  void flush(const Screen& screen) override;
  bool getEvent(TEvent& event, int timeoutMs) override;
  bool takeResize() override;
  void suspend() override;
  void resume() override;
  void beep() override;
  std::uint16_t modifiers() override;
  void showMouse(bool on) override;
  // OSC 52 (xterm, tmux with set-clipboard on, kitty, foot, WezTerm, ...).
  bool setClipboard(std::string_view utf8) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
