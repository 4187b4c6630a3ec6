// What kind of line a message text line is, told by its first characters. This is the one
// place that decides it: the loader cuts a text into head, body and tail by it, and the
// editor colours, stores and writes messages out by it.
#pragma once

#include <cstdint>
#include <string_view>

namespace packet {

enum class LineKind : std::uint8_t {
  Text,    // an ordinary line
  Area,    // "AREA:": the echo area line (only a text's first line counts as one)
  Kludge,  // the byte 1 (Ctrl+A): a control line
  Path,    // "^APATH: ": the control line naming the systems a message passed
  SeenBy,  // "SEEN-BY: "
  Tear,    // "--- "
  Origin,  // " * Origin: "
  Quote,   // quoted text: the first ">" stands in column 2 to 8 (1-based) and the character
           // before it is none of  " ' - <  (a ">" in column 1 makes no quote)
};

// The line's kind by its start (case matters), the first rule that matches wins: Area,
// Kludge (Path), SeenBy, Tear, Origin, Quote, else Text. A control line is a control line
// whatever quote marks it holds.
LineKind ClassifyLine(std::string_view line);

// The kind a reader sees, by which the viewer and the message editor colour a line: quoted
// text wins over every other kind, then Tear, Origin and the control lines (Kludge, Path,
// SeenBy); an AREA line is Text here.
LineKind ShownLineKind(std::string_view line);

// Control lines: kludges (PATH among them) and SEEN-BY lines.
constexpr bool IsControlLine(LineKind kind) {
  return kind == LineKind::Kludge || kind == LineKind::Path || kind == LineKind::SeenBy;
}
// The lines that begin with the byte 1.
constexpr bool IsKludge(LineKind kind) {
  return kind == LineKind::Kludge || kind == LineKind::Path;
}

}  // namespace packet
