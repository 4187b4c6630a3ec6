// Makes writes to regular files fail beyond a size, as on a full disk, for
// as long as the object lives: the process's file-size limit (which binds
// root too) with SIGXFSZ ignored, so a write past it fails with EFBIG
// instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace edtest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &oldAction_);
    getrlimit(RLIMIT_FSIZE, &oldLimit_);
    rlimit small = oldLimit_;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &oldLimit_);
    sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool ok() const { return ok_; }

 private:
  struct sigaction oldAction_ {};
  rlimit oldLimit_{};
  bool ok_ = false;
};

}  // namespace edtest
