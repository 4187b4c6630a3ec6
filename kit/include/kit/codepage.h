// The OEM code page: screen cells and all program text hold OEM bytes; the
// terminal speaks Unicode. A CodePage maps the 256 bytes to code points and
// back. The tables are built once, through iconv, for the code page named
// (e.g. "CP437", "CP866"); when iconv does not know the name, or it is not a
// single-byte code page, the built-in CP437 table is used instead.
//
// DOS code pages (those with the box-drawing "│" at 0xB3) also show the control
// bytes 0x01-0x1F and 0x7F as DOS did: ☺ ☻ ♥ ... ▲ ▼ and ⌂; byte 0 shows as a
// blank. Other code pages map the control bytes to themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kit {

class CodePage {
 public:
  static constexpr char32_t kUnmapped = 0xFFFD;  // a byte the code page leaves undefined

  explicit CodePage(std::string_view name = "CP437");

  // The name asked for, and whether the built-in CP437 table stands in for it.
  const std::string& name() const { return name_; }
  bool isFallback() const { return fallback_; }
  // True when the control bytes are shown as DOS glyphs.
  bool dosGlyphs() const { return dosGlyphs_; }

  char32_t toUnicode(std::uint8_t b) const { return toUnicode_[b]; }
  // What a screen cell holding the byte shows: toUnicode, except U+0000 for the byte 0
  // (shown as a blank) and "?" for a byte the code page leaves undefined.
  const std::array<char32_t, 256>& screenChars() const { return screenChars_; }
  std::string toUtf8(std::string_view oem) const;

  // The byte for a code point; C0 control characters map to themselves.
  std::optional<std::uint8_t> fromUnicode(char32_t c) const;
  // UTF-8 text to OEM bytes; characters the code page lacks and malformed
  // sequences become `replacement`.
  std::string fromUtf8(std::string_view utf8, char replacement = '?') const;

 private:
  bool buildWithIconv();
  void buildBuiltIn();
  void finish();

  std::string name_;
  bool fallback_ = false;
  bool dosGlyphs_ = false;
  std::array<char32_t, 256> toUnicode_{};
  std::array<char32_t, 256> screenChars_{};
  std::unordered_map<char32_t, std::uint8_t> fromUnicode_;
};

// Appends the UTF-8 form of a code point (invalid ones as U+FFFD).
void appendUtf8(std::string& out, char32_t c);
// Decodes one UTF-8 character at the start of s. Returns the code point and
// sets `length` to the bytes used; a malformed or cut sequence gives nullopt
// with `length` the bytes to skip (at least 1 when s is not empty).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& length);
// The length of the UTF-8 sequence a lead byte starts (1 to 4), 0 for a byte
// that cannot start one.
std::size_t utf8SequenceLength(std::uint8_t lead);

// The columns a character takes on a terminal, by the C library's UTF-8 locale (C.UTF-8,
// whatever the program's locale): 2 for a wide character, 0 for a combining mark or other
// character of no width, 1 else; -1 for a control character or one the library does not
// know. Without that locale every printable character takes 1.
int charWidth(char32_t c);

}  // namespace kit
