// The lines the message viewer shows for a message: its head (control lines
// before the body), body and tail (control lines after it), each cut into
// lines of at most 79 characters, then one empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_memory.h"

#include "packet/charset.h"
#include "packet/line_kind.h"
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

// Where a row's text comes from: bytes [begin, end) of a part of the message (a line's
// CR, a blank the word wrap dropped, NULs and LFs count to it but show nothing). A tab
// whose blanks the cut shares between two rows counts to both; the second begins
// `skip` blanks into it.
struct ViewerSource {
  packet::MsgPart part = packet::MsgPart::Body;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t skip = 0;
};

// A display line of the viewer with the kind a reader sees in it
// (ShownLineKind), told once when the message is laid out, and where it comes from.
// Its text lies in the ViewerLayout that holds the row.
struct ViewerRow {
  std::string_view text;
  packet::LineKind kind = packet::LineKind::Text;
  ViewerSource source;
};

// The rows of a message and the bytes they show, all rows' texts one after another in one
// buffer (a long message is laid out without a piece of memory for each row). Moved, never
// copied: the rows' texts point into it.
struct ViewerLayout {
  ViewerLayout() = default;
  ViewerLayout(ViewerLayout&&) noexcept = default;
  ViewerLayout& operator=(ViewerLayout&&) noexcept = default;
  ViewerLayout(const ViewerLayout&) = delete;
  ViewerLayout& operator=(const ViewerLayout&) = delete;

  std::size_t size() const { return rows.size(); }
  const ViewerRow& operator[](std::size_t i) const { return rows[i]; }
  auto begin() const { return rows.begin(); }
  auto end() const { return rows.end(); }

  std::vector<ViewerRow, base::LargeAllocator<ViewerRow>> rows;
  std::vector<char, base::LargeAllocator<char>> chars;
};

// The viewer's rows of a message: ViewerLines, each with its kind.
ViewerLayout ViewerRows(const packet::TPktMsg& msg, bool showKludges, bool crByWords);

// Bytes [offset, offset + length) of row `row`'s text.
struct ViewerRun {
  int row = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
};

// The runs of `rows`' texts that show bytes [offset, offset + length) of `part`, whose
// bytes are `bytes`: one for each row the bytes are shown in, in row order; none when
// they are not shown (a head or tail with the kludges hidden).
std::vector<ViewerRun> ViewerRunsOf(const ViewerLayout& rows, packet::MsgPart part,
                                    std::string_view bytes, std::size_t offset, std::size_t length);

// The columns a character takes on the screen (0, 1 or 2), as the screen draws it.
using ColumnsOf = int (*)(char32_t);

// The same lines for a text in `set`: in a single-byte set each byte is a character of one
// column, and the lines are ViewerLines'; in UTF-8 the lines are cut by columns (79 at
// most, a wide character taking two) and never inside a character.
std::vector<std::string> ViewerLines(std::string_view head, std::string_view body,
                                     std::string_view tail, bool showKludges, bool crByWords,
                                     const packet::Charset& set, ColumnsOf columns);
ViewerLayout ViewerRows(const packet::TPktMsg& msg, bool showKludges, bool crByWords,
                        const packet::Charset& set, ColumnsOf columns);

// The columns the bytes of `set` take on the screen.
int TextColumns(std::string_view bytes, const packet::Charset& set, ColumnsOf columns);

}  // namespace editor
