#include "session/viewer_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "packet/msg_text.h"

namespace editor {

namespace {

// The bytes a byte of a part shows as in a row: a tab eight blanks; a CR, an LF or a NUL
// none (they end lines or are left out).
std::size_t ShownBytes(char c) {
  switch (c) {
    case '\t':
      return 8;
    case '\r':
    case '\n':
    case '\0':
      return 0;
    default:
      return 1;
  }
}

// A block's text with CR line ends (WithCrLineEnds): the part's own bytes when they hold no
// LF and no NUL (most texts), else a copy without them.
class BlockText {
 public:
  explicit BlockText(std::string_view raw) : text_(raw) {
    if (raw.empty()) return;
    if (!std::memchr(raw.data(), '\n', raw.size()) && !std::memchr(raw.data(), '\0', raw.size()))
      return;
    copy_.resize(raw.size());
    copy_.resize(
        static_cast<std::size_t>(packet::WithCrLineEnds(raw, copy_.data()) - copy_.data()));
    text_ = {copy_.data(), copy_.size()};
  }
  std::string_view text() const { return text_; }

 private:
  std::vector<char, base::LargeAllocator<char>> copy_;
  std::string_view text_;
};

// Collects the rows of a message into a ViewerLayout, block by block, each with where it
// comes from. A line's shown text is appended to the layout's characters, then cut into
// rows there. A block is laid out from its text with CR line ends (BlockText); the offsets
// the layout takes in it are turned back into offsets of the part as they come, never
// going back.
class RowSink {
 public:
  explicit RowSink(ViewerLayout& out) : rows_(out.rows), chars_(out.chars) {}

  // Makes room for the rows of the parts `raws` at once: their shown characters are at most
  // their bytes with each tab widened, their rows about one for each line end and one for
  // every kViewerLineMax characters.
  void reserveFor(std::initializer_list<std::string_view> raws) {
    std::size_t shown = 0;
    std::size_t rows = 1;
    for (const std::string_view raw : raws) {
      const auto count = [&](char c) {
        return static_cast<std::size_t>(std::count(raw.begin(), raw.end(), c));
      };
      const std::size_t bytes = raw.size() + 7 * count('\t');
      shown += bytes;
      rows += count('\r') + count('\n') + bytes / kViewerLineMax + 1;
    }
    rows_.reserve(rows_.size() + rows);
    roomFor(shown);
  }

  void startBlock(packet::MsgPart part, std::string_view raw, std::string_view block) {
    part_ = part;
    raw_ = raw;
    block_ = block;
    same_ = raw.size() == block.size();
    matched_ = 0;
    rawAt_ = 0;
  }

  // Where the next character appended goes; a line's text starts there.
  std::size_t charsEnd() const { return chars_.size(); }
  const char* chars() const { return chars_.data(); }

  // Appends the bytes shown for `text`: a tab as eight blanks, a CR and a NUL as nothing.
  void appendShown(std::string_view text) {
    roomFor(8 * text.size());
    const std::size_t at = chars_.size();
    chars_.resize(at + 8 * text.size());
    char* out = chars_.data() + at;
    for (const char c : text) {
      if (c == '\t') {
        std::memset(out, ' ', 8);
        out += 8;
      } else if (c != '\r' && c != '\0') {
        *out++ = c;
      }
    }
    chars_.resize(static_cast<std::size_t>(out - chars_.data()));
  }

  // A line of the block's bytes [begin, end), end past its CR or the blank the word
  // wrap dropped; its rows follow.
  void startLine(std::size_t begin, std::size_t end) {
    lineAt_ = begin;
    lineShown_ = 0;
    lineEnd_ = end;
    rowBegin_ = rawOf(begin);
    rowSkip_ = 0;
  }

