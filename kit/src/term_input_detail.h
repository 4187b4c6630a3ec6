// Helpers shared by the terminal input decoder's source files.
#pragma once

#include <cstdint>

#include "kit/keys.h"

namespace kit::term_input_detail {

inline constexpr std::uint8_t kEsc = 0x1B;

// Modifier bits, as xterm numbers them (its parameter is 1 + these bits).
inline constexpr unsigned mShift = 1, mAlt = 2, mCtrl = 4, mMeta = 8;

inline unsigned modsFromParam(int m) {
  if (m < 2) return 0;
  unsigned bits = static_cast<unsigned>(m - 1);
  if (bits & mMeta) bits = (bits & ~mMeta) | mAlt;  // Meta is Alt here
  return bits & (mShift | mAlt | mCtrl);
}

inline std::uint16_t stateFrom(unsigned mods) {
  std::uint16_t s = 0;
  if (mods & mShift) s |= kbLeftShift;
  if (mods & mCtrl) s |= kbCtrlShift;
  if (mods & mAlt) s |= kbAltShift;
  return s;
}

inline bool isLetter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline std::uint8_t upper(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c;
}

}  // namespace kit::term_input_detail
