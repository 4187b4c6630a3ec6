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

std::vector<ViewerRow> RowsOf(std::vector<std::string> lines) {
  std::vector<ViewerRow> rows(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rows[i].kind = packet::ShownLineKind(lines[i]);
    rows[i].text = std::move(lines[i]);
  }
  return rows;
}

// The columns a character takes in a row: a tab one (it is widened after the cut, as in
// the single-byte layout), a control character one (it shows as its OEM glyph).
int RowColumns(char32_t c, ColumnsOf columns) {
  if (c < 0x20 || c == 0x7F) return 1;
  return columns(c);
}

// Appends a line of a UTF-8 text as display lines of at most kViewerLineMax columns.
void PushLineByColumns(std::string&& line, const packet::Charset& set, ColumnsOf columns,
                       std::vector<std::string>& lines) {
  std::size_t start = 0;
  std::size_t pos = 0;
  std::size_t cols = 0;
  while (pos < line.size()) {
    std::size_t next = pos;
    const auto w = static_cast<std::size_t>(RowColumns(set.next(line, next), columns));
    if (cols + w > kViewerLineMax) {
      lines.push_back(line.substr(start, pos - start));
      start = pos;
      cols = 0;
    }
    cols += w;
    pos = next;
  }
  if (start == 0)
    lines.push_back(std::move(line));
  else
    lines.push_back(line.substr(start));
}

// WriteBlock for a UTF-8 text: each cut holds as many characters as fit in
// kViewerLineMax columns.
void WriteBlockByColumns(std::string_view raw, bool crByWords, const packet::Charset& set,
                         ColumnsOf columns, std::vector<std::string>& lines) {
  const std::string block = packet::WithCrLineEnds(raw);
  std::size_t pos = 0;
  while (pos < block.size()) {
    const std::size_t start = pos;
    std::size_t end = pos;
    std::size_t cols = 0;
    std::size_t lastBlank = std::string::npos;
    bool endedByCr = false;
    while (end < block.size()) {
      if (block[end] == '\r') {
        endedByCr = true;
        break;
      }
      std::size_t next = end;
      const auto w = static_cast<std::size_t>(RowColumns(set.next(block, next), columns));
      if (cols + w > kViewerLineMax) break;
      if (block[end] == ' ') lastBlank = end;
      cols += w;
      end = next;
    }
    std::size_t cutEnd = end;
    pos = end;
    if (endedByCr) {
      ++pos;
    } else if (end < block.size()) {
      // Cut for want of room: the CR just after it ends this same line; else, with the
      // word wrap, the line ends at its last blank (which goes).
      if (block[end] == '\r') {
        ++pos;
      } else if (crByWords && lastBlank != std::string::npos) {
        cutEnd = lastBlank;
        pos = lastBlank + 1;
      }
    }
    std::string current;
    for (std::size_t i = start; i < cutEnd; ++i) {
      if (block[i] == '\t')
        current.append(8, ' ');
      else
        current.push_back(block[i]);
    }
    PushLineByColumns(std::move(current), set, columns, lines);
  }
}

}  // namespace

int TextColumns(std::string_view bytes, const packet::Charset& set, ColumnsOf columns) {
  if (!set.isUtf8()) return static_cast<int>(bytes.size());
  int cols = 0;
  for (std::size_t pos = 0; pos < bytes.size();) cols += RowColumns(set.next(bytes, pos), columns);
  return cols;
}

std::vector<std::string> ViewerLines(std::string_view head, std::string_view body,
                                     std::string_view tail, bool showKludges, bool crByWords,
                                     const packet::Charset& set, ColumnsOf columns) {
  if (!set.isUtf8()) return ViewerLines(head, body, tail, showKludges, crByWords);
  std::vector<std::string> lines;
  if (showKludges) WriteBlockByColumns(head, crByWords, set, columns, lines);
  WriteBlockByColumns(body, crByWords, set, columns, lines);
  if (showKludges) WriteBlockByColumns(tail, crByWords, set, columns, lines);
  lines.emplace_back();
  return lines;
}

std::vector<ViewerRow> ViewerRows(const packet::TPktMsg& msg, bool showKludges, bool crByWords,
                                  const packet::Charset& set, ColumnsOf columns) {
  return RowsOf(
      ViewerLines(msg.head(), msg.body(), msg.tail(), showKludges, crByWords, set, columns));
}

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
  return RowsOf(ViewerLines(msg, showKludges, crByWords));
}

}  // namespace editor
