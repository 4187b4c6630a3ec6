/*
 * Wraps a POSIX file descriptor with one buffer that serves either as a read cache or as a run of
 * pending writes, never both at once: write drops the cache, and fillCache and large reads flush
 * pending writes first. The position pos_ and the size size_ are kept in memory, and every
 * transfer uses pread or pwrite at an explicit offset, so the descriptor's own offset is never
 * used. Once status_ leaves stOk, read, write, seek, truncate and flush return false without doing
 * anything. A file opened for reading and writing is reopened read-only and becomes writable
 * through makeWritable only when bytes must reach it.
 */
#include "packet/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace packet {

namespace {

// The name under which an open file is opened again, whatever its name is now.
std::string selfPath(int fd) {
  // The path needs /proc to be mounted; if the reopen in open fails, the descriptor simply stays
  // read-write.
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

FileStream::FileStream(const std::string& name, OpenMode mode, std::size_t bufferSize) {
  open(name, mode, bufferSize);
}

FileStream::~FileStream() {
  close();
}

FileStream::FileStream(FileStream&& other) noexcept {
  *this = std::move(other);
}

// Closing first flushes this stream's own pending writes; the other stream's descriptor and
// lengths are cleared, so its destructor neither closes nor flushes anything.
FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    cap_ = other.cap_;
    buf_ = std::move(other.buf_);
    pos_ = other.pos_;
    size_ = other.size_;
    cacheStart_ = other.cacheStart_;
    cacheLen_ = std::exchange(other.cacheLen_, 0);
    writeStart_ = other.writeStart_;
    writeLen_ = std::exchange(other.writeLen_, 0);
    limit_ = other.limit_;
    errno_ = other.errno_;
    status_ = other.status_;
    writable_ = other.writable_;
    mayWrite_ = other.mayWrite_;
  }
  return *this;
}

bool FileStream::open(const std::string& name, OpenMode mode, std::size_t bufferSize) {
  close();
  name_ = name;
  // A requested size of 0 still gives a 16-byte buffer.
  cap_ = bufferSize < 16 ? 16 : bufferSize;
  buf_ = std::make_unique<std::uint8_t[]>(cap_);
  pos_ = size_ = 0;
  cacheLen_ = writeLen_ = 0;
  // No write limit: only write checks limit_.
  limit_ = UINT64_MAX;
  errno_ = 0;
  status_ = stOk;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case OpenMode::OpenRead:
      flags |= O_RDONLY;
      break;
    case OpenMode::OpenReadWrite:
      flags |= O_RDWR;
      break;
  }
  fd_ = ::open(name.c_str(), flags, 0666);
  if (fd_ < 0) {
    errno_ = errno;
    // Permission and read-only-filesystem errors become stAccessDenied; every other open error
    // becomes stCannotOpen.
    return fail(errno_ == EACCES || errno_ == EPERM || errno_ == EROFS ? stAccessDenied
                                                                       : stCannotOpen);
  }
  struct stat st {};
  // If fstat fails, st stays zeroed, so S_ISDIR is false and fstat's errno is recorded.
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    errno_ = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd_);
    fd_ = -1;
    return fail(stCannotOpen);
  }
  // The size is read once here; after that only write and truncate change it, and another writer
  // shrinking the file is noticed only when fillCache comes up short.
  size_ = static_cast<std::uint64_t>(st.st_size);
  writable_ = mayWrite_ = mode != OpenMode::OpenRead;
  if (mode == OpenMode::OpenReadWrite && S_ISREG(st.st_mode)) {
    // Opened for writing only when a write comes: a packet read from the file may then
    // hold a read lease on it (see PacketBytes). The access was checked above.
    const int readOnly = ::open(selfPath(fd_).c_str(), O_RDONLY | O_CLOEXEC);
    if (readOnly >= 0) {
      // dup2 swaps the read-only file in under the same descriptor number; if it fails, the stream
      // stays read-write.
      if (::dup2(readOnly, fd_) >= 0) writable_ = false;
      ::close(readOnly);
    }
  }
  return true;
}

