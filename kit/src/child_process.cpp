/*
 * Runs an external program with optional standard input and a cap on how much output it keeps, and
 * reports how it ended. posix_spawn starts the child in a session of its own, with pipe ends as
 * its standard input and output. A single poll loop then writes the input and reads the output
 * through non-blocking descriptors until both are closed or the deadline passes. A WNOHANG wait
 * loop follows, using the same deadline, and kills the whole process group if time runs out.
 * SigPipeGuard keeps SIGPIPE from a closed input pipe off the calling thread while the loop
 * writes. FindOnPath turns a bare program name into the path that posix_spawn needs.
 */
#include "kit/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

// Passed to posix_spawn so the child inherits this process's current environment.
extern char** environ;

namespace kit {

namespace {

using Clock = std::chrono::steady_clock;

// duration_cast truncates, and a passed deadline gives 0 rather than a negative timeout; e.g.
// 1500.7 ms left gives 1500.
int msLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Resets to -1 after closing, so the cleanup paths can call it again on the same descriptor or on
// one never opened.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// ORs O_NONBLOCK into the existing status flags, so read and write return EAGAIN instead of
// blocking the poll loop.
void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Starts argv with its standard input from `in` and its standard output to
// `out` (or /dev/null when -1); 0, or the errno of the failure.
int spawn(const std::vector<std::string>& argv, int in, int out, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe ends carry O_CLOEXEC, so the originals vanish at exec; the dup2 copies on 0 and 1 do
  // not carry that flag and stay open.
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Standard error always goes to /dev/null.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals survive exec, so these are reset to their default actions in the child.
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
  // The child starts with an empty signal mask, whatever this thread has blocked.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A session of its own: away from the terminal and its signals, and the
  // leader of a process group that can be ended as a whole.
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  // The pointers refer into argv's strings, which must outlive the call; the trailing nullptr ends
  // the list as exec requires.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // posix_spawn, not posix_spawnp, so argv[0] is used as a path with no PATH search; it returns an
  // error number and does not set errno.
  const int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

}  // namespace

// A name containing '/' comes back unchanged; otherwise PATH entries are tried left to right and
// the first regular, executable file wins. An empty entry means ".", so "/a::/b" tries /a/x, ./x,
// /b/x. An empty string comes back when nothing matches.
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
    // Skips the entry just tried together with its colon.
    path.remove_prefix(colon + 1);
  }
}

// Notes whether SIGPIPE was already pending before blocking it, so the destructor discards only a
// SIGPIPE raised while guarded; only the calling thread's mask changes.
SigPipeGuard::SigPipeGuard() {
  sigemptyset(&pipeSet_);
  sigaddset(&pipeSet_, SIGPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSet_, &old_);
}

// Pending SIGPIPEs are drained before the old mask comes back; unblocking first would deliver them
// and, by default, end the process. A SIGPIPE that was pending beforehand is left alone.
SigPipeGuard::~SigPipeGuard() {
  if (!wasPending_) {
    const timespec zero{0, 0};
    // A zero timeout makes sigtimedwait fail at once when nothing is pending, which ends the loop.
    while (sigtimedwait(&pipeSet_, nullptr, &zero) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

ProgramRun RunProgram(const std::vector<std::string>& argv, std::string_view input, bool wantOutput,
                      int timeoutMs, std::size_t maxOutput) {
  ProgramRun run;
  if (argv.empty()) {
    run.spawnError = EINVAL;
    return run;
  }
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  // Without wantOutput, out stays {-1, -1} and spawn sends the child's standard output to
  // /dev/null.
  if (::pipe2(in, O_CLOEXEC) != 0 || (wantOutput && ::pipe2(out, O_CLOEXEC) != 0)) {
    run.spawnError = errno;
    for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) closeFd(*fd);
    return run;
  }
  pid_t pid = 0;
  run.spawnError = spawn(argv, in[0], out[1], pid);
  // The parent drops the child's ends; out[1] must be closed here, or read would never see
  // end-of-file after the child exits.
  closeFd(in[0]);
  closeFd(out[1]);
  if (run.spawnError != 0) {
    closeFd(in[1]);
    closeFd(out[0]);
    return run;
  }

  // Input and output at the same time, so that a program that answers while
  // it reads never waits on us.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Writes into a pipe whose reader has gone now fail with EPIPE and land in inputError, instead
  // of raising a signal.
  SigPipeGuard guard;
  setNonBlocking(in[1]);
  // With no input, stdin is closed at once so the child reads end-of-file immediately.
  if (input.empty()) closeFd(in[1]);
  if (out[0] >= 0) setNonBlocking(out[0]);
  while (in[1] >= 0 || out[0] >= 0) {
    const int left = msLeft(deadline);
    if (left == 0) {
      // A timeout records which side was still open at the deadline.
      run.inputTimedOut = in[1] >= 0;
      run.outputFailed = out[0] >= 0;
      break;
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    if (out[0] >= 0) fds[n++] = {out[0], POLLIN, 0};
    // EINTR only repeats the loop, with msLeft recomputed.
    if (::poll(fds, n, left) < 0 && errno != EINTR) {
      run.outputFailed = out[0] >= 0;
      run.inputError = in[1] >= 0 ? errno : 0;
      break;
    }
    // revents is not checked; the non-blocking write simply returns EAGAIN when the pipe is full.
    if (in[1] >= 0) {
      const ssize_t w = ::write(in[1], input.data(), input.size());
      if (w > 0) {
        input.remove_prefix(static_cast<std::size_t>(w));
        if (input.empty()) closeFd(in[1]);
      } else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        run.inputError = errno;
        closeFd(in[1]);
      }
    }
    if (out[0] >= 0) {
      char buf[65536];
      // Caps the total at maxOutput + 1 bytes. For maxOutput 10 with 4 bytes already held, at most
      // 7 are read, and reaching 11 proves the output too large.
      const std::size_t want = std::min(sizeof buf, maxOutput + 1 - run.output.size());
      const ssize_t r = ::read(out[0], buf, want);
      if (r > 0) {
        run.output.append(buf, static_cast<std::size_t>(r));
        if (run.output.size() > maxOutput) {
          // Enough to know it is too much: nothing more is read or waited for.
          run.outputTooLarge = true;
          closeFd(out[0]);
          closeFd(in[1]);
          ::kill(-pid, SIGKILL);
        }
      } else if (r == 0) {
        closeFd(out[0]);
      } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        run.outputFailed = true;
        closeFd(out[0]);
      }
    }
  }
  // Closes whatever the loop left open after a timeout or a poll error.
  closeFd(in[1]);
  closeFd(out[0]);

  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    // Leaves exited and signal unset when waitpid fails, for example with ECHILD.
    if (r < 0 && errno != EINTR) return run;  // not ours to wait for any more
    if (msLeft(deadline) == 0) {
      ::kill(-pid, SIGKILL);
      // A blocking wait after SIGKILL collects the child, so no zombie is left behind.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      run.timedOut = true;
      return run;
    }
    ::poll(nullptr, 0, std::min(10, msLeft(deadline)));
  }
  if (WIFEXITED(status)) {
    run.exited = true;
    run.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  }
  return run;
}

}  // namespace kit
