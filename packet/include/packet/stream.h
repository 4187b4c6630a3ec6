// The byte stream the packet records are read from and written to: a file (FileStream)
// or memory (MemoryStream). The status becomes non-zero at the first failed operation and
// stays so; once it is set, reads, writes, seeks and truncation do nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace packet {

class PacketBytes;

// Stream status values (0 = no error).
inline constexpr int stOk = 0;
inline constexpr int stAccessDenied = -1;  // access denied, or the system refused the call
inline constexpr int stCannotOpen = -2;
inline constexpr int stReadPastEnd = -3;
inline constexpr int stWriteFailed = -4;

class Stream {
 public:
  virtual ~Stream() = default;

  // Reads exactly n bytes or fails (stReadPastEnd when fewer are left); a failed read
  // fills dst with zeros.
  virtual bool read(void* dst, std::size_t n) = 0;
  virtual bool write(const void* src, std::size_t n) = 0;
  // Any position may be set; reading past the end then fails.
  virtual bool seek(std::uint64_t pos) = 0;
  // Cuts the stream at the current position.
  virtual bool truncate() = 0;
  virtual bool flush() = 0;
  virtual std::uint64_t position() const = 0;
  virtual std::uint64_t size() const = 0;

  // Makes n bytes from the position readable in one piece without copying them out and
  // without moving the position. Null when they are not all there or do not fit in one
  // piece (the caller then uses read); the status is not touched.
  virtual const std::uint8_t* peek(std::size_t n) = 0;

  // The packet bytes the stream reads from, when it reads from such (BytesStream): what
  // peek answers then lies in them and stays valid while they are referenced.
  virtual PacketBytes* backing() const { return nullptr; }

  int status() const { return status_; }
  void resetStatus() { status_ = stOk; }
  std::uint64_t remaining() const {
    const auto pos = position(), end = size();
    return pos < end ? end - pos : 0;
  }

 protected:
  // Records the first failure only; always answers false.
  bool fail(int code) {
    if (status_ == stOk) status_ = code;
    return false;
  }
  int status_ = stOk;
};

}  // namespace packet