bool FileStream::makeWritable() {
  if (writable_) return true;
  if (!mayWrite_) {
    // errno is set so that the caller's failSys records EBADF.
    errno = EBADF;  // as a write to a file opened for reading fails
    return false;
  }
  int rw;
  do {
    rw = ::open(selfPath(fd_).c_str(), O_RDWR | O_CLOEXEC);
  } while (rw < 0 && errno == EINTR);
  if (rw < 0) return false;
  const bool ok = ::dup2(rw, fd_) >= 0;
  // errno is kept across close so that failSys sees dup2's error rather than one from close.
  const int savedErrno = errno;
  ::close(rw);
  errno = savedErrno;
  writable_ = ok;
  return ok;
}

bool FileStream::close() {
  if (fd_ < 0) return true;
  // Pending writes are flushed only while the status is ok; after an earlier failure they are
  // discarded.
  bool ok = status_ == stOk ? flushWrites() : true;
  // A close error is reported only when nothing failed before it, so errno_ keeps the first cause.
  if (::close(fd_) != 0 && ok) ok = failSys(stWriteFailed);
  fd_ = -1;
  cacheLen_ = writeLen_ = 0;
  return ok;
}

bool FileStream::failSys(int code) {
  if (status_ == stOk) errno_ = errno;
  return fail(code);
}

bool FileStream::flushWrites() {
  // The pending run is the first writeLen_ bytes of buf_, and it belongs at file offset
  // writeStart_.
  if (writeLen_ && !makeWritable()) {
    writeLen_ = 0;
    return failSys(stWriteFailed);
  }
  std::size_t done = 0;
  while (done < writeLen_) {
    const ssize_t n =
        ::pwrite(fd_, buf_.get() + done, writeLen_ - done, static_cast<off_t>(writeStart_ + done));
    if (n < 0 && errno == EINTR) continue;
    // A pwrite that writes nothing counts as a failure, which keeps the loop from spinning.
    if (n <= 0) {
      writeLen_ = 0;
      return failSys(stWriteFailed);
    }
    done += static_cast<std::size_t>(n);
  }
  writeLen_ = 0;
  return true;
}

// Makes [pos_, pos_ + need) readable from the cache; need <= cap_ and the bytes exist.
bool FileStream::fillCache(std::size_t need) {
  if (writeLen_ && !flushWrites()) return false;
  std::size_t keep = 0;
  // Example: with cacheStart_ 100, cacheLen_ 64 and pos_ 150, the 14 bytes from 150 to 163 move to
  // the front and only the rest is read.
  if (cacheLen_ && pos_ >= cacheStart_ && pos_ < cacheStart_ + cacheLen_) {
    // Keep what is already here, moved to the front.
    keep = static_cast<std::size_t>(cacheStart_ + cacheLen_ - pos_);
    std::memmove(buf_.get(), buf_.get() + (pos_ - cacheStart_), keep);
  }
  cacheStart_ = pos_;
  cacheLen_ = keep;
  const std::uint64_t left = size_ - pos_;
  // Reads up to a full buffer, but never past the recorded size.
  const std::size_t want = left < cap_ ? static_cast<std::size_t>(left) : cap_;
  while (cacheLen_ < want) {
    const ssize_t n = ::pread(fd_, buf_.get() + cacheLen_, want - cacheLen_,
                              static_cast<off_t>(cacheStart_ + cacheLen_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      cacheLen_ = 0;
      return failSys(stAccessDenied);
    }
    if (n == 0) break;  // the file shrank under us
    cacheLen_ += static_cast<std::size_t>(n);
  }
  if (cacheLen_ < need) {
    cacheLen_ = 0;
    return fail(stReadPastEnd);
  }
  return true;
}

bool FileStream::read(void* dst, std::size_t n) {
  auto* out = static_cast<std::uint8_t*>(dst);
  if (n == 0 && fd_ >= 0) return status_ == stOk;  // nothing asked, nothing past the end
  // Reads are all or nothing: when pos_ lies past the end (seek allows this) or too few bytes
  // remain, dst is zeroed and the read fails.
  if (status_ != stOk || fd_ < 0 || pos_ > size_ || size_ - pos_ < n) {
    if (n) std::memset(out, 0, n);
    if (status_ != stOk) return false;
    return fail(fd_ < 0 ? stCannotOpen : stReadPastEnd);
  }
  std::size_t done = 0;
  while (done < n) {
    if (cacheLen_ && pos_ >= cacheStart_ && pos_ < cacheStart_ + cacheLen_) {
      const auto off = static_cast<std::size_t>(pos_ - cacheStart_);
      std::size_t take = cacheLen_ - off;
      if (take > n - done) take = n - done;
      std::memcpy(out + done, buf_.get() + off, take);
      done += take;
      pos_ += take;
      continue;
    }
    // Example: with a 4096-byte buffer, a request for 10000 uncached bytes goes straight into dst.
    if (n - done >= cap_) {
      // Large reads go straight to the caller.
      if (writeLen_ && !flushWrites()) break;
      const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failSys(stAccessDenied);
        break;
      }
      if (got == 0) {
        fail(stReadPastEnd);
        break;
      }
      done += static_cast<std::size_t>(got);
      pos_ += static_cast<std::uint64_t>(got);
      continue;
    }
    if (!fillCache(1)) break;
  }
  if (done < n) {
    // All of dst is zeroed, but pos_ stays advanced past the bytes that were already copied.
    std::memset(out, 0, n);
    return false;
  }
  return true;
}

