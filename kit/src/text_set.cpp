/*
 * Converts bytes through TextSet encodings: it decodes to UTF-32, sums display columns, and
 * re-encodes from one set to another, where a null set stands for the OEM code page. Each loop
 * relies on next() moving pos forward by at least one byte, and Utf8Set always does. The UTF-8 set
 * is one shared static instance.
 */
#include "kit/text_set.h"

#include <cstdint>
#include <optional>

#include "kit/codepage.h"
#include "kit/draw_buffer.h"

namespace kit {

std::u32string DecodeText(const TextSet& set, std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) out.push_back(set.next(bytes, pos));
  return out;
}

int TextColumns(const TextSet& set, std::string_view bytes) {
  int columns = 0;
  for (std::size_t pos = 0; pos < bytes.size();) columns += cellWidth(set.next(bytes, pos));
  return columns;
}

std::optional<std::string> MoveText(std::string_view bytes, const TextSet* from, const TextSet* to,
                                    const CodePage& oem, char32_t* refused) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto b = static_cast<std::uint8_t>(bytes[pos]);
    // Bytes below 0x80 are copied as they are in both directions, so ASCII never passes through
    // either set or the code page.
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++pos;
      continue;
    }
    char32_t c = 0;
    if (from) {
      c = from->next(bytes, pos);
    } else {
      c = oem.toUnicode(b);
      ++pos;
    }
    bool held = false;
    if (to) {
      held = to->append(c, out);
    } else if (const std::optional<std::uint8_t> o = oem.fromUnicode(c)) {
      out.push_back(static_cast<char>(*o));
      held = true;
    }
    // The first character the target cannot hold ends the whole conversion with no partial output.
    // If refused is given, it receives that character, for example one the OEM page has no byte
    // for.
    if (!held) {
      if (refused) *refused = c;
      return std::nullopt;
    }
  }
  return out;
}

namespace {

class Utf8Set final : public TextSet {
 public:
  char32_t next(std::string_view bytes, std::size_t& pos) const override {
    std::size_t length = 0;
    const std::optional<char32_t> c = decodeUtf8(bytes.substr(pos), length);
    // Each byte of a malformed or cut sequence is a character of its own.
    pos += c && length ? length : 1;
    return c ? *c : CodePage::kUnmapped;
  }
  std::size_t startBefore(std::string_view bytes, std::size_t pos) const override {
    // A well-formed sequence of two to four bytes that ends at pos; else one byte.
    for (std::size_t back = 4; back >= 2; --back) {
      if (back > pos) continue;
      std::size_t length = 0;
      // The longest span is tried first, so a valid four-byte sequence ending at pos wins over any
      // shorter tail that also decodes.
      if (decodeUtf8(bytes.substr(pos - back, back), length) && length == back) return pos - back;
    }
    // pos must be above zero here, or pos - 1 would wrap.
    return pos - 1;
  }
  bool append(char32_t c, std::string& out) const override {
    // Code points above U+10FFFF and UTF-16 surrogates have no UTF-8 form. append refuses them,
    // which makes MoveText fail.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    appendUtf8(out, c);
    return true;
  }
};

}  // namespace

const TextSet& Utf8TextSet() {
  // Function-local static: it is built on the first call, and every caller gets the same object.
  static const Utf8Set set;
  return set;
}

}  // namespace kit
