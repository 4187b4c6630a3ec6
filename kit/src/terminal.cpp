/*
 * Keeps output text in a fixed-size ring buffer addressed by positions that only grow, with
 * position p stored at p modulo the buffer size. head_ and tail_ bound the kept text, and
 * lineStarts_ holds the position where each line begins. write appends text, dropping the oldest
 * lines to make room, then updates the scroll limits and scrolls to the bottom. Draw shows the
 * lines at the scroll offsets with the cursor after the last character. TTextStream is an ostream
 * whose buffer hands each character or block to the device's write.
 */
#include "kit/terminal.h"

#include <algorithm>

#include "kit/scroll_bar.h"

namespace kit {

TTerminal::TTerminal(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                     std::size_t aBufSize)
    : TTextDevice(bounds, aHScrollBar, aVScrollBar), buf_(std::max<std::size_t>(aBufSize, 1)) {
  growMode = gfGrowHiX | gfGrowHiY;
  SetLimit(0, 1);
  SetCursor(0, 0);
  ShowCursor();
}

void TTerminal::Clear() {
  head_ = tail_;
  // One empty line remains, starting at tail_.
  lineStarts_.assign(1, tail_);
  widest_ = 0;
  SetLimit(0, 1);
  ScrollTo(0, 0);
  DrawView();
}

std::string TTerminal::LineText(int index) const {
  if (index < 0 || index >= LineCount()) return {};
  const auto i = static_cast<std::size_t>(index);
  const std::uint64_t from = lineStarts_[i];
  // A line ends just before the next line's start, which leaves out its '\n'; the last line ends
  // at tail_.
  const std::uint64_t to = i + 1 < lineStarts_.size() ? lineStarts_[i + 1] - 1 : tail_;
  std::string s;
  s.reserve(static_cast<std::size_t>(to - from));
  const std::size_t n = buf_.size();
  for (std::uint64_t p = from; p < to; ++p) s.push_back(buf_[static_cast<std::size_t>(p % n)]);
  return s;
}

std::string TTerminal::Text() const {
  std::string s;
  for (int i = 0; i < LineCount(); ++i) {
    if (i > 0) s.push_back('\n');
    s += LineText(i);
  }
  return s;
}

void TTerminal::dropOldest(std::size_t need) {
  // Whole lines go first; only a line longer than the buffer loses its front.
  while (BytesUsed() + need > buf_.size()) {
    if (lineStarts_.size() > 1) {
      lineStarts_.pop_front();
      head_ = lineStarts_.front();
    } else {
      // A lone line loses just enough of its front to fit. With buffer 10, tail 25 and need 4,
      // head becomes 19, keeping 6 old bytes plus the 4 new ones.
      head_ = tail_ + need - buf_.size();
      lineStarts_.front() = head_;
    }
  }
}

void TTerminal::write(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  // CR is stripped, so CR LF is stored as LF alone.
  for (char c : text)
    if (c != '\r') clean.push_back(c);
  if (clean.empty()) return;
  std::string_view s = clean;
  // Only the last buf_.size() bytes are kept; with buffer 8 and 12 new bytes, the first 4 are cut.
  if (s.size() >= buf_.size()) {
    // Nothing old survives; keep the end of the new text.
    const std::size_t cut = s.size() - buf_.size();
    head_ = tail_;
    lineStarts_.assign(1, tail_);
    s.remove_prefix(cut);
  }
  dropOldest(s.size());
  const std::size_t n = buf_.size();
  for (char c : s) {
    buf_[static_cast<std::size_t>(tail_ % n)] = c;
    ++tail_;
    if (c == '\n') {
      // A line's width leaves out its '\n'.
      widest_ = std::max(widest_, static_cast<int>(tail_ - 1 - lineStarts_.back()));
      lineStarts_.push_back(tail_);
    }
  }
  // The unfinished last line counts toward the widest line too.
  widest_ = std::max(widest_, static_cast<int>(tail_ - lineStarts_.back()));
  // SetLimit and ScrollTo run with drawLock_ raised, and the view is drawn once afterwards.
  ++drawLock_;
  SetLimit(widest_, LineCount());
  // The view follows the newest line only when it has a vertical scroll bar.
  if (vScrollBar) ScrollTo(delta.x, LineCount());
  --drawLock_;
  drawFlag_ = false;
  DrawView();
}

void TTerminal::Draw() {
  const std::uint8_t color = MapColor(1);
  TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.moveChar(0, ' ', color, size.x);
    const int index = delta.y + y;
    if (index < LineCount()) {
      const std::string line = LineText(index);
      // A line no longer than the horizontal offset stays blank.
      if (static_cast<int>(line.size()) > delta.x)
        b.moveStr(0, std::string_view(line).substr(static_cast<std::size_t>(delta.x)), color);
    }
    WriteLine(0, y, size.x, 1, b);
  }
  const int last = LineCount() - 1;
  // The cursor sits after the last line's last character, shifted by the scroll offsets.
  SetCursor(static_cast<int>(tail_ - lineStarts_.back()) - delta.x, last - delta.y);
}

TTextStream::TTextStream(TTextDevice& device) : std::ostream(nullptr), buf_(device) {
  // The base stream is built with no buffer, because buf_ does not exist yet when it is
  // constructed; rdbuf attaches buf_ afterwards.
  rdbuf(&buf_);
}

TTextStream::Buf::int_type TTextStream::Buf::overflow(int_type c) {
  // EOF writes nothing and is reported as success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  device_.write(std::string_view(&ch, 1));
  return c;
}

std::streamsize TTextStream::Buf::xsputn(const char* s, std::streamsize n) {
  if (n > 0) device_.write(std::string_view(s, static_cast<std::size_t>(n)));
  // Every byte is reported as written.
  return n;
}

}  // namespace kit