const std::uint8_t* FileStream::peek(std::size_t n) {
  if (status_ != stOk || fd_ < 0 || n > cap_ || pos_ > size_ || size_ - pos_ < n) return nullptr;
  // The returned pointer is valid only until the next call that refills or reuses the buffer; for
  // n of 0 it points at no particular data.
  if (n == 0) return buf_.get();
  const bool cached = cacheLen_ && pos_ >= cacheStart_ && pos_ - cacheStart_ + n <= cacheLen_;
  if (!cached) {
    const int before = status_;
    if (!fillCache(n)) {
      // A peek never sets the status by itself; a real I/O failure will show on read.
      if (before == stOk && status_ == stReadPastEnd) status_ = stOk;
      return nullptr;
    }
  }
  return buf_.get() + (pos_ - cacheStart_);
}

bool FileStream::write(const void* src, std::size_t n) {
  if (status_ != stOk) return false;
  if (fd_ < 0) return fail(stCannotOpen);
  if (n == 0) return true;
  if (pos_ > limit_ || limit_ - pos_ < n) {
    errno_ = ENOSPC;
    return fail(stWriteFailed);
  }
  const auto* in = static_cast<const std::uint8_t*>(src);
  dropCache();
  // The pending run must stay contiguous, so a write at any other position flushes it first.
  if (writeLen_ && pos_ != writeStart_ + writeLen_ && !flushWrites()) return false;
  if (writeLen_ && cap_ - writeLen_ < n && !flushWrites()) return false;
  if (writeLen_ == 0) writeStart_ = pos_;
  // Here writeLen_ is 0: a pending run too small to take n bytes of at least cap_ was flushed just
  // above, so earlier bytes reach the file first.
  if (n >= cap_) {
    if (!makeWritable()) return failSys(stWriteFailed);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t put = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(pos_ + done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return failSys(stWriteFailed);
      done += static_cast<std::size_t>(put);
    }
  } else {
    std::memcpy(buf_.get() + writeLen_, in, n);
    writeLen_ += n;
  }
  pos_ += n;
  if (pos_ > size_) size_ = pos_;
  return true;
}

// No bounds check: a later read fails there, while a write extends the file and leaves a gap.
bool FileStream::seek(std::uint64_t pos) {
  if (status_ != stOk) return false;
  if (fd_ < 0) return fail(stCannotOpen);
  pos_ = pos;
  return true;
}

bool FileStream::truncate() {
  if (status_ != stOk) return false;
  if (fd_ < 0) return fail(stCannotOpen);
  if (writeLen_ && !flushWrites()) return false;
  dropCache();
  // Cuts the file at pos_, which may also lengthen it when pos_ lies past the end.
  if (!makeWritable() || ::ftruncate(fd_, static_cast<off_t>(pos_)) != 0)
    return failSys(stAccessDenied);
  size_ = pos_;
  return true;
}

bool FileStream::flush() {
  if (status_ != stOk) return false;
  if (fd_ < 0) return fail(stCannotOpen);
  return flushWrites();
}

bool FileStream::sync() {
  if (!flush()) return false;
  if (::fsync(fd_) != 0) return failSys(stWriteFailed);
  return true;
}

}  // namespace packet

namespace packet {

// Renames by the stored name while the descriptor stays open on the same file; a failure records
// errno_ but leaves the status unchanged.
bool FileStream::renameTo(const std::string& newName) {
  if (!flush()) return false;
  if (std::rename(name_.c_str(), newName.c_str()) != 0) {
    errno_ = errno;
    return false;
  }
  name_ = newName;
  return true;
}

}  // namespace packet
