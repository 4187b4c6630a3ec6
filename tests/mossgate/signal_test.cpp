// A run ended by a signal leaves no temporary file behind: the real program, killed while
// it copies a file that takes long to read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Waits, polling, until ready() holds or the time limit passes.
bool waitFor(const std::function<bool()>& ready, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (!ready()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The exit status of pid within the limit; kills it and answers -1 if it does not end.
int waitExit(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  if (ended) return status;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

TEST(MossgateSignals, EndingTheRunRemovesTheTemporaryFile) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    testrun::TempDir dir;
    // A file of holes: its zero bytes are read (and dropped as NULs) far more slowly than
    // the test needs, while the packet stays small.
    {
      const int fd = ::open((dir / "big.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      // As large as the file system allows, from a terabyte down.
      bool sized = false;
      for (int bits = 40; bits >= 32 && !sized; bits -= 2)
        sized = ::ftruncate(fd, off_t{1} << bits) == 0;
      ASSERT_TRUE(sized);
      ::close(fd);
    }
    const std::string program = MOSSGATE_EXE;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // No core file from SIGQUIT; output nowhere; the signals as a shell leaves them.
      const struct rlimit noCore { 0, 0 };
      ::setrlimit(RLIMIT_CORE, &noCore);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, SIG_DFL);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), "big.txt", "-o", "2:5020/1", "-d", "2:5020/2", "-n",
              "OUT.PKT", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The copy has begun once the packet's temporary file is there.
    const bool started =
        waitFor([&] { return namesIn(dir.path()).size() == 2; }, std::chrono::seconds(60));
    EXPECT_TRUE(started) << "no temporary file appeared";
    ::kill(pid, sig);
    const int status = waitExit(pid, std::chrono::seconds(60));
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"big.txt"});
  }
}

}  // namespace
