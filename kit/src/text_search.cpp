/*
 * Finds the first place at or after from where the query's bytes occur in the buffer, comparing
 * byte by byte with optional ASCII case folding. With wholeWords set, a hit that joins a word
 * character on either side is skipped.
 */
#include "kit/text_search.h"

#include <string>

namespace kit {

namespace {

std::uint8_t foldAscii(std::uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t FindInBuffer(const EditBuffer& buf, std::size_t from, const SearchQuery& query) {
  const std::size_t m = query.text.size();
  const std::size_t n = buf.length();
  // An empty pattern, a start past the end, or fewer than m bytes left all give npos. Checking
  // from > n first keeps the unsigned n - from from wrapping.
  if (m == 0 || from > n || n - from < m) return std::string_view::npos;
  std::string pat(query.text);
  if (!query.caseSensitive)
    for (char& c : pat) c = static_cast<char>(foldAscii(static_cast<std::uint8_t>(c)));
  const auto byteAt = [&](std::size_t p) {
    const std::uint8_t c = buf.at(p);
    return query.caseSensitive ? c : foldAscii(c);
  };
  // Boundaries are checked only on sides where the pattern itself starts or ends with a word
  // character, so a pattern such as "-x" still matches right after a letter.
  const bool needWordStart = EditBuffer::isWordChar(static_cast<std::uint8_t>(pat.front()));
  const bool needWordEnd = EditBuffer::isWordChar(static_cast<std::uint8_t>(pat.back()));
  const auto first = static_cast<std::uint8_t>(pat[0]);
  for (std::size_t p = from; p + m <= n; ++p) {
    if (byteAt(p) != first) continue;
    std::size_t i = 1;
    while (i < m && byteAt(p + i) == static_cast<std::uint8_t>(pat[i])) ++i;
    if (i < m) continue;
    if (query.wholeWords) {
      if (needWordStart && p > 0 && EditBuffer::isWordChar(buf.at(p - 1))) continue;
      if (needWordEnd && p + m < n && EditBuffer::isWordChar(buf.at(p + m))) continue;
    }
    return p;
  }
  return std::string_view::npos;
}

}  // namespace kit
