// The kit's one handler for fatal signals, in a child process each time: it
// gives the terminal back first, lets the program report a crash (never a
// request to terminate), survives a stack overflow, and ends the process by
// the same signal.
#include "kit/fatal_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

int gPipe = -1;
volatile int gNever = 0;

void note(const char* s) {
  if (::write(gPipe, s, std::strlen(s)) < 0) {
  }
}
void firstRestorer() {
  note("1");
}
void secondRestorer() {
  note("2");
}
void hook(int sig, siginfo_t*, void* context) {
  note(sig == SIGSEGV && context ? "H" : "h");
}

int Deep(int n) {
  if (gNever < 0) return 0;
  volatile char pad[4096];
  pad[0] = static_cast<char>(n);
  return Deep(n + 1) + pad[0];
}

struct Outcome {
  std::string notes;
  int signal = 0;
};

// Runs `body` in a child with the handler, two restorers and the hook.
template <typename Body>
Outcome InChild(Body body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    gPipe = fds[1];
    const rlimit noCore{0, 0};  // crashes on purpose leave no core files
    ::setrlimit(RLIMIT_CORE, &noCore);
    kit::CatchFatalSignals();
    kit::AddTerminalRestorer(firstRestorer);
    kit::AddTerminalRestorer(secondRestorer);
    kit::AddTerminalRestorer(secondRestorer);  // once is enough
    kit::SetCrashHook(hook);
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  Outcome o;
  char buf[64];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
    o.notes.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return o;
}

}  // namespace

TEST(FatalSignals, ACrashRestoresThenReportsThenEndsByItsSignal) {
  const Outcome o = InChild([] { std::raise(SIGSEGV); });
  EXPECT_EQ(o.notes, "21H");  // the last restorer took the terminal last: it gives it back first
  EXPECT_EQ(o.signal, SIGSEGV);
}

TEST(FatalSignals, EachCrashSignalReachesTheHook) {
  for (int sig : {SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(sig);
    const Outcome o = InChild([sig] { std::raise(sig); });
    EXPECT_EQ(o.notes, "21h");
    EXPECT_EQ(o.signal, sig);
  }
}

TEST(FatalSignals, ARequestToTerminateOnlyRestores) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    const Outcome o = InChild([sig] { std::raise(sig); });
    EXPECT_EQ(o.notes, "21");
    EXPECT_EQ(o.signal, sig);
  }
}

TEST(FatalSignals, AStackOverflowStillReachesTheHandler) {
  const Outcome o = InChild([] { Deep(0); });
  EXPECT_EQ(o.notes, "21H");
  EXPECT_EQ(o.signal, SIGSEGV);
}

TEST(FatalSignals, ANormalEndCallsNothing) {
  const Outcome o = InChild([] {});
  EXPECT_EQ(o.notes, "");
  EXPECT_EQ(o.signal, 0);
}
