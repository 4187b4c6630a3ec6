/*
 * Keeps one shared set of enabled commands as a bitmap, one bit per command number 0 to 255;
 * numbers above 255 always count as enabled and can't be turned off. The free functions all work
 * on that shared set, which is built from InitialCommands the first time any of them runs. A
 * change made through them raises a flag only when a bit really flips or a different set is
 * stored, and TakeCommandSetChanged reports that flag once and lowers it.
 */
#include "kit/command_set.h"

namespace kit {

namespace {

TCommandSet& current() {
  // A function-local static, so the set is built on the first call and never before another file's
  // start-up code could use it.
  static TCommandSet set = InitialCommands();
  return set;
}

bool changed = false;

}  // namespace

TCommandSet InitialCommands() {
  TCommandSet s = TCommandSet::all();
  // As in the classic kit: window commands (close, zoom, resize, next, previous) start off;
  // a selected window turns on the ones it supports.
  for (std::uint16_t c : {4, 5, 6, 7, 8}) s.disableCmd(c);
  return s;
}

TCommandSet TCommandSet::all() {
  TCommandSet s;
  s.cmds_.fill(0xFF);
  return s;
}

bool TCommandSet::has(std::uint16_t cmd) const {
  // Numbers past the bitmap are treated as always on, and enableCmd and disableCmd ignore them.
  if (cmd > 255) return true;
  // Byte cmd / 8, bit cmd % 8: command 13 is bit 5 of byte 1.
  return (cmds_[cmd >> 3] & (1u << (cmd & 7))) != 0;
}

void TCommandSet::enableCmd(std::uint16_t cmd) {
  if (cmd <= 255) cmds_[cmd >> 3] = static_cast<std::uint8_t>(cmds_[cmd >> 3] | (1u << (cmd & 7)));
}

void TCommandSet::disableCmd(std::uint16_t cmd) {
  if (cmd <= 255) cmds_[cmd >> 3] = static_cast<std::uint8_t>(cmds_[cmd >> 3] & ~(1u << (cmd & 7)));
}

void TCommandSet::enableCmd(const TCommandSet& s) {
  for (std::size_t i = 0; i < cmds_.size(); ++i) cmds_[i] |= s.cmds_[i];
}

void TCommandSet::disableCmd(const TCommandSet& s) {
  for (std::size_t i = 0; i < cmds_.size(); ++i)
    cmds_[i] = static_cast<std::uint8_t>(cmds_[i] & ~s.cmds_[i]);
}

bool TCommandSet::isEmpty() const {
  for (auto b : cmds_)
    if (b) return false;
  return true;
}

bool CommandEnabled(std::uint16_t cmd) {
  return current().has(cmd);
}

void EnableCommand(std::uint16_t cmd) {
  // The flag is raised only when the bit actually flips; enabling an enabled command or one above
  // 255 leaves it as it was.
  if (cmd <= 255 && !current().has(cmd)) changed = true;
  current().enableCmd(cmd);
}

void DisableCommand(std::uint16_t cmd) {
  if (cmd <= 255 && current().has(cmd)) changed = true;
  current().disableCmd(cmd);
}

void EnableCommands(std::initializer_list<std::uint16_t> cmds) {
  for (auto c : cmds) EnableCommand(c);
}

void DisableCommands(std::initializer_list<std::uint16_t> cmds) {
  for (auto c : cmds) DisableCommand(c);
}

void GetCommands(TCommandSet& out) {
  out = current();
}

void SetCommands(const TCommandSet& s) {
  // The whole set is compared, so storing an equal set marks nothing.
  if (!(s == current())) changed = true;
  current() = s;
}

// Reading clears the flag, so each run of changes is reported to one caller once.
bool TakeCommandSetChanged() {
  const bool was = changed;
  changed = false;
  return was;
}

}  // namespace kit
