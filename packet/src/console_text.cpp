#include "packet/console_text.h"

#include <cstdint>

namespace packet {

namespace {

void putHex(std::string& out, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0x0F];
}

// Length of the well-formed UTF-8 sequence at the start of s, 0 when there is none.
std::size_t utf8Length(std::string_view s) {
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  std::size_t n = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    n = 2;
  else if (b0 >= 0xE0 && b0 <= 0xEF)
    n = 3;
  else if (b0 >= 0xF0 && b0 <= 0xF4)
    n = 4;
  if (n == 0 || s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<std::uint8_t>(s[i]) & 0xC0) != 0x80) return 0;
  const auto b1 = static_cast<std::uint8_t>(s[1]);
  // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
  if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F) || (b0 == 0xF0 && b1 < 0x90) ||
      (b0 == 0xF4 && b1 > 0x8F))
    return 0;
  return n;
}

}  // namespace

std::string ConsoleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto b = static_cast<std::uint8_t>(text[0]);
    if (b == 0x1B) {
      out += "\\e";
      text.remove_prefix(1);
    } else if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F)) {
      putHex(out, b);
      text.remove_prefix(1);
    } else if (b < 0x80) {
      out += text[0];
      text.remove_prefix(1);
    } else if (const std::size_t n = utf8Length(text); n > 0) {
      // U+0080 to U+009F, the C1 controls, which a UTF-8 terminal obeys as well.
      if (b == 0xC2 && static_cast<std::uint8_t>(text[1]) <= 0x9F) {
        putHex(out, b);
        putHex(out, static_cast<std::uint8_t>(text[1]));
      } else {
        out.append(text.substr(0, n));
      }
      text.remove_prefix(n);
    } else {
      out += text[0];  // another 8-bit byte: a letter of some code page, no command
      text.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace packet
