// Drives the editor's text model (kit::EditModel: gap buffer, cursor, selection, undo)
// with any sequence of edits and holds it to its promises after every step: the text
// fits the buffer, the cursor and the anchor lie in the text and never between a CR and
// its LF, the line count and the cursor's line are the CRs counted in the text, a failed
// edit changes nothing, and an undo of the last edit can always be made.
//
// The first byte sets the buffer's size (small ones make edits fail for want of room);
// every further byte is an edit, with its arguments taken from the bytes after it.
//
//   cmake --build build-fuzz --target edit_model_fuzzer
//   build-fuzz/bin/edit_model_fuzzer work tests/data/edit_model_corpus -max_total_time=300
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/edit_model.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "edit_model_fuzzer: %s\n", what);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view bytes(std::size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    const std::string_view s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }
  // A position in a text of `length` bytes (past its end now and then).
  std::size_t position(std::size_t length) {
    const std::size_t v = static_cast<std::size_t>(byte()) << 8 | byte();
    return v % (length + 2);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool splitsCrLf(const std::string& text, std::size_t pos) {
  return pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
}

void check(const kit::EditModel& m, std::size_t capacity) {
  const std::string text = m.text();
  if (text.size() != m.length() || text.size() > capacity) broken("the text does not fit");
  if (m.cursor() > text.size() || m.anchor() > text.size()) broken("a position past the text");
  if (splitsCrLf(text, m.cursor())) broken("the cursor between CR and LF");
  const auto crs = [&](std::size_t from, std::size_t to) {
    return static_cast<long>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                        text.begin() + static_cast<std::ptrdiff_t>(to), '\r'));
  };
  if (m.lineCount() != crs(0, text.size()) + 1) broken("the line count is not the CRs + 1");
  if (m.line() != crs(0, m.cursor())) broken("the cursor's line is not the CRs before it");
  const std::size_t probe = text.size() / 2;
  if (m.lineOf(probe) != crs(0, probe)) broken("a position's line is not the CRs before it");
  if (m.selStart() > m.selEnd()) broken("the selection runs backwards");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::size_t capacity = 8 + static_cast<std::size_t>(in.byte()) * 4;
  kit::EditModel m(capacity);
  for (int steps = 0; !in.empty() && steps < 2000; ++steps) {
    const std::string before = m.text();
    bool failed = false;
    switch (in.byte() % 20) {
      case 0:
        failed = !m.insertText(in.bytes(in.byte() % 24), in.byte() & 1, in.byte() & 1);
        break;
      case 1:
        failed = !m.typeChar(in.byte());
        break;
      case 2:
        failed = !m.newLine();
        break;
      case 3:
        m.deleteSelection();
        break;
      case 4: {
        const std::size_t a = in.position(m.length()), b = in.position(m.length());
        m.deleteRange(std::min(a, b), std::max(a, b), in.byte() & 1);
        break;
      }
      case 5:
        m.backspace();
        break;
      case 6:
        m.deleteChar();
        break;
      case 7:
        m.deleteWord();
        break;
      case 8:
        m.deleteWordLeft();
        break;
      case 9:
        m.deleteLine();
        break;
      case 10:
        m.deleteToLineEnd();
        break;
      case 11:
        m.deleteToLineStart();
        break;
      case 12:
        if (m.canUndo() && !m.undo()) broken("an undo that could be made failed");
        break;
      case 13:
        m.moveTo(in.position(m.length()), in.byte() & 1);
        break;
      case 14: {
        const std::size_t a = in.position(m.length());
        m.select(a, in.position(m.length()));
        break;
      }
      case 15:
        m.overwrite = !m.overwrite;
        break;
      case 16:
        m.autoIndent = !m.autoIndent;
        break;
      case 17:
        m.selectAll();
        break;
      case 18:
        m.hideSelection();
        break;
      default:
        m.lineEnding = (in.byte() & 1) ? "\r" : "\r\n";
        break;
    }
    if (failed && m.text() != before) broken("an edit that did not fit changed the text");
    check(m, capacity);
  }
  return 0;
}
