// A buffered file stream with a sticky status (see Stream). The buffer size is the
// caller's: kPacketBufferSize for the packet file, kFileBufferSize elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "packet/stream.h"

namespace packet {

inline constexpr std::size_t kPacketBufferSize = 49152;
inline constexpr std::size_t kFileBufferSize = 8192;

enum class OpenMode {
  Create,         // create or empty the file, read and write
  OpenRead,       // an existing file, read only
  OpenReadWrite,  // an existing file, read and write (the access is checked on opening;
                  // the file is opened for writing again at the first write)
};

class FileStream final : public Stream {
 public:
  FileStream() = default;  // closed; every operation fails until open()
  FileStream(const std::string& name, OpenMode mode, std::size_t bufferSize = kFileBufferSize);
  ~FileStream() override;
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Closes any open file first. On failure the status is stAccessDenied (no permission)
  // or stCannotOpen (anything else, e.g. a missing file).
  bool open(const std::string& name, OpenMode mode, std::size_t bufferSize = kFileBufferSize);
  // Writes out what is buffered and closes the file; answers false when the write-out
  // or the close failed.
  bool close();
  bool isOpen() const { return fd_ >= 0; }

  bool read(void* dst, std::size_t n) override;
  bool write(const void* src, std::size_t n) override;
  bool seek(std::uint64_t pos) override;
  bool truncate() override;
  bool flush() override;
  std::uint64_t position() const override { return pos_; }
  std::uint64_t size() const override { return size_; }
  const std::uint8_t* peek(std::size_t n) override;

  // flush() and then forces the file's data to the disk.
  bool sync();
  // Writes out what is buffered and gives the open file a new name (replacing a file of
  // that name); the stream stays open on it. False, with the status unchanged, when the
  // system refuses the rename.
  bool renameTo(const std::string& newName);

  const std::string& name() const { return name_; }
  std::size_t bufferSize() const { return cap_; }
  int fd() const { return fd_; }
  // The errno of the first failure, 0 when none.
  int systemError() const { return errno_; }

  // Writes that would grow the file beyond maxSize fail with stWriteFailed, as on a full
  // disk. For tests of the failure paths of callers.
  void limitSize(std::uint64_t maxSize) { limit_ = maxSize; }

 private:
  bool flushWrites();
  // Opens the file for writing, when it was opened for reading and writing and no write
  // came yet.
  bool makeWritable();
  bool failSys(int code);
  void dropCache() { cacheLen_ = 0; }
  bool fillCache(std::size_t need);

  int fd_ = -1;
  std::string name_;
  std::size_t cap_ = 0;
  std::unique_ptr<std::uint8_t[]> buf_;
  std::uint64_t pos_ = 0;
  std::uint64_t size_ = 0;
  // Either read cache [cacheStart_, cacheStart_ + cacheLen_) or pending writes at
  // [writeStart_, writeStart_ + writeLen_), never both.
  std::uint64_t cacheStart_ = 0;
  std::size_t cacheLen_ = 0;
  std::uint64_t writeStart_ = 0;
  std::size_t writeLen_ = 0;
  std::uint64_t limit_ = UINT64_MAX;
  int errno_ = 0;
  bool writable_ = false;  // the descriptor is open for writing
  bool mayWrite_ = false;  // opened for reading and writing
};

}  // namespace packet
