/*
 * Reads the source through one 64 KB buffer. next gathers bytes up to each LF into line_, keeping
 * at most kHeldLength of them and skipping the rest, and calls fill when the buffer runs out. fill
 * marks the end on a zero read or an error, so every later call returns false.
 */
#include "codemill/source_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "packet/regular_file.h"

namespace codemill {

SourceReader::SourceReader(const std::string& name) : fd_{packet::OpenRegularFile(name)} {
  if (fd_ < 0) error_ = errno;
  line_.reserve(kHeldLength);
}

SourceReader::~SourceReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool SourceReader::fill() {
  if (eof_) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    // An interrupted read is retried rather than taken as the end.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    start_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
  }
}

bool SourceReader::next(std::string_view& line) {
  if (fd_ < 0) return false;
  line_.clear();
  bool any = false;
  for (;;) {
    if (start_ == end_ && !fill()) break;
    any = true;
    const char* from = buffer_ + start_;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - start_));
    const std::size_t upTo = lf ? static_cast<std::size_t>(lf - from) : end_ - start_;
    line_.append(from, std::min(upTo, kHeldLength - line_.size()));
    start_ += upTo;
    if (lf) {
      ++start_;
      break;
    }
  }
  // A read error discards a partly read line. A last line without an LF is still returned, because
  // any was set. The view points into line_ and stays valid only until the next call.
  if (!any || error_ != 0) return false;
  line = line_;
  return true;
}

}  // namespace codemill
