// The character sets messages are written in: which one a message is in (its CHRS control
// line, or what its bytes show), and its bytes as Unicode characters and back. Stored bytes
// are never converted: decoding serves showing, searching and copying a message; encoding
// serves characters typed or pasted into one, and refuses those the set cannot hold.
//
// The single-byte sets are tables of 256 characters, each built once from the system's
// iconv; UTF-8 is read and written here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packet/pkt_msg.h"

namespace packet {

// What a byte that is no character of its set reads as.
inline constexpr char32_t kReplacementChar = 0xFFFD;

class Charset {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // The identifier a CHRS line names the set by ("CP866", "LATIN-1", "UTF-8") and the level
  // written after it: 1 for ASCII (7 bits), 2 for the other single-byte sets, 4 for UTF-8.
  std::string_view name() const { return name_; }
  int level() const { return level_; }
  bool isUtf8() const { return utf8_; }
  // False when the system's iconv does not know the set: its bytes above 127 then read
  // as replacement characters, and no character above 127 can be written in it.
  bool available() const { return available_; }

  // The character that starts at `pos` (< bytes.size()), and pos moved past it. A byte
  // that starts no character of the set (a byte the set leaves undefined; in UTF-8 each
  // byte of a malformed, overlong or cut sequence) reads as kReplacementChar and is one
  // character of its own.
  char32_t next(std::string_view bytes, std::size_t& pos) const {
    if (!utf8_) return table_[static_cast<std::uint8_t>(bytes[pos++])];
    return nextUtf8(bytes, pos);
  }
  // Where the character that ends at `pos` (> 0) begins, counted as next() counts.
  std::size_t startBefore(std::string_view bytes, std::size_t pos) const;
  // The bytes as characters, each bad byte one kReplacementChar.
  std::u32string decode(std::string_view bytes) const;
  // The same, written as UTF-8 (for the clipboard, the printer, a UTF-8 terminal).
  std::string toUtf8(std::string_view bytes) const;

  // Text written in the set: bytes up to the first character the set cannot hold, and
  // that character and where it stands (an index into the characters given, or a byte
  // offset into the UTF-8 given; malformed UTF-8 fails as kReplacementChar).
  struct Encoded {
    std::string bytes;
    std::size_t failedAt = npos;
    char32_t failed = 0;
    bool ok() const { return failedAt == npos; }
  };
  Encoded encode(std::u32string_view text) const;
  Encoded fromUtf8(std::string_view utf8) const;
  // Appends the character's bytes; false (and nothing appended) when the set cannot hold
  // it.
  bool append(char32_t c, std::string& out) const;

  // The control line that names the set in a new message: ^A "CHRS: " name, a blank, the
  // level, CR.
  std::string chrsLine() const;

  // A set as the registry makes it; see CharsetByName.
  Charset(std::string_view name, int level, const char* iconvName);

 private:
  static char32_t nextUtf8(std::string_view bytes, std::size_t& pos);

  std::string_view name_;
  int level_ = 2;
  bool utf8_ = false;
  bool available_ = true;
  std::array<char32_t, 256> table_{};
  // The characters above the ASCII controls with their bytes, by character.
  std::vector<std::pair<char32_t, std::uint8_t>> bytesOf_;
};

// The set an identifier names, as a CHRS line gives it: case does not matter, and the
// common other names count (IBMPC for CP437; +7_FIDO and +7 for CP866; ISO-8859-1,
// ISO-8859-2 and ISO-8859-9 for LATIN-1, -2 and -5). Null for an identifier not known.
const Charset* CharsetByName(std::string_view identifier);
// Every set known, in a fixed order (for a choice of the default set).
std::span<const Charset* const> KnownCharsets();

// The identifier of a CHRS (or CHARSET) control line: the word after the colon, whatever
// the case of the kludge's name and whatever level follows. Nullopt for any other line.
std::optional<std::string_view> ChrsIdentifier(std::string_view line);
// The identifier of the message's first CHRS line: the head's, else the tail's.
std::optional<std::string_view> ChrsIdentifier(const TPktMsg& msg);

// Whether the bytes hold a byte above 127 and every such byte belongs to a well-formed
// UTF-8 sequence.
bool LooksLikeUtf8(std::string_view bytes);

// Letter case and letters, by the C library's UTF-8 locale (C.UTF-8). Where the system has
// none, only ASCII letters have case and make words.
char32_t LowerCase(char32_t c);
char32_t UpperCase(char32_t c);
bool IsLetterOrDigit(char32_t c);

// How a message's set is chosen: by its CHRS line; without one (or naming a set not known)
// the fallback, except that a message without a CHRS line whose names, subject and text
// look like UTF-8 is taken as UTF-8 when detectUtf8 is on.
struct CharsetRule {
  const Charset* fallback = nullptr;  // null: CP437
  bool detectUtf8 = true;
};
// The set of a message without a CHRS line (unless it looks like UTF-8), and of a new
// message: the rule's fallback, else CP437.
const Charset& DefaultCharset(const CharsetRule& rule);
const Charset& CharsetOf(const TPktMsg& msg, const CharsetRule& rule);
// The same for a message whose CHRS identifier (ChrsIdentifier(msg)) is already known.
const Charset& CharsetOf(const TPktMsg& msg, const CharsetRule& rule,
                         std::optional<std::string_view> chrs);

}  // namespace packet
