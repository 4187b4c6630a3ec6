// Running a piece of a test as an ordinary user. The superuser passes every permission
// check, so when the tests run as root the child becomes the unprivileged user 65534
// first: then a directory of mode 0555 refuses new files and a file of another user
// refuses writing, as they do for the programs' users.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testutil {

// Runs fn in a child process as an ordinary user and answers its exit code (-1 when it
// did not end normally, 99 when the user could not be changed); what fn puts into its
// text comes back in *text.
inline int asOrdinaryUser(const std::function<int(std::string&)>& fn, std::string* text = nullptr) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(99);
    std::string said;
    const int code = fn(said);
    [[maybe_unused]] const auto n = ::write(pipeFds[1], said.data(), said.size());
    ::_exit(code);
  }
  ::close(pipeFds[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (text != nullptr) *text = said;
  return WEXITSTATUS(status);
}

}  // namespace testutil
