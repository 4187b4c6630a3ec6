// A stream over bytes in memory: used by tests and by the fuzz target, so loading a
// packet needs no file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "packet/stream.h"

namespace packet {

class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::span<const std::uint8_t> bytes) : data_(bytes.begin(), bytes.end()) {}
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

  bool read(void* dst, std::size_t n) override;
  bool write(const void* src, std::size_t n) override;
  bool seek(std::uint64_t pos) override;
  bool truncate() override;
  bool flush() override { return status_ == stOk; }
  std::uint64_t position() const override { return pos_; }
  std::uint64_t size() const override { return data_.size(); }
  const std::uint8_t* peek(std::size_t n) override;

  // Writes that would grow the data beyond maxSize fail with stWriteFailed, as on a full
  // disk.
  void limitSize(std::uint64_t maxSize) { limit_ = maxSize; }

  const std::vector<std::uint8_t>& data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
  std::uint64_t pos_ = 0;
  std::uint64_t limit_ = UINT64_MAX;
};

}  // namespace packet
