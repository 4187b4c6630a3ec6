/*
 * Classifies one message text line by its leading characters, for colouring.
 */
#include "session/line_kind.h"

namespace editor {

LineKind ClassifyLine(std::string_view line) {
  const std::size_t quote = line.find('>');
  // Columns 2 to 8, 1-based: offsets 1 to 7.
  if (quote != std::string_view::npos && quote >= 1 && quote <= 7) {
    // quote >= 1 keeps this index in range; "-->" has its '>' at offset 2 after '-', so it is no
    // quote.
    const char before = line[quote - 1];
    if (before != '"' && before != '\'' && before != '-' && before != '<') return LineKind::Quote;
  }
  if (line.starts_with("--- ")) return LineKind::TearLine;
  if (line.starts_with(" * Origin: ")) return LineKind::Origin;
  if (line.starts_with('\x01') || line.starts_with("SEEN-BY: ")) return LineKind::Kludge;
  return LineKind::Normal;
}

}  // namespace editor