  // A row with the characters [at, at + length) from where the last row ended up to byte
  // `next` of the line as shown (npos: its end).
  void row(std::size_t at, std::size_t length, std::size_t next = std::string::npos) {
    std::size_t end = 0;
    std::size_t nextBegin = 0;
    std::size_t nextSkip = 0;
    if (next == std::string::npos) {
      end = rawOf(lineEnd_);
    } else {
      passShown(next);
      nextBegin = rawOf(lineAt_);
      nextSkip = next - lineShown_;
      end = nextSkip > 0 ? nextBegin + 1 : nextBegin;
    }
    ViewerRow& r = rows_.emplace_back();
    if (length > 0) r.text = {chars_.data() + at, length};
    r.kind = packet::ShownLineKind(r.text);
    r.source = {part_, rowBegin_, end, rowSkip_};
    rowBegin_ = nextBegin;
    rowSkip_ = nextSkip;
  }

  void endRow() { rows_.emplace_back().kind = packet::ShownLineKind(""); }

 private:
  // Room for `n` more characters. Should the buffer move, the rows made so far follow it.
  void roomFor(std::size_t n) {
    if (chars_.capacity() - chars_.size() >= n) return;
    const auto old = reinterpret_cast<std::uintptr_t>(chars_.data());
    chars_.reserve(std::max(2 * chars_.capacity(), chars_.size() + n));
    for (ViewerRow& r : rows_) {
      if (r.text.empty()) continue;
      const auto offset =
          static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(r.text.data()) - old);
      r.text = {chars_.data() + offset, r.text.size()};
    }
  }

  // Moves the line's walk onto the byte that shows byte `shown` of the line. Inside a
  // line every byte but a tab shows as one (its CR comes after all it shows).
  void passShown(std::size_t shown) {
    while (lineAt_ < block_.size() && lineShown_ < shown) {
      const std::size_t want = std::min(shown - lineShown_, block_.size() - lineAt_);
      const void* tab = std::memchr(block_.data() + lineAt_, '\t', want);
      const std::size_t plain =
          tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - (block_.data() + lineAt_))
              : want;
      lineAt_ += plain;
      lineShown_ += plain;
      if (!tab || lineShown_ + 8 > shown) return;
      ++lineAt_;
      lineShown_ += 8;
    }
  }

  // The offset in the part of the block's byte k (the part's end for the block's end).
  // Each byte of the block is matched with the first byte from the last match on that
  // can have given it; where CRs and LFs run together the match may fall on a neighbour,
  // which shows nothing either way.
  std::size_t rawOf(std::size_t k) {
    if (same_) return k;
    if (k >= block_.size()) return raw_.size();
    constexpr std::size_t kRun = 64;
    while (matched_ < k) {
      // Where the block and the part agree byte for byte, each byte is matched with the
      // next: a run of them at once.
      if (k - matched_ >= kRun && raw_.size() - rawAt_ >= kRun &&
          std::memcmp(block_.data() + matched_, raw_.data() + rawAt_, kRun) == 0) {
        matched_ += kRun;
        rawAt_ += kRun;
        continue;
      }
      rawAt_ = match(block_[matched_++], rawAt_) + 1;
    }
    return match(block_[k], rawAt_);
  }
  std::size_t match(char c, std::size_t from) const {
    while (from < raw_.size() && raw_[from] != c && !(c == '\r' && raw_[from] == '\n')) ++from;
    return from;
  }

  std::vector<ViewerRow, base::LargeAllocator<ViewerRow>>& rows_;
  std::vector<char, base::LargeAllocator<char>>& chars_;
  packet::MsgPart part_ = packet::MsgPart::Body;
  std::string_view raw_;
  std::string_view block_;
  bool same_ = true;
  std::size_t matched_ = 0;  // the block's bytes matched so far
  std::size_t rawAt_ = 0;    // the part's bytes they took
  std::size_t lineAt_ = 0;   // the line's block byte that holds the next row's start
  std::size_t lineShown_ = 0;
  std::size_t lineEnd_ = 0;
  std::size_t rowBegin_ = 0;
  std::size_t rowSkip_ = 0;
};

