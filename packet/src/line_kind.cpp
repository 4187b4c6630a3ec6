// Telling the kind of a message text line.
#include "packet/line_kind.h"

#include <cstring>

namespace packet {

namespace {

// The kinds a line's first characters give: every prefix begins with a character of its
// own, so the first one decides before any longer compare.
LineKind prefixKind(std::string_view line) {
  if (line.empty()) return LineKind::Text;
  switch (line[0]) {
    case 'A':
      return line.starts_with("AREA:") ? LineKind::Area : LineKind::Text;
    case '\x01':
      return line.starts_with("\x01PATH: ") ? LineKind::Path : LineKind::Kludge;
    case 'S':
      return line.starts_with("SEEN-BY: ") ? LineKind::SeenBy : LineKind::Text;
    case '-':
      return line.starts_with("--- ") ? LineKind::Tear : LineKind::Text;
    case ' ':
      return line.starts_with(" * Origin: ") ? LineKind::Origin : LineKind::Text;
    default:
      return LineKind::Text;
  }
}

bool isQuote(std::string_view line) {
  // The first ">" decides; one past column 8 is no quote whatever follows.
  constexpr std::size_t kLastColumn = 8;
  const std::size_t n = line.size() < kLastColumn ? line.size() : kLastColumn;
  const void* mark = n == 0 ? nullptr : std::memchr(line.data(), '>', n);
  if (mark == nullptr) return false;
  const auto at = static_cast<std::size_t>(static_cast<const char*>(mark) - line.data());
  if (at == 0) return false;
  const char before = line[at - 1];
  return before != '"' && before != '\'' && before != '-' && before != '<';
}

}  // namespace

LineKind ClassifyLine(std::string_view line) {
  const LineKind kind = prefixKind(line);
  if (kind != LineKind::Text) return kind;
  return isQuote(line) ? LineKind::Quote : LineKind::Text;
}

LineKind ShownLineKind(std::string_view line) {
  if (isQuote(line)) return LineKind::Quote;
  const LineKind kind = prefixKind(line);
  return kind == LineKind::Area ? LineKind::Text : kind;
}

}  // namespace packet
