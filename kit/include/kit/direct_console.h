// The plain terminal while the kit's screen is suspended (TProgram::Suspend):
// a program draws straight onto it, text at cell positions in DOS colours,
// and waits for any key or mouse action. Open takes the terminal's second
// screen in a mode where every key and mouse action arrives at once and
// nothing echoes; Close gives back what Open found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/geometry.h"

namespace kit {

// Text at a cell (0-based column and row) in a DOS attribute.
struct ConsoleText {
  TPoint at;
  std::string text;
  std::uint8_t attr = 0x07;
};

class DirectConsole {
 public:
  virtual ~DirectConsole() = default;
  // False when there is no terminal to draw on.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual TPoint Size() const = 0;
  // Clears the screen to `background` (a DOS attribute) and shows the texts,
  // in one piece. Text beyond the right edge is cut off.
  virtual void ShowFrame(const std::vector<ConsoleText>& texts, std::uint8_t background) = 0;
  // Waits up to `ms` milliseconds; true as soon as a key or mouse action
  // arrives (it is left unread).
  virtual bool WaitInput(int ms) = 0;
  // Reads and drops every key and mouse report waiting.
  virtual void DrainInput() = 0;
};

// The DirectConsole of the process's own terminal (standard input and
// output). A fatal signal while it is open gives the terminal back too.
class TerminalConsole : public DirectConsole {
 public:
  ~TerminalConsole() override;
  bool Open() override;
  void Close() override;
  TPoint Size() const override;
  void ShowFrame(const std::vector<ConsoleText>& texts, std::uint8_t background) override;
  bool WaitInput(int ms) override;
  void DrainInput() override;

  // The escape sequences ShowFrame writes for a screen of `size` (tests).
  static std::string FrameBytes(const std::vector<ConsoleText>& texts, std::uint8_t background,
                                TPoint size);

 private:
  bool open_ = false;
};

}  // namespace kit
