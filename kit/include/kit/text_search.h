// Finding text in an editor's buffer, without a screen: the one matching rule
// behind the editor's Find, Replace and Search again, and the record of what
// the user last asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/edit_buffer.h"

namespace kit {

struct SearchQuery {
  std::string_view text;
  bool caseSensitive = false;
  // A match counts only where it does not run on into a word: a pattern that
  // begins (ends) with a word character needs none just before (after) it.
  // Word characters are EditBuffer::isWordChar's.
  bool wholeWords = false;
};

// The start of the first match at or after `from`, or npos. An empty text
// matches nothing. Ignoring case folds the ASCII letters only: the buffer's
// bytes are in the code page the program shows, which the kit does not know,
// and a byte above 127 is a letter in one code page and a line in another.
std::size_t FindInBuffer(const EditBuffer& buf, std::size_t from, const SearchQuery& query);

// What the user last asked Find or Replace for. Search again repeats the last
// of the two: Find goes to the next match, Replace replaces on.
struct EditSearch {
  std::string find;
  std::string replace;
  bool caseSensitive = false;
  bool wholeWords = false;
  bool promptOnReplace = true;  // ask before each replacement
  bool replaceAll = false;      // go on to the end of the text
  bool replacing = false;       // the last of the two was Replace

  SearchQuery query() const { return {find, caseSensitive, wholeWords}; }
};

}  // namespace kit
