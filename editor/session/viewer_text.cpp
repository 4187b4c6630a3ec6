#include "session/viewer_text.h"

#include "packet/msg_text.h"

namespace editor {

namespace {

// Appends a line as display lines: a line that tabs made wider than the
// view goes on in the lines below it, so none of its text is out of sight.
void PushLine(std::string&& line, std::vector<std::string>& lines) {
  if (line.size() <= kViewerLineMax) {
    lines.push_back(std::move(line));
    return;
  }
  for (std::size_t at = 0; at < line.size(); at += kViewerLineMax)
    lines.push_back(line.substr(at, kViewerLineMax));
}

// Appends the display lines of one block.
void WriteBlock(std::string_view raw, bool crByWords, std::vector<std::string>& lines) {
  const std::string block = packet::WithCrLineEnds(raw);
  // One more byte than the longest line, so the byte after a full line is
  // seen (its CR, or the blank after it for the word wrap).
  constexpr std::size_t kBufferSize = kViewerLineMax + 1;
  std::size_t offset = 0;
  std::string line;
  std::string current;
  while (offset < block.size()) {
    line.assign(block, offset, kBufferSize);
    const char after = line.size() > kViewerLineMax ? line[kViewerLineMax] : '\0';
    const std::size_t n = packet::CutLine(line, kViewerLineMax, '\r', true, false, crByWords);
    offset += n;
    const bool cutAtMax = n == kViewerLineMax && line.back() != '\r' && line.back() != '\0';
    for (const char c : line) {
      if (c == '\t')
        current.append(8, ' ');
      else if (c != '\r' && c != '\0')
        current.push_back(c);
    }
    // The CR that follows a full line ends that same line (it is the next
    // cut, always in this block).
    if (cutAtMax && after == '\r') continue;
    PushLine(std::move(current), lines);
    current.clear();
  }
}

}  // namespace

std::vector<std::string> ViewerLines(std::string_view head, std::string_view body,
                                     std::string_view tail, bool showKludges, bool crByWords) {
  std::vector<std::string> lines;
  if (showKludges) WriteBlock(head, crByWords, lines);
  WriteBlock(body, crByWords, lines);
  if (showKludges) WriteBlock(tail, crByWords, lines);
  lines.emplace_back();  // the empty line that ends every message
  return lines;
}

std::vector<std::string> ViewerLines(const packet::TPktMsg& msg, bool showKludges, bool crByWords) {
  return ViewerLines(msg.head(), msg.body(), msg.tail(), showKludges, crByWords);
}

std::vector<ViewerRow> ViewerRows(const packet::TPktMsg& msg, bool showKludges, bool crByWords) {
  std::vector<std::string> lines = ViewerLines(msg, showKludges, crByWords);
  std::vector<ViewerRow> rows(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rows[i].kind = packet::ShownLineKind(lines[i]);
    rows[i].text = std::move(lines[i]);
  }
  return rows;
}

}  // namespace editor
