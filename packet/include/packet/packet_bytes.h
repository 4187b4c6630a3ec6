// The bytes of a loaded packet, read once, which its messages' parts point into: either
// a read-only mapping of the packet file or one buffer holding what was read. The bytes
// never change while anything points into them.
//
// A mapping is made only while a read lease on the file is held: another program that
// opens the file for writing or truncates it is held up by the system until the mapped
// bytes have been copied into private memory at the same addresses, so the parts keep
// their bytes whatever happens to the file. Should a mapped page vanish all the same (the
// lease broken while the program was stopped past the system's lease-break time), the
// missing pages read as zeros instead of ending the program, and the bytes are marked
// lost: a packet holding them refuses to be stored rather than write damaged messages.
// When no lease can be had (another writer has the file open, the file is not ours, the
// file system does not give leases) the file is read into one buffer instead.
//
// Whether mapped bytes are still the bytes loaded (Unchanged): while the read lease is
// held nobody can have written the file (every open for writing and every truncate waits
// for the lease to be let go), and asking the system (F_GETLEASE) costs one call. Once
// the lease was broken the bytes are copied into private memory, where nothing changes
// them any more, and compared with a checksum taken of the mapped bytes while they were
// loaded (by the loader, in the same pass that reads them: SetLoadSum). A copy made in time (the
// lease-break signal handled while the other program still waits) matches; one made too late (the
// program was stopped, by SIGSTOP, a debugger or a frozen cgroup, past the lease-break time, and
// another program wrote the file in place meanwhile) does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "packet/stream.h"

namespace packet {

class FileStream;

class PacketBytes {
 public:
  PacketBytes(const PacketBytes&) = delete;
  PacketBytes& operator=(const PacketBytes&) = delete;

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool contains(std::string_view text) const {
    return !text.empty() && text.data() >= data_ && text.data() + text.size() <= data_ + size_;
  }
  // The bytes are a mapping of the file (still guarded by the lease, or copied in).
  bool mapped() const { return mapped_; }
  // Pages of the mapping vanished under the program and read as zeros.
  bool lost() const;
  // The mapped bytes were copied into private memory because the file was about to be
  // written or cut (always false for a buffer).
  bool copiedIn() const;
  // The bytes are provably those loaded: a buffer always; mapped bytes while the lease
  // is held, or once copied in when their checksum is the one taken at loading. When the
  // lease is found broken or let go, the bytes are copied in first. False for lost bytes
  // and for a mapping that could not be copied (left unguarded). Cheap but for the first
  // call after a break, which reads the bytes once.
  bool Unchanged();

  // Bytes to fill: a buffer of size bytes, or null when memory runs out.
  static PacketBytes* NewBuffer(std::size_t size);
  // The file behind the stream, whole, mapped under a read lease; null when that cannot
  // be done (the caller then reads the file into a buffer).
  static PacketBytes* MapFile(const FileStream& file);
  // The checksum of all of the mapped bytes, taken by whoever read them first. It is kept
  // only when the lease held all along (nothing can have changed the bytes while they were
  // read); otherwise, and for mapped bytes never given their sum, the bytes count as changed
  // once the lease is gone. Nothing for a buffer.
  void SetLoadSum(std::uint64_t sum);
  // Reads n mapped bytes from `at` on out of the file itself (not through the mapping, whose
  // pages are thus not made present), into `into`. False when they could not all be read,
  // or when they may not be the mapped bytes: the lease was broken or let go before the
  // read came back (the bytes are then in the mapping only). Always false for a buffer.
  bool ReadAt(std::uint64_t at, char* into, std::size_t n) const;
  // Copies mapped bytes into private memory now and lets the lease go, as a lease break
  // would. Nothing for a buffer.
  void CopyIn();
  // Lets the lease go without copying, leaving the mapping unguarded: for tests of what
  // happens when the file is cut under it all the same.
  void LetLeaseGo();

  // For filling a buffer made by NewBuffer.
  char* writableData() { return mapped_ ? nullptr : const_cast<char*>(data_); }
  // Gives up the bytes past n (a buffer only; the memory stays until released).
  void shrinkTo(std::size_t n) {
    if (!mapped_ && n < size_) size_ = n;
  }

  // Counted references: the bytes are released with the last one (one thread only).
  void addRef() { ++refs_; }
  void release() {
    if (--refs_ == 0) delete this;
  }

 private:
  PacketBytes() = default;
  ~PacketBytes();

  enum class Verdict : std::uint8_t { Unknown, Same, Different };

  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapLen_ = 0;  // of the mapping, or of a buffer in large memory
  int slot_ = -1;           // the guard's slot of a mapping
  int readFd_ = -1;         // the mapped file, for ReadAt
  bool mapped_ = false;
  std::uint64_t loadSum_ = 0;           // Checksum of the mapped bytes when loaded
  bool sumTaken_ = false;               // loadSum_ was given while the lease held
  Verdict verdict_ = Verdict::Unknown;  // of the copy against loadSum_
  std::size_t refs_ = 0;
};

// A 64-bit checksum of bytes, for telling whether they changed: fast (four independent
// multiply lanes over 8-byte words) and spreading every changed bit over the result. Not
// meant to resist a forger.
std::uint64_t Checksum(const char* data, std::size_t size);

// Checksum taken piece by piece, for bytes read in order: blocks of 32 bytes as they come,
// then the rest; the same value as Checksum over all of them.
class ChecksumRun {
 public:
  // n a multiple of 32.
  void blocks(const char* data, std::size_t n);
  // The last bytes (fewer than 32) and the size of all of them.
  std::uint64_t finish(const char* data, std::size_t n, std::size_t total) const;

 private:
  std::uint64_t lane_[4] = {0x9E3779B185EBCA87ull + 0xC2B2AE3D27D4EB4Full, 0xC2B2AE3D27D4EB4Full, 0,
                            0 - 0x9E3779B185EBCA87ull};
};

// A counted reference to PacketBytes.
class BytesRef {
 public:
  BytesRef() = default;
  explicit BytesRef(PacketBytes* bytes) : p_(bytes) {
    if (p_) p_->addRef();
  }
  BytesRef(const BytesRef& o) : BytesRef(o.p_) {}
  BytesRef(BytesRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  BytesRef& operator=(BytesRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~BytesRef() {
    if (p_) p_->release();
  }
  PacketBytes* get() const { return p_; }
  PacketBytes* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  PacketBytes* p_ = nullptr;
};

// A read-only stream over packet bytes, as a MemoryStream over the same bytes would read
// them; what is peeked from it lies in its bytes, so a message read from it points into
// them instead of copying.
class BytesStream final : public Stream {
 public:
  explicit BytesStream(BytesRef bytes) : bytes_(std::move(bytes)) {}

  bool read(void* dst, std::size_t n) override;
  bool write(const void*, std::size_t) override { return fail(stWriteFailed); }
  bool seek(std::uint64_t pos) override;
  bool truncate() override { return fail(stWriteFailed); }
  bool flush() override { return status_ == stOk; }
  std::uint64_t position() const override { return pos_; }
  std::uint64_t size() const override { return bytes_ ? bytes_->size() : 0; }
  const std::uint8_t* peek(std::size_t n) override;
  PacketBytes* backing() const override { return bytes_.get(); }

 private:
  BytesRef bytes_;
  std::uint64_t pos_ = 0;
};

}  // namespace packet
