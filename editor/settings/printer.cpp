#include "settings/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace editor {

namespace {

struct PrinterDevice {
  std::string name;
  PrinterKind kind = PrinterKind::None;
  std::string target;  // spooler program, command, or path
  int fd = -1;         // the path's descriptor
  bool open = false;
  int timeLimitMs = 20000;
};

PrinterDevice& device() {
  static PrinterDevice d;
  return d;
}

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool isPortName(std::string_view s) {
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  if (s.size() != 3 && s.size() != 4) return false;
  std::string upper;
  for (char c : s) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper == "LPT1" || upper == "LPT2" || upper == "LPT3" || upper == "PRN";
}

// The full name of an executable program on the PATH, empty when none.
std::string findOnPath(std::string_view program) {
  const char* env = std::getenv("PATH");
  const std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    std::string dir(path.substr(start, end - start));
    if (dir.empty()) dir = ".";
    const std::string full = dir + "/" + std::string(program);
    struct stat st {};
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0)
      return full;
    start = end + 1;
  }
  return {};
}

// While a write may meet a pipe without a reader, SIGPIPE is held back and
// any that came is taken away afterwards: the write then fails with EPIPE
// instead of ending the program.
class SigPipeGuard {
 public:
  SigPipeGuard() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
  }
  ~SigPipeGuard() {
    if (!wasPending_) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipeSet_, nullptr, &zero) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigPipeGuard(const SigPipeGuard&) = delete;
  SigPipeGuard& operator=(const SigPipeGuard&) = delete;

 private:
  sigset_t pipeSet_;
  sigset_t old_;
  bool wasPending_ = false;
};

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::string systemReason(int err) {
  return err != 0 ? std::strerror(err) : "Unknown error";
}

// Writes everything to fd; with a deadline, fd is non-blocking and each
// wait for room is bounded by it.
bool writeAll(int fd, std::string_view bytes, const Clock::time_point* deadline, std::string* why) {
  SigPipeGuard guard;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && deadline) {
      pollfd p{fd, POLLOUT, 0};
      const int left = msLeft(*deadline);
      if (left == 0) {
        if (why) *why = "The print command did not take the text in time";
        return false;
      }
      ::poll(&p, 1, left);
      continue;
    }
    if (why) *why = n < 0 ? systemReason(errno) : "Nothing could be written";
    return false;
  }
  return true;
}

// One print job: the program gets the text on its standard input.
bool runJob(const std::vector<std::string>& argv, std::string_view bytes, int timeLimitMs,
            std::string* why) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    if (why) *why = systemReason(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A group of its own, so that a command that hangs goes with all it started.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipeFds[0]);
  if (spawned != 0) {
    ::close(pipeFds[1]);
    if (why) *why = systemReason(spawned);
    return false;
  }

  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
  std::string writeWhy;
  const bool written = writeAll(pipeFds[1], bytes, &deadline, &writeWhy);
  ::close(pipeFds[1]);

  int status = 0;
  bool ended = false;
  while (!ended) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      ended = true;
    } else if (r < 0 && errno != EINTR) {
      if (why) *why = systemReason(errno);
      return false;
    } else if (msLeft(deadline) == 0) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (why) *why = "The print command did not finish in time";
      return false;
    } else {
      ::poll(nullptr, 0, std::min(10, msLeft(deadline)));
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    if (why) *why = "The print command ended with status " + std::to_string(WEXITSTATUS(status));
    return false;
  }
  if (WIFSIGNALED(status)) {
    if (why) *why = "The print command was ended by signal " + std::to_string(WTERMSIG(status));
    return false;
  }
  if (!written) {
    if (why) *why = writeWhy;
    return false;
  }
  return true;
}

}  // namespace

PrinterKind PrinterKindOf(std::string_view name) {
  const std::string_view t = trimmed(name);
  if (t.empty()) return PrinterKind::None;
  if (t.front() == '|') return PrinterKind::Command;
  if (isPortName(t)) return PrinterKind::Spooler;
  return PrinterKind::Path;
}

bool OpenPrinterDevice(std::string_view name, std::string* why) {
  ClosePrinterDevice();
  PrinterDevice& d = device();
  d.name = std::string(name);
  d.kind = PrinterKindOf(name);
  d.target.clear();
  const std::string_view t = trimmed(name);
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    d.target.clear();
    return false;
  };
  switch (d.kind) {
    case PrinterKind::None:
      return fail("No device name");
    case PrinterKind::Spooler:
      d.target = findOnPath("lp");
      if (d.target.empty()) d.target = findOnPath("lpr");
      if (d.target.empty()) return fail("No print spooler: neither lp nor lpr is on the PATH");
      break;
    case PrinterKind::Command:
      d.target = std::string(trimmed(t.substr(1)));
      if (d.target.empty()) return fail("No command after \"|\"");
      break;
    case PrinterKind::Path: {
      d.target = std::string(t);
      // Not blocking while it opens: a FIFO without a reader is refused
      // instead of hanging the program.
      const int fd =
          ::open(d.target.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
      if (fd < 0) return fail(systemReason(errno));
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      d.fd = fd;
      break;
    }
  }
  d.open = true;
  return true;
}

std::string PrinterOpenErrorText(std::string_view name, const std::string& why) {
  std::string text =
      "\x03"
      "Error opening ";
  text += name;
  if (!why.empty()) text += "\r\x03" + why;
  return text;
}

void ClosePrinterDevice() {
  PrinterDevice& d = device();
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.open = false;
}

void ResetPrinterDevice() {
  ClosePrinterDevice();
  PrinterDevice& d = device();
  d.name.clear();
  d.target.clear();
  d.kind = PrinterKind::None;
  d.timeLimitMs = 20000;
}

bool PrinterOpen() {
  return device().open;
}

const std::string& PrinterDeviceName() {
  return device().name;
}

const std::string& PrinterTarget() {
  static const std::string none;
  return device().open ? device().target : none;
}

bool PrintText(std::string_view bytes, std::string* why) {
  PrinterDevice& d = device();
  if (!d.open) {
    if (why) *why = "The printer is not open";
    return false;
  }
  switch (d.kind) {
    case PrinterKind::Spooler:
      return runJob({d.target}, bytes, d.timeLimitMs, why);
    case PrinterKind::Command:
      return runJob({"/bin/sh", "-c", d.target}, bytes, d.timeLimitMs, why);
    case PrinterKind::Path:
      return writeAll(d.fd, bytes, nullptr, why);
    case PrinterKind::None:
      break;
  }
  if (why) *why = "The printer is not open";
  return false;
}

void SetPrintTimeLimit(int ms) {
  device().timeLimitMs = ms > 0 ? ms : 1;
}

}  // namespace editor