// Makes rows of the line whose characters start at `line`: a line that tabs made wider
// than the view goes on in the rows below it, so none of its text is out of sight.
void PushLine(std::size_t line, RowSink& rows) {
  const std::size_t length = rows.charsEnd() - line;
  if (length <= kViewerLineMax) {
    rows.row(line, length);
    return;
  }
  for (std::size_t at = 0; at < length; at += kViewerLineMax) {
    const std::size_t next = at + kViewerLineMax;
    rows.row(line + at, std::min(kViewerLineMax, length - at),
             next < length ? next : std::string::npos);
  }
}

// Appends the display lines of one block.
void WriteBlock(packet::MsgPart part, std::string_view raw, bool crByWords, RowSink& rows) {
  const BlockText text(raw);
  const std::string_view block = text.text();
  rows.startBlock(part, raw, block);
  // One more byte than the longest line, so the byte after a full line is
  // seen (its CR, or the blank after it for the word wrap).
  constexpr std::size_t kBufferSize = kViewerLineMax + 1;
  std::size_t offset = 0;
  std::size_t lineBegin = 0;
  std::size_t lineChars = rows.charsEnd();
  std::string line;
  while (offset < block.size()) {
    line.assign(block, offset, kBufferSize);
    const char after = line.size() > kViewerLineMax ? line[kViewerLineMax] : '\0';
    const std::size_t n = packet::CutLine(line, kViewerLineMax, '\r', true, false, crByWords);
    offset += n;
    const bool cutAtMax = n == kViewerLineMax && line.back() != '\r' && line.back() != '\0';
    rows.appendShown(line);
    // The CR that follows a full line ends that same line (it is the next
    // cut, always in this block).
    if (cutAtMax && after == '\r') continue;
    rows.startLine(lineBegin, offset);
    PushLine(lineChars, rows);
    lineChars = rows.charsEnd();
    lineBegin = offset;
  }
}

// The columns a character takes in a row: a tab one (it is widened after the cut, as in
// the single-byte layout), a control character one (it shows as its OEM glyph).
int RowColumns(char32_t c, ColumnsOf columns) {
  if (c < 0x20 || c == 0x7F) return 1;
  return columns(c);
}

// Makes rows of at most kViewerLineMax columns of the UTF-8 line whose characters start at
// `lineAt`.
void PushLineByColumns(std::size_t lineAt, const packet::Charset& set, ColumnsOf columns,
                       RowSink& rows) {
  const std::string_view line(rows.chars() + lineAt, rows.charsEnd() - lineAt);
  std::size_t start = 0;
  std::size_t pos = 0;
  std::size_t cols = 0;
  while (pos < line.size()) {
    std::size_t next = pos;
    const auto w = static_cast<std::size_t>(RowColumns(set.next(line, next), columns));
    if (cols + w > kViewerLineMax) {
      rows.row(lineAt + start, pos - start, pos);
      start = pos;
      cols = 0;
    }
    cols += w;
    pos = next;
  }
  rows.row(lineAt + start, line.size() - start);
}

// WriteBlock for a UTF-8 text: each cut holds as many characters as fit in
// kViewerLineMax columns.
void WriteBlockByColumns(packet::MsgPart part, std::string_view raw, bool crByWords,
                         const packet::Charset& set, ColumnsOf columns, RowSink& rows) {
  const BlockText text(raw);
  const std::string_view block = text.text();
  rows.startBlock(part, raw, block);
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
    const std::size_t lineAt = rows.charsEnd();
    rows.appendShown(block.substr(start, cutEnd - start));
    rows.startLine(start, pos);
    PushLineByColumns(lineAt, set, columns, rows);
  }
}

std::vector<std::string> TextsOf(const ViewerLayout& rows) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const ViewerRow& r : rows) lines.emplace_back(r.text);
  return lines;
}

