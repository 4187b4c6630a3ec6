// The character set of a text that a view edits when it is not the program's own (OEM)
// text: how its bytes make characters and how a character is written in it. The kit knows
// no sets; whoever owns the text gives one, and the view then moves, deletes and draws by
// whole characters and stores what is typed in that set.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

class TextSet {
 public:
  virtual ~TextSet() = default;
  // The character that starts at pos (< bytes.size()), and pos moved past it. A byte that
  // starts no character reads as one character of its own.
  virtual char32_t next(std::string_view bytes, std::size_t& pos) const = 0;
  // Where the character that ends at pos (> 0) begins, as next() counts.
  virtual std::size_t startBefore(std::string_view bytes, std::size_t pos) const = 0;
  // Appends the character's bytes; false (nothing appended) when the set cannot hold it.
  virtual bool append(char32_t c, std::string& out) const = 0;
};

// The same text as characters, and the columns they take on the screen.
std::u32string DecodeText(const TextSet& set, std::string_view bytes);
int TextColumns(const TextSet& set, std::string_view bytes);

class CodePage;

// Text of one set written in another; a null set is the program's own text in `oem`.
// ASCII (the line ends and control bytes too) stays as it is. Nullopt when `to` cannot
// hold a character, which *refused (when given) then names.
std::optional<std::string> MoveText(std::string_view bytes, const TextSet* from, const TextSet* to,
                                    const CodePage& oem, char32_t* refused = nullptr);

// UTF-8 as a TextSet (each byte of a malformed sequence one U+FFFD).
const TextSet& Utf8TextSet();

}  // namespace kit
