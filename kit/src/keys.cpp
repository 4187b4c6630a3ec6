/*
 * Converts between characters and Alt key codes, finds the hot key in a label marked with '~', and
 * maps control-character key codes to navigation keys. An Alt code has a zero low byte and a scan
 * value in the high byte. getAltChar relies on this to reverse getAltCode.
 */
#include "kit/keys.h"

#include <cctype>

namespace kit {

namespace {

// Scan codes of the letters A..Z.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

std::uint16_t getAltCode(char c) {
  const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'Z') return static_cast<std::uint16_t>(kLetterScan[u - 'A'] << 8);
  // Digits 1 to 9 take consecutive high bytes from 0x78: '3' gives 0x7800 + (2 << 8) = 0x7A00.
  if (u >= '1' && u <= '9') return static_cast<std::uint16_t>(0x7800 + ((u - '1') << 8));
  if (u == '0') return kbAlt0;
  if (u == '-') return kbAltMinus;
  if (u == '=') return kbAltEqual;
  if (u == ' ') return kbAltSpace;
  return 0;
}

char getAltChar(std::uint16_t keyCode) {
  // A nonzero low byte means a typed character, not an Alt combination.
  if ((keyCode & 0xFF) != 0) return 0;
  const std::uint8_t scan = static_cast<std::uint8_t>(keyCode >> 8);
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + (scan - 0x78));
  if (keyCode == kbAlt0) return '0';
  if (keyCode == kbAltMinus) return '-';
  if (keyCode == kbAltEqual) return '=';
  if (keyCode == kbAltSpace) return ' ';
  return 0;
}

char hotKey(std::string_view text) {
  const auto p = text.find('~');
  // Example: "~F~ile" gives 'F'; a '~' at the end, or no '~', gives 0.
  if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

std::uint16_t ctrlToArrow(std::uint16_t keyCode) {
  struct Map {
    std::uint8_t ctrl;
    std::uint16_t key;
  };
  static constexpr Map kMap[] = {{0x13, kbLeft}, {0x04, kbRight}, {0x05, kbUp},  {0x18, kbDown},
                                 {0x01, kbHome}, {0x06, kbEnd},   {0x07, kbDel}, {0x16, kbIns},
                                 {0x12, kbPgUp}, {0x03, kbPgDn},  {0x08, kbBack}};
  const std::uint8_t ch = static_cast<std::uint8_t>(keyCode & 0xFF);
  // kbCtrlBack is returned before the table is searched, so it is never remapped.
  if (keyCode == kbCtrlBack) return keyCode;
  // Only the low byte is matched, so any key code whose low byte is in the table maps; 0x0013
  // gives kbLeft.
  for (const auto& m : kMap)
    if (ch == m.ctrl) return m.key;
  return keyCode;
}

}  // namespace kit
