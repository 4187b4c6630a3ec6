/*
 * Keeps editable text in a fixed-size byte array with a gap: the text is front(), the bytes before
 * gapStart_, followed by back(), the bytes after the gap of gapLen_. An edit moves the gap to the
 * edit point, lets removed bytes join it and writes the new ones into it, and refuses an edit the
 * gap can't hold. crs_ tracks how many CR bytes the text holds. Lines end at CR, and a CR LF pair
 * counts as one break; a position between the two is pulled back onto the CR. With a text set in
 * set_, character steps and columns treat multi-byte characters as one, and tabs and wide
 * characters take more than one column.
 */
#include "kit/edit_buffer.h"

#include "kit/draw_buffer.h"
#include "kit/text_set.h"

#include <algorithm>
#include <cstring>

namespace kit {

// The buffer starts empty, its whole capacity one gap.
EditBuffer::EditBuffer(std::size_t capacity) : buf_(capacity), gapLen_(capacity) {}

std::string_view EditBuffer::front() const {
  return {reinterpret_cast<const char*>(buf_.data()), gapStart_};
}

std::string_view EditBuffer::back() const {
  const std::size_t at = gapStart_ + gapLen_;
  return {reinterpret_cast<const char*>(buf_.data()) + at, buf_.size() - at};
}

// Copies across the gap: with front "abc" and back "de", text(2, 4) takes "c" from the front and
// "d" from the back.
std::string EditBuffer::text(std::size_t from, std::size_t to) const {
  to = std::min(to, length());
  if (from >= to) return {};
  std::string s;
  s.reserve(to - from);
  const std::string_view a = front(), b = back();
  if (from < a.size()) s.append(a.substr(from, std::min(to, a.size()) - from));
  if (to > a.size()) {
    const std::size_t f = std::max(from, a.size()) - a.size();
    s.append(b.substr(f, to - a.size() - f));
  }
  return s;
}

// Moving left slides the bytes between pos and the gap to its far side; moving right slides the
// back's first bytes down to the gap's start. The gap keeps its length, and pos must not pass
// length().
void EditBuffer::moveGap(std::size_t pos) {
  if (pos < gapStart_) {
    const std::size_t n = gapStart_ - pos;
    std::memmove(buf_.data() + pos + gapLen_, buf_.data() + pos, n);
  } else if (pos > gapStart_) {
    const std::size_t n = pos - gapStart_;
    std::memmove(buf_.data() + gapStart_, buf_.data() + gapStart_ + gapLen_, n);
  }
  gapStart_ = pos;
}

bool EditBuffer::replace(std::size_t from, std::size_t to, std::string_view s) {
  to = std::min(to, length());
  from = std::min(from, to);
  // The room is the gap plus the bytes removed: with a gap of 3, putting 6 bytes in place of 2
  // needs 6 > 5 and fails with nothing changed.
  if (s.size() > gapLen_ + (to - from)) return false;
  // CRs being removed are counted before the gap move and overwrite make them unreadable.
  crs_ -= crCount(from, to);
  moveGap(from);
  gapLen_ += to - from;  // the removed bytes join the gap
  if (!s.empty()) std::memcpy(buf_.data() + gapStart_, s.data(), s.size());  // a deletion has none
  gapStart_ += s.size();
  gapLen_ -= s.size();
  crs_ += static_cast<std::size_t>(std::count(s.begin(), s.end(), static_cast<char>(CR)));
  return true;
}

std::size_t EditBuffer::crCount(std::size_t from, std::size_t to) const {
  to = std::min(to, length());
  if (from >= to) return 0;
  const std::string_view a = front(), b = back();
  std::size_t n = 0;
  if (from < a.size()) {
    const auto s = a.substr(from, std::min(to, a.size()) - from);
    n += static_cast<std::size_t>(std::count(s.begin(), s.end(), static_cast<char>(CR)));
  }
  if (to > a.size()) {
    const std::size_t f = std::max(from, a.size()) - a.size();
    const auto s = b.substr(f, to - a.size() - f);
    n += static_cast<std::size_t>(std::count(s.begin(), s.end(), static_cast<char>(CR)));
  }
  return n;
}

// Returns the last c before pos, searching the back part first and then the front, or npos when
// there is none.
std::size_t EditBuffer::findBack(std::size_t pos, std::uint8_t c) const {
  const std::string_view a = front(), b = back();
  if (pos > a.size()) {
    const std::size_t n = pos - a.size();
    if (const void* hit = ::memrchr(b.data(), c, n))
      return a.size() + static_cast<std::size_t>(static_cast<const char*>(hit) - b.data());
    pos = a.size();
  }
  if (const void* hit = ::memrchr(a.data(), c, pos))
    return static_cast<std::size_t>(static_cast<const char*>(hit) - a.data());
  return std::string_view::npos;
}

// Returns the first c at or after pos, or length() when there is none, unlike findBack's npos.
std::size_t EditBuffer::findFwd(std::size_t pos, std::uint8_t c) const {
  const std::string_view a = front(), b = back();
  if (pos < a.size()) {
    if (const void* hit = std::memchr(a.data() + pos, c, a.size() - pos))
      return static_cast<std::size_t>(static_cast<const char*>(hit) - a.data());
    pos = a.size();
  }
  const std::size_t f = pos - a.size();
  if (f < b.size())
    if (const void* hit = std::memchr(b.data() + f, c, b.size() - f))
      return a.size() + static_cast<std::size_t>(static_cast<const char*>(hit) - b.data());
  return length();
}

std::size_t EditBuffer::fix(std::size_t pos) const {
  pos = std::min(pos, length());
  // In "a\r\nb" position 2 lies between CR and LF and becomes 1, so no method works from inside a
  // break.
  if (pos > 0 && pos < length() && at(pos - 1) == CR && at(pos) == LF) return pos - 1;
  return pos;
}

std::size_t EditBuffer::lineStart(std::size_t pos) const {
  pos = fix(pos);
  const std::size_t cr = findBack(pos, CR);
  if (cr == std::string_view::npos) return 0;
  std::size_t s = cr + 1;
  // After a CR LF the line starts past the LF; the s < pos test keeps the start from passing pos.
  if (s < pos && at(s) == LF) ++s;
  return s;
}

std::size_t EditBuffer::lineEnd(std::size_t pos) const {
  return findFwd(fix(pos), CR);
}

std::size_t EditBuffer::nextLine(std::size_t pos) const {
  const std::size_t e = lineEnd(pos);
  // nextChar steps over the whole break, CR LF included.
  return e < length() ? nextChar(e) : e;
}

std::size_t EditBuffer::prevLine(std::size_t pos) const {
  const std::size_t s = lineStart(pos);
  // prevChar steps back over the break into the line above, whose start is then found.
  return s == 0 ? 0 : lineStart(prevChar(s));
}

// Without a text set a character is one byte; with one, set_->next decodes from up to four bytes
// and reports in p how many it used. pos must be below length().
char32_t EditBuffer::charAt(std::size_t pos, std::size_t& next) const {
  if (!set_) {
    next = pos + 1;
    return at(pos);
  }
  // A character takes at most four bytes.
  char bytes[4];
  const std::size_t n = std::min<std::size_t>(4, length() - pos);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(at(pos + i));
  std::size_t p = 0;
  const char32_t c = set_->next(std::string_view(bytes, n), p);
  next = pos + p;
  return c;
}

std::size_t EditBuffer::nextChar(std::size_t pos) const {
  if (pos >= length()) return length();
  if (at(pos) == CR && pos + 1 < length() && at(pos + 1) == LF) return pos + 2;
  if (!set_ || at(pos) < 0x80) return pos + 1;
  std::size_t next = pos;
  charAt(pos, next);
  return next;
}

std::size_t EditBuffer::prevChar(std::size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && at(pos - 1) == LF && at(pos - 2) == CR) return pos - 2;
  if (!set_ || at(pos - 1) < 0x80) return pos - 1;
  char bytes[4];
  const std::size_t n = std::min<std::size_t>(4, pos);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(at(pos - n + i));
  // startBefore gives the offset in the up-to-four-byte window where the last character starts: at
  // pos 10 an offset of 2 means the character begins at 8.
  return pos - n + set_->startBefore(std::string_view(bytes, n), n);
}

