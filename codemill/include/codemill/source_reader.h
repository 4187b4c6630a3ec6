// Reads a product-code source line by line, as a text reader does, with every line held
// to a bounded length: a source that is one endless line (a huge file without a line end)
// costs no more memory than a short one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "codemill/compiler.h"

namespace codemill {

class SourceReader {
 public:
  // The longest line handed out: one byte more than the compiler keeps, so that a CR
  // right after the kept part is still seen and dropped as the compiler drops it.
  static constexpr std::size_t kHeldLength = kMaxLineLength + 1;

  // Opens `name` by the regular-file rule (packet::OpenRegularFile): a directory, FIFO,
  // device or socket is refused at once, never waited on or read for ever.
  explicit SourceReader(const std::string& name);
  ~SourceReader();
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The next line without its LF, cut to kHeldLength bytes (the rest of a longer line is
  // read and dropped); false at the end or on a read error (see failed()).
  bool next(std::string_view& line);
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // the errno of the failed open or read

 private:
  bool fill();

  int fd_ = -1;
  char buffer_[65536];
  std::size_t start_ = 0, end_ = 0;
  std::string line_;
  bool eof_ = false;
  int error_ = 0;
};

}  // namespace codemill
