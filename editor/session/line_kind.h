// What kind of line a message text line is, for colouring: the viewer and
// the message editor colour every line by this one rule.
#pragma once

#include <string_view>

namespace editor {

enum class LineKind { Normal, Quote, TearLine, Origin, Kludge };

// Tested on the line from its first column, first match wins:
// - quoted text: the line's first ">" stands in column 2 to 8 and the
//   character before it is none of  " ' - <  (a ">" in column 1 is no quote);
// - tear line: begins with "--- ";
// - origin line: begins with " * Origin: ";
// - kludge line: begins with Ctrl+A or "SEEN-BY: ".
LineKind ClassifyLine(std::string_view line);

}  // namespace editor
