/*
 * Provides the same read, write, seek and peek calls as the file stream over a growing byte vector
 * with a position. Reads are all or nothing, zero-filling dst when too few bytes remain; writes
 * grow the vector up to limit_, and a write after a seek past the end zero-fills the gap through
 * resize. A pointer from peek stays valid only until a write resizes the vector.
 */
#include "packet/memory_stream.h"

#include <cstring>

namespace packet {

bool MemoryStream::read(void* dst, std::size_t n) {
  if (n == 0) return status_ == stOk;  // nothing asked, nothing past the end
  if (status_ != stOk || pos_ > data_.size() || data_.size() - pos_ < n) {
    if (n) std::memset(dst, 0, n);
    return status_ != stOk ? false : fail(stReadPastEnd);
  }
  if (n) std::memcpy(dst, data_.data() + pos_, n);
  pos_ += n;
  return true;
}

bool MemoryStream::write(const void* src, std::size_t n) {
  if (status_ != stOk) return false;
  if (n == 0) return true;
  if (pos_ > limit_ || limit_ - pos_ < n) return fail(stWriteFailed);
  const auto end = static_cast<std::size_t>(pos_ + n);
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + pos_, src, n);
  pos_ = end;
  return true;
}

bool MemoryStream::seek(std::uint64_t pos) {
  if (status_ != stOk) return false;
  pos_ = pos;
  return true;
}

bool MemoryStream::truncate() {
  if (status_ != stOk) return false;
  if (pos_ < data_.size()) data_.resize(static_cast<std::size_t>(pos_));
  return true;
}

const std::uint8_t* MemoryStream::peek(std::size_t n) {
  // Unlike read, peek does not check the status, and for n of 0 it returns a pointer to the
  // current position.
  if (pos_ > data_.size() || data_.size() - pos_ < n) return nullptr;
  return data_.data() + pos_;
}

}  // namespace packet
