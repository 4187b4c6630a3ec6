#include "packet/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace packet {

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end; for a regular
  // file it means nothing, and it is cleared again all the same.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = err;
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace packet
