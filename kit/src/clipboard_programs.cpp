// Starting the desktop's clipboard programs (wl-copy, xclip, xsel) and
// talking to them through their standard input and output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "kit/clipboard.h"

namespace kit {

namespace {

using Clock = std::chrono::steady_clock;

// Returns the whole milliseconds left before end, or 0 once end has passed.
int remainingMs(Clock::time_point end) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the child until `end`; kills it when time runs out.
bool reap(pid_t pid, Clock::time_point end) {
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // Only exit status 0 counts as success; death by a signal fails.
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A waitpid error returns false without waiting any further.
    if (r < 0) return false;
    if (Clock::now() >= end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    // Checks every 5 ms until the child exits or end passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::string FindOnPath(std::string_view program, std::string_view path) {
  if (program.find('/') != std::string_view::npos) return std::string(program);
  while (true) {
    const std::size_t colon = path.find(':');
    std::string dir(path.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string full = dir + "/" + std::string(program);
    struct stat st {};
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0)
      return full;
    if (colon == std::string_view::npos) return {};
    path.remove_prefix(colon + 1);
  }
}

// Returns the output, or an empty string when none was wanted. Any failure gives nullopt: setup, a
// write or read error, a timeout, or a non-zero exit.
std::optional<std::string> RunClipboardProgram(const std::vector<std::string>& argv,
                                               std::string_view input, bool wantOutput,
                                               int timeoutMs) {
  if (argv.empty()) return std::nullopt;
  // Input through a socket pair, so a program that stops reading early gives
  // a write error instead of SIGPIPE.
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return std::nullopt;
  if (wantOutput && ::pipe2(out, O_CLOEXEC) != 0) {
    closeFd(in[0]);
    closeFd(in[1]);
    return std::nullopt;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The argument vector is built before fork, so the child only calls async-signal-safe functions
  // on it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Child: only async-signal-safe calls from here on.
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(in[1], STDIN_FILENO);
    ::dup2(wantOutput ? out[1] : devnull, STDOUT_FILENO);
    ::dup2(devnull, STDERR_FILENO);
    ::setsid();  // away from the terminal and its signals
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  // The parent closes the child's ends before anything else, so end-of-file can reach both sides.
  closeFd(in[1]);
  if (wantOutput) closeFd(out[1]);
  if (pid < 0) {
    closeFd(in[0]);
    closeFd(out[0]);
    return std::nullopt;
  }

  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool ok = true;
  // All input is written before any output is read.
  while (!input.empty()) {
    pollfd p{in[0], POLLOUT, 0};
    if (::poll(&p, 1, remainingMs(end)) <= 0) {
      ok = false;
      break;
    }
    const ssize_t w = ::send(in[0], input.data(), input.size(), MSG_NOSIGNAL);
    if (w <= 0) {
      ok = false;
      break;
    }
    input.remove_prefix(static_cast<std::size_t>(w));
  }
  // Closing the parent's end is what gives the child end-of-file on its standard input.
  closeFd(in[0]);

  std::string result;
  if (wantOutput) {
    char buf[4096];
    while (ok) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, remainingMs(end)) <= 0) {
        ok = false;
        break;
      }
      const ssize_t r = ::read(out[0], buf, sizeof buf);
      if (r < 0) ok = false;
      // 0 is end-of-file, which ends the read loop with ok unchanged.
      if (r <= 0) break;
      result.append(buf, static_cast<std::size_t>(r));
    }
    closeFd(out[0]);
  }
  // After a failure the deadline becomes now, so a child still running is killed at once rather
  // than waited for.
  if (!reap(pid, ok ? end : Clock::now())) return std::nullopt;
  if (!ok) return std::nullopt;
  return result;
}

}  // namespace kit