bool EditBuffer::isWordChar(std::uint8_t c) {
  // Besides control bytes, this keeps 0 away from strchr, which would match the list's terminating
  // zero.
  if (c < 0x20 || c == 0x7F) return false;
  // Any byte that isn't a control byte or one of the listed punctuation marks and space is a word
  // byte, bytes from 0x80 up included.
  return std::strchr(" !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~", c) == nullptr;
}

// Skips the rest of the current word and then the separators, stopping at the next word's start or
// at the end.
std::size_t EditBuffer::nextWord(std::size_t pos) const {
  const std::size_t n = length();
  while (pos < n && isWordChar(at(pos))) pos = nextChar(pos);
  while (pos < n && !isWordChar(at(pos))) pos = nextChar(pos);
  return pos;
}

// Skips separators backwards, then the word before them, stopping at that word's first character
// or at 0.
std::size_t EditBuffer::prevWord(std::size_t pos) const {
  while (pos > 0 && !isWordChar(at(prevChar(pos)))) pos = prevChar(pos);
  while (pos > 0 && isWordChar(at(prevChar(pos)))) pos = prevChar(pos);
  return pos;
}

int EditBuffer::columnsAt(std::size_t pos, int col) const {
  const std::uint8_t b = at(pos);
  // A tab spans from col to the next tab stop, so its width depends on where it starts.
  if (b == '\t') return nextTabStop(col) - col;
  if (!set_ || b < 0x80) return 1;
  std::size_t after = pos;
  return cellWidth(charAt(pos, after));
}

// The column is the sum of the widths of each character from the line's start to pos.
int EditBuffer::column(std::size_t pos) const {
  pos = fix(pos);
  int col = 0;
  for (std::size_t p = lineStart(pos); p < pos;) {
    const std::size_t next = nextChar(p);
    col += columnsAt(p, col);
    p = next;
  }
  return col;
}

std::size_t EditBuffer::posAtColumn(std::size_t start, int col) const {
  const std::size_t end = lineEnd(start);
  std::size_t p = start;
  int c = 0;
  while (p < end) {
    const std::size_t after = nextChar(p);
    const int next = c + columnsAt(p, c);
    // A character that would cross col is not passed, so a position inside a tab or wide character
    // lands on its start: for a tab spanning columns 0 to 8, col 5 gives the tab's position.
    if (next > col) break;
    c = next;
    p = after;
  }
  return p;
}

std::size_t EditBuffer::lineMove(std::size_t pos, long count) const {
  const int col = column(pos);
  std::size_t s = lineStart(pos);
  for (; count > 0; --count) {
    const std::size_t next = nextLine(s);
    // This stops at the last line; in "abc\r" the empty line after the final CR still counts,
    // since lineEnd(0) is 3, not 4.
    if (next == s || (next == length() && lineEnd(s) == length())) break;
    s = next;
  }
  // Negative counts move up one line at a time, stopping at the first line.
  for (; count < 0 && s > 0; ++count) s = prevLine(s);
  // The column found at the start is kept, cut back to the target line's length by posAtColumn.
  return posAtColumn(s, col);
}

}  // namespace kit