ViewerLayout RowsOf(std::string_view head, std::string_view body, std::string_view tail,
                    bool showKludges, bool crByWords) {
  ViewerLayout layout;
  RowSink sink(layout);
  if (showKludges) {
    sink.reserveFor({head, body, tail});
    WriteBlock(packet::MsgPart::Head, head, crByWords, sink);
  } else {
    sink.reserveFor({body});
  }
  WriteBlock(packet::MsgPart::Body, body, crByWords, sink);
  if (showKludges) WriteBlock(packet::MsgPart::Tail, tail, crByWords, sink);
  sink.endRow();  // the empty line that ends every message
  return layout;
}

ViewerLayout RowsOf(std::string_view head, std::string_view body, std::string_view tail,
                    bool showKludges, bool crByWords, const packet::Charset& set,
                    ColumnsOf columns) {
  if (!set.isUtf8()) return RowsOf(head, body, tail, showKludges, crByWords);
  ViewerLayout layout;
  RowSink sink(layout);
  if (showKludges) {
    sink.reserveFor({head, body, tail});
    WriteBlockByColumns(packet::MsgPart::Head, head, crByWords, set, columns, sink);
  } else {
    sink.reserveFor({body});
  }
  WriteBlockByColumns(packet::MsgPart::Body, body, crByWords, set, columns, sink);
  if (showKludges) WriteBlockByColumns(packet::MsgPart::Tail, tail, crByWords, set, columns, sink);
  sink.endRow();
  return layout;
}

}  // namespace

int TextColumns(std::string_view bytes, const packet::Charset& set, ColumnsOf columns) {
  if (!set.isUtf8()) return static_cast<int>(bytes.size());
  int cols = 0;
  for (std::size_t pos = 0; pos < bytes.size();) cols += RowColumns(set.next(bytes, pos), columns);
  return cols;
}

std::vector<ViewerRun> ViewerRunsOf(const ViewerLayout& rows, packet::MsgPart part,
                                    std::string_view bytes, std::size_t offset,
                                    std::size_t length) {
  std::vector<ViewerRun> runs;
  const std::size_t last = std::min(bytes.size(), offset + length);
  if (offset >= last) return runs;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ViewerSource& s = rows[r].source;
    if (s.part != part || s.end <= offset || s.begin >= last) continue;
    // The row's bytes shown before byte `to` of the part.
    const auto shownTo = [&](std::size_t to) {
      std::size_t n = 0;
      for (std::size_t i = s.begin; i < to; ++i) n += ShownBytes(bytes[i]);
      return std::min(n > s.skip ? n - s.skip : 0, rows[r].text.size());
    };
    const std::size_t from = shownTo(std::max(offset, s.begin));
    const std::size_t to = shownTo(std::min(last, s.end));
    if (to > from) runs.push_back({static_cast<int>(r), from, to - from});
  }
  return runs;
}

std::vector<std::string> ViewerLines(std::string_view head, std::string_view body,
                                     std::string_view tail, bool showKludges, bool crByWords,
                                     const packet::Charset& set, ColumnsOf columns) {
  return TextsOf(RowsOf(head, body, tail, showKludges, crByWords, set, columns));
}

ViewerLayout ViewerRows(const packet::TPktMsg& msg, bool showKludges, bool crByWords,
                        const packet::Charset& set, ColumnsOf columns) {
  return RowsOf(msg.head(), msg.body(), msg.tail(), showKludges, crByWords, set, columns);
}

std::vector<std::string> ViewerLines(std::string_view head, std::string_view body,
                                     std::string_view tail, bool showKludges, bool crByWords) {
  return TextsOf(RowsOf(head, body, tail, showKludges, crByWords));
}

std::vector<std::string> ViewerLines(const packet::TPktMsg& msg, bool showKludges, bool crByWords) {
  return ViewerLines(msg.head(), msg.body(), msg.tail(), showKludges, crByWords);
}

ViewerLayout ViewerRows(const packet::TPktMsg& msg, bool showKludges, bool crByWords) {
  return RowsOf(msg.head(), msg.body(), msg.tail(), showKludges, crByWords);
}

}  // namespace editor
