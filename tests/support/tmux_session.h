// Runs a program in a real terminal under tmux, for tests that meet a
// program the way a user does: type keys, read the screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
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

// One tmux server per session object (its own socket and its own config
// file, so tests never meet each other, a user's tmux or a user's
// ~/.tmux.conf). The config sets remain-on-exit before the program starts,
// and a shell around the program keeps its exit status and its terminal: a
// program that ends at once still leaves its last screen and its status. What tmux writes on its
// standard error is kept; when the test has failed, the destructor prints it with the program's
// state and the screen.
class TmuxSession {
 public:
  // `command` is run by /bin/sh inside a width x height terminal. The
  // environment variables in `env` ("NAME=value") are set for it, after the
  // defaults (TERM=xterm-256color, LANG=C.UTF-8), so they may replace them.
  TmuxSession(const std::string& command, int width = 80, int height = 25,
              const std::vector<std::string>& env = {})
      // The clock in the name: a server left behind by a killed run of an
      // earlier process with the same id must never be taken for ours.
      : socket_("ftntest-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ftn-tmux-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    config_ = dir_ / "tmux.conf";
    errFile_ = dir_ / "stderr";
    {
      std::ofstream conf(config_);
      conf << "set -g remain-on-exit on\n";
    }
    statusFile_ = dir_ / "status";
    std::string envs = "export TERM=xterm-256color LANG=C.UTF-8; ";
    for (const auto& e : env) envs += "export " + shellQuote(e) + "; ";
    const std::string inner = envs + command;
    // The exit status is written by a shell of our own: tmux 3.3 now and
    // then marks the pane dead and never reaps the process, so it never
    // learns the status (a signal shows as 128 + its number). The shell then
    // keeps the terminal open: when the last process lets go of it, what a
    // program wrote just before it ended may never reach the screen.
    const std::string tmp = (dir_ / "status.tmp").string();
    const std::string outer = "sh -c " + shellQuote(inner) + "; echo $? >" + shellQuote(tmp) +
                              " && mv " + shellQuote(tmp) + " " + shellQuote(statusFile_.string()) +
                              "; exec sleep 100000";
    run("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " -s t " +
        shellQuote("sh -c " + shellQuote(outer)));
  }
  ~TmuxSession() {
    if (::testing::Test::HasFailure()) std::cerr << report() << std::flush;
    run("kill-server");
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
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
  // whether it did. Waiting is bounded, so a hung program fails the test; the
  // bound is generous because a loaded machine may be slow, and it costs
  // nothing when the screen comes in time.
  bool waitFor(const std::function<bool(const std::string&)>& pred,
               std::chrono::milliseconds limit = kWaitLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (pred(screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pred(screen());
  }
  bool waitForText(const std::string& needle, std::chrono::milliseconds limit = kWaitLimit) {
    return waitFor([&](const std::string& s) { return s.find(needle) != std::string::npos; },
                   limit);
  }
  bool waitForNoText(const std::string& needle, std::chrono::milliseconds limit = kWaitLimit) {
    return waitFor([&](const std::string& s) { return s.find(needle) == std::string::npos; },
                   limit);
  }

  // Any other tmux command for this session ("resize-window -t t -x 100 -y 30",
  // "display-message -p -t t '#{alternate_on}'"); returns its output.
  std::string tmux(const std::string& args) { return run(args); }

  // True once the program has ended.
  bool exited() { return std::filesystem::exists(statusFile_); }
  // The program's exit status once it has ended (128 + n after signal n);
  // -1 before.
  int exitStatus() {
    std::ifstream in(statusFile_);
    int status = -1;
    if (!(in >> status)) return -1;
    return status;
  }
  bool waitExit(std::chrono::milliseconds limit = kWaitLimit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (exited()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exited();
  }

  // Everything tmux wrote on its standard error so far (empty when all went well).
  const std::string& errors() const { return errors_; }

  // The state of the session for a failure message: tmux's errors, whether
  // the program has ended and how, and the screen.
  std::string report() {
    std::string out = "--- tmux session " + socket_ + "\n";
    const bool dead = exited();
    out += dead ? "program ended, exit status " + std::to_string(exitStatus()) + "\n"
                : "program still running\n";
    out += "screen:\n" + screen();
    out += "tmux errors:" + (errors_.empty() ? std::string(" none\n") : "\n" + errors_);
    return out;
  }

  static constexpr std::chrono::milliseconds kWaitLimit{30000};

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string run(const std::string& args) {
    const std::string out =
        runCapture("tmux -L " + socket_ + " -f " + shellQuote(config_.string()) + " " + args +
                   " 2>" + shellQuote(errFile_.string()));
    std::ifstream err(errFile_);
    const std::string text{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
    if (!text.empty()) errors_ += "tmux " + args + ": " + text;
    return out;
  }
  std::string socket_;
  std::filesystem::path dir_;
  std::filesystem::path config_;
  std::filesystem::path errFile_;
  std::filesystem::path statusFile_;
  std::string errors_;
};

}  // namespace testsupport
