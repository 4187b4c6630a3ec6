// EditBuffer: the text of an editor in a gap buffer whose size is fixed when
// it is made. Positions are offsets into the text (0 .. length()); the gap is
// moved to where the text changes, so typing at one place costs nothing but
// the bytes typed.
//
// Lines: a CR ends a line, and an LF right after it belongs to that line end
// (CR LF); an LF on its own is an ordinary character. A position between the
// CR and the LF of a pair is never a cursor position.
//
// The bytes are the program's own (OEM) text, one character each, unless a TextSet is
// given: then a character may take several bytes (UTF-8), and moving, deleting and
// columns go by whole characters, a wide one taking two columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_memory.h"

namespace kit {

class TextSet;

class EditBuffer {
 public:
  static constexpr std::uint8_t CR = 0x0D;
  static constexpr std::uint8_t LF = 0x0A;

  explicit EditBuffer(std::size_t capacity);

  std::size_t capacity() const { return buf_.size(); }
  std::size_t length() const { return buf_.size() - gapLen_; }
  // Bytes that can still be inserted.
  std::size_t room() const { return gapLen_; }
  // The byte at pos; pos must be below length().
  std::uint8_t at(std::size_t pos) const { return buf_[pos < gapStart_ ? pos : pos + gapLen_]; }
  std::string text(std::size_t from, std::size_t to) const;
  std::string text() const { return text(0, length()); }
  // The text as two runs: before the gap and after it.
  std::string_view front() const;
  std::string_view back() const;

  // Replaces [from, to) by s. When the result would not fit nothing changes
  // and the answer is false.
  bool replace(std::size_t from, std::size_t to, std::string_view s);
  // CRs in [from, to), and in the whole text (the line count is one more).
  std::size_t crCount(std::size_t from, std::size_t to) const;
  std::size_t crCount() const { return crs_; }

  // Navigation. Every answer is a position in 0 .. length().
  std::size_t lineStart(std::size_t pos) const;
  std::size_t lineEnd(std::size_t pos) const;   // the CR, or the end of the text
  std::size_t nextLine(std::size_t pos) const;  // start of the next line (end of text on the last)
  std::size_t prevLine(std::size_t pos) const;  // start of the line before (0 on the first)
  std::size_t nextChar(std::size_t pos) const;  // a CR LF pair is one step
  std::size_t prevChar(std::size_t pos) const;
  std::size_t nextWord(std::size_t pos) const;
  std::size_t prevWord(std::size_t pos) const;
  // Moves count lines down (up when negative) keeping the screen column.
  std::size_t lineMove(std::size_t pos, long count) const;
  // Screen column of pos in its line (a tab advances to the next multiple of 8).
  int column(std::size_t pos) const;
  // The position in the line starting at lineStart shown at screen column
  // col (before a tab that covers it; the line end when the line is shorter).
  std::size_t posAtColumn(std::size_t lineStart, int col) const;
  // Moves a position that falls inside a CR LF pair back onto the CR
  // (fix) or on past the LF (fixForward).
  std::size_t fix(std::size_t pos) const;
  std::size_t fixForward(std::size_t pos) const { return fix(pos) == pos ? pos : pos + 1; }

  static bool isWordChar(std::uint8_t c);

  void setTextSet(const TextSet* set) { set_ = set; }
  const TextSet* textSet() const { return set_; }
  // The character at pos (< length()) through the set (the byte itself without one), and
  // where the next one starts.
  char32_t charAt(std::size_t pos, std::size_t& next) const;
  static int nextTabStop(int col) { return (col | 7) + 1; }

 private:
  void moveGap(std::size_t pos);
  // The columns the character at pos takes when it starts at column col.
  int columnsAt(std::size_t pos, int col) const;
  std::size_t findBack(std::size_t pos, std::uint8_t c) const;  // last c before pos, or npos
  std::size_t findFwd(std::size_t pos, std::uint8_t c) const;  // first c at or after pos, or length

  // The gap's bytes are never read, so the buffer is not cleared when made.
  std::vector<std::uint8_t, base::LargeAllocator<std::uint8_t>> buf_;
  std::size_t gapStart_ = 0;
  std::size_t gapLen_;
  std::size_t crs_ = 0;
  const TextSet* set_ = nullptr;
};

}  // namespace kit
