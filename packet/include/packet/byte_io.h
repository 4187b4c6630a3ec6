// Little-endian byte cursors for the packet records. Every record is read and written
// field by field through these; no struct is ever laid over file bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace packet {

// Reads from a fixed span. Each read either succeeds whole or fails and changes nothing
// (neither the output nor the offset).
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_{bytes} {}

  bool u8(std::uint8_t& out) {
    if (bytes_.size() - pos_ < 1) return false;  // pos_ <= size(), so no wrap
    out = bytes_[pos_];
    pos_ += 1;
    return true;
  }
  bool u16le(std::uint16_t& out) {
    if (bytes_.size() - pos_ < 2) return false;
    out = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool u32le(std::uint32_t& out) {
    if (bytes_.size() - pos_ < 4) return false;
    out = static_cast<std::uint32_t>(bytes_[pos_]) |
          static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
          static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 |
          static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  // Copies exactly out.size() bytes.
  bool bytes(std::span<std::uint8_t> out) {
    if (bytes_.size() - pos_ < out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = bytes_[pos_ + i];
    pos_ += out.size();
    return true;
  }
  bool chars(std::span<char> out) {
    if (bytes_.size() - pos_ < out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(bytes_[pos_ + i]);
    pos_ += out.size();
    return true;
  }
  bool skip(std::size_t n) {
    if (bytes_.size() - pos_ < n) return false;
    pos_ += n;
    return true;
  }

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Appends to a growing byte vector.
class ByteWriter {
 public:
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16le(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void u32le(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void chars(std::span<const char> c) {
    for (char ch : c) out_.push_back(static_cast<std::uint8_t>(ch));
  }
  // Writes exactly width bytes: the text cut to width, then NUL bytes.
  void padded(const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      out_.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }

  std::size_t offset() const { return out_.size(); }
  const std::vector<std::uint8_t>& data() const { return out_; }
  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

}  // namespace packet
