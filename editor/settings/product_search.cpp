/*
 * Moves the type-ahead focus per keystroke: a typed character grows an upper-case prefix from the
 * focused name, and the first name starting with it takes the focus.
 */
#include "settings/product_search.h"

#include <algorithm>

namespace editor {

namespace {

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), upper);
  return s;
}

}  // namespace

ProductSearchState TypeAhead(const std::vector<std::string>& names, ProductSearchState s, char ch) {
  const bool valid = s.focused >= 0 && static_cast<std::size_t>(s.focused) < names.size();
  const std::string current = valid ? names[static_cast<std::size_t>(s.focused)] : std::string();
  if (ch == '\b') {
    // Backspace only shortens the position; the clamp below keeps it at least 1.
    --s.searchPos;
  } else {
    // With Alpha, Beta, Bravo, focus 0 and position 1: b gives B and focuses Beta at 2; r then
    // gives BR and focuses Bravo at 3.
    const std::size_t keep = static_cast<std::size_t>(std::max(s.searchPos - 1, 0));
    const std::string prefix = upperText(current.substr(0, keep) + ch);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (upperText(names[i].substr(0, prefix.size())) == prefix) {
        s.focused = static_cast<int>(i);
        ++s.searchPos;
        break;
      }
    }
  }
  const bool nowValid = s.focused >= 0 && static_cast<std::size_t>(s.focused) < names.size();
  const int len =
      nowValid ? static_cast<int>(names[static_cast<std::size_t>(s.focused)].size()) : 0;
  s.searchPos = std::clamp(s.searchPos, 1, len + 1);
  return s;
}

}  // namespace editor
