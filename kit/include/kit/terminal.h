// TTextDevice and TTerminal: a scrolling view written like a text file.
// CR bytes are dropped and LF ends a line. The terminal keeps its text in a
// circular buffer of a fixed byte size (one byte per line end included) and
// drops its oldest lines to make room. Writing scrolls to the end when the
// view has a vertical scroll bar; a view without one keeps its offset.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "kit/scroller.h"

namespace kit {

class TTextDevice : public TScroller {
 public:
  using TScroller::TScroller;
  // Appends text; the device shows it at once.
  virtual void write(std::string_view text) = 0;
};

class TTerminal : public TTextDevice {
 public:
  TTerminal(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
            std::size_t aBufSize);

  void write(std::string_view text) override;
  // Drops all text.
  void Clear();

  // Lines held, oldest first. The last one is the line being written (empty
  // after a line end), so there is always at least one.
  int LineCount() const { return static_cast<int>(lineStarts_.size()); }
  std::string LineText(int index) const;
  // Bytes held, line ends counted.
  std::size_t BytesUsed() const { return static_cast<std::size_t>(tail_ - head_); }
  std::size_t bufSize() const { return buf_.size(); }
  // Everything held, lines joined by LF.
  std::string Text() const;

  // Draws each row from LineText(delta.y + row), cut by delta.x, and puts the
  // cursor after the text when it is in view.
  void Draw() override;

 private:
  void dropOldest(std::size_t need);
  std::vector<char> buf_;
  std::uint64_t head_ = 0;  // absolute position of the oldest byte
  std::uint64_t tail_ = 0;  // absolute position of the next byte
  std::deque<std::uint64_t> lineStarts_{0};
  int widest_ = 0;
};

// An output stream that writes into a text device, for `out << ...`. Output
// reaches the device at once (no buffering).
class TTextStream : public std::ostream {
 public:
  explicit TTextStream(TTextDevice& device);

 private:
  class Buf : public std::streambuf {
   public:
    explicit Buf(TTextDevice& d) : device_(d) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    TTextDevice& device_;
  };
  Buf buf_;
};

}  // namespace kit
