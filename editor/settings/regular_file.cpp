/*
 * Reads and creates the program's data files only through packet::OpenRegularFile. ReadRegularFile
 * sizes its buffer from fstat and the limit, reads until full or end of file, and returns an empty
 * vector on failure; CreateRegularFile truncates only after the open succeeded.
 */
#include "settings/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "packet/regular_file.h"

namespace editor {

FileReadStatus ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                               std::size_t limit, std::uint64_t* fileSize) {
  bytes.clear();
  const int fd = packet::OpenRegularFile(path);
  if (fd < 0) return FileReadStatus::CannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return FileReadStatus::ReadFailed;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (fileSize) *fileSize = size;
  FileReadStatus status = FileReadStatus::Ok;
  try {
    const std::uint64_t want = std::min<std::uint64_t>(size, limit);
    // A size too big for memory throws here and becomes NoMemory below.
    bytes.resize(static_cast<std::size_t>(want));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = FileReadStatus::ReadFailed;
        break;
      }
      if (n == 0) break;  // the file got shorter meanwhile
      got += static_cast<std::size_t>(n);
    }
    // Shrinks to what arrived when the file got shorter or a read failed.
    bytes.resize(got);
  } catch (const std::bad_alloc&) {
    status = FileReadStatus::NoMemory;
  } catch (const std::length_error&) {
    status = FileReadStatus::NoMemory;
  }
  ::close(fd);
  // Swapping with an empty vector also frees the buffer's memory.
  if (status != FileReadStatus::Ok) std::vector<std::uint8_t>().swap(bytes);
  return status;
}

int CreateRegularFile(const std::string& path) {
  const int fd = packet::OpenRegularFile(path, O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return -1;
  if (::ftruncate(fd, 0) != 0) {
    // Kept so that close cannot change the error the caller reads in errno.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

}  // namespace editor
