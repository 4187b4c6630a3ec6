// A set of enabled commands. Commands 0-255 are tracked one bit each; any
// higher command counts as enabled, whatever is done to it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace kit {

class TCommandSet {
 public:
  TCommandSet() { cmds_.fill(0); }
  static TCommandSet all();  // every trackable command enabled

  bool has(std::uint16_t cmd) const;
  void enableCmd(std::uint16_t cmd);
  void disableCmd(std::uint16_t cmd);
  void enableCmd(const TCommandSet& s);
  void disableCmd(const TCommandSet& s);
  bool isEmpty() const;

  TCommandSet& operator+=(std::uint16_t cmd) {
    enableCmd(cmd);
    return *this;
  }
  TCommandSet& operator-=(std::uint16_t cmd) {
    disableCmd(cmd);
    return *this;
  }
  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

 private:
  std::array<std::uint8_t, 32> cmds_;
};

// The set a program starts with: everything but the window commands (close,
// zoom, resize, next, previous), which a selected window turns on.
TCommandSet InitialCommands();

// The program-wide set that menus, status items and buttons follow. A change
// is flagged; the program's idle pass then broadcasts cmCommandSetChanged once.
bool CommandEnabled(std::uint16_t cmd);
void EnableCommand(std::uint16_t cmd);
void DisableCommand(std::uint16_t cmd);
void EnableCommands(std::initializer_list<std::uint16_t> cmds);
void DisableCommands(std::initializer_list<std::uint16_t> cmds);
void GetCommands(TCommandSet& out);
void SetCommands(const TCommandSet& s);
// True once after any change; the idle pass reads and clears it.
bool TakeCommandSetChanged();

}  // namespace kit
