// Runs a program in a real terminal under tmux, for tests that meet a
// program the way a user does: type keys, read the screen.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Runs a shell command, returns its standard output; `status` gets the exit code.
inline std::string runCapture(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int rc = ::pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

inline bool tmuxAvailable() {
  int st = 0;
  runCapture("command -v tmux >/dev/null 2>&1", &st);
  return st == 0;
}

// One tmux server per session object (its own socket), so tests never
// meet each other or a user's tmux.
class TmuxSession {
 public:
  // `command` is run by /bin/sh inside a width x height terminal. The
  // environment variables in `env` ("NAME=value") are set for it.
  TmuxSession(const std::string& command, int width = 80, int height = 25,
              const std::vector<std::string>& env = {})
      // The clock in the name: a server left behind by a killed run of an
      // earlier process with the same id must never be taken for ours.
      : socket_("ftntest-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
    std::string envs;
    for (const auto& e : env) envs += "export " + shellQuote(e) + "; ";
    // remain-on-exit keeps the pane (and the exit status) after the program ends.
    const std::string inner = envs + "export TERM=xterm-256color LANG=C.UTF-8; " + command;
    run("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) +
        " -s t " + shellQuote("sh -c " + shellQuote(inner)));
    run("set-option -t t remain-on-exit on");
  }
  ~TmuxSession() { run("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names ("Enter", "Escape", "F3", "C-r", "M-x", "Down") or literal text.
  void keys(const std::string& k) { run("send-keys -t t " + k); }
  void key(const std::string& name) { run("send-keys -t t " + shellQuote(name)); }
  void text(const std::string& literal) { run("send-keys -t t -l " + shellQuote(literal)); }
  // Raw bytes, e.g. an escape sequence a particular terminal sends.
  void hex(const std::vector<unsigned char>& bytes) {
    std::string args;
    char buf[8];
    for (unsigned char b : bytes) {
      std::snprintf(buf, sizeof buf, " %02x", b);
      args += buf;
    }
    run("send-keys -t t -H" + args);
  }

  std::string screen() { return run("capture-pane -p -t t"); }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::string cur;
    for (char c : screen()) {
      if (c == '\n') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }

  // Waits until the screen satisfies `pred` or the time runs out; returns
  // whether it did. Waiting is bounded, so a hung program fails the test.
  bool waitFor(const std::function<bool(const std::string&)>& pred,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (pred(screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pred(screen());
  }
  bool waitForText(const std::string& needle,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return waitFor([&](const std::string& s) { return s.find(needle) != std::string::npos; },
                   limit);
  }

  // Any other tmux command for this session ("resize-window -t t -x 100 -y 30",
  // "display-message -p -t t '#{alternate_on}'"); returns its output.
  std::string tmux(const std::string& args) { return run(args); }

  bool exited() { return run("display-message -p -t t '#{pane_dead}'").rfind("1", 0) == 0; }
  int exitStatus() {
    const std::string s = run("display-message -p -t t '#{pane_dead_status}'");
    return s.empty() ? -1 : std::atoi(s.c_str());
  }
  bool waitExit(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (exited()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exited();
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string run(const std::string& args) {
    return runCapture("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string socket_;
};

}  // namespace testsupport
