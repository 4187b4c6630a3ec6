// The lines the message viewer shows for a message: its head (control lines
// before the body), body and tail (control lines after it), each cut into
// lines of at most 79 characters, then one empty line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "packet/pkt_msg.h"

namespace editor {

inline constexpr std::size_t kViewerLineMax = 79;

// Each block is cut on its own, line by line with CutLine (at most 79
// characters, CR ends a line, word wrap at the last blank with crByWords):
// - a tab shows as eight blanks; a line the tabs make wider than 79
//   columns goes on in the next display line (the view has no horizontal
//   scrolling, so nothing is left out of sight);
// - an LF right after a CR is dropped, and any other LF ends a line as a CR
//   does, so CR LF and lone LF texts show as CR texts do;
// - a line cut at 79 characters that is followed by its CR shows as one
//   line (no empty line after it).
// The head and the tail are shown only with showKludges; the last line is
// the empty line that ends every message.
std::vector<std::string> ViewerLines(std::string_view head, std::string_view body,
                                     std::string_view tail, bool showKludges, bool crByWords);
std::vector<std::string> ViewerLines(const packet::TPktMsg& msg, bool showKludges, bool crByWords);

// The lines joined by LF (none after the last), as the viewer's text view
// takes them: it then holds exactly these lines.
std::string JoinViewerLines(const std::vector<std::string>& lines);

}  // namespace editor
