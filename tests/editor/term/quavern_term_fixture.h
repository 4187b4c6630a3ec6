// QUAVERN in a real terminal (tmux), as a user meets it. Each test runs the
// built program with QUAVERN_HOME on a temporary directory that holds a copy
// of PRODCODE.DAT, so nothing is written into the build tree.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_util.h"
#include "tmux_session.h"

namespace quavernterm {

namespace fs = std::filesystem;
using testsupport::shellQuote;
using testsupport::TmuxSession;

class QuavernTerm : public ::testing::Test {
 protected:
  // Answers "Are you sure want to exit?" with Yes and expects a clean end.
  static void confirmExit(TmuxSession& t) {
    ASSERT_TRUE(t.waitForText("Are you sure want to exit?")) << t.screen();
    t.key("y");
    ASSERT_TRUE(t.waitExit()) << t.screen();
    EXPECT_EQ(t.exitStatus(), 0);
  }

  // File > Save Packet, answered Yes; returns once the question and the "Status" window
  // are gone (the packet is written).
  static void saveFromMenu(TmuxSession& t) {
    t.key("M-f");
    ASSERT_TRUE(t.waitForText("Save Packet")) << t.screen();
    t.key("p");
    ASSERT_TRUE(t.waitForText("Do you want to save your changes in")) << t.screen();
    t.key("y");
    ASSERT_TRUE(t.waitFor([](const std::string& s) {
      return s.find("Do you want") == std::string::npos &&
             s.find("Please wait") == std::string::npos;
    })) << t.screen();
  }

  void SetUp() override {
    if (!testsupport::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    fs::copy_file(fs::path(FTN_BIN_DIR) / "PRODCODE.DAT", dir / "PRODCODE.DAT");
  }

  fs::path sample(const std::string& name) {
    const fs::path p = dir / name;
    fs::copy_file(fs::path(FTN_SAMPLES_DIR) / name, p, fs::copy_options::overwrite_existing);
    return p;
  }

  // Runs QUAVERN in the temporary directory with the given arguments; `env`
  // adds to (or replaces) the terminal's variables.
  std::unique_ptr<TmuxSession> start(const std::string& args, std::vector<std::string> env = {}) {
    const std::string cmd = "cd " + shellQuote(dir.path().string()) + " && exec " +
                            shellQuote(std::string(FTN_BIN_DIR) + "/quavern") + " " + args;
    env.insert(env.begin(), "QUAVERN_HOME=" + dir.path().string());
    return std::make_unique<TmuxSession>(cmd, 80, 25, env);
  }

  // Like start, but QUAVERN starts only at openGate(): keys sent before
  // then wait in the terminal, as keys typed ahead do while a program
  // loads.
  std::unique_ptr<TmuxSession> startGated(const std::string& args) {
    const fs::path gate = dir / "gate";
    EXPECT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const std::string cmd = "cd " + shellQuote(dir.path().string()) +
                            " && read go < gate && exec " +
                            shellQuote(std::string(FTN_BIN_DIR) + "/quavern") + " " + args;
    return std::make_unique<TmuxSession>(
        cmd, 80, 25, std::vector<std::string>{"QUAVERN_HOME=" + dir.path().string()});
  }
  // Lets the gated QUAVERN start, once the shell waits at the gate.
  bool openGate() {
    const auto end = std::chrono::steady_clock::now() + TmuxSession::kWaitLimit;
    do {
      const int fd = ::open((dir / "gate").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        const bool written = ::write(fd, "go\n", 3) == 3;
        ::close(fd);
        return written;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // QUAVERN on a copy of samples/netmail.pkt, once its packet window shows.
  std::unique_ptr<TmuxSession> openNetmail() {
    sample("netmail.pkt");
    auto t = start("netmail.pkt");
    EXPECT_TRUE(t->waitForText("Header information")) << t->screen();
    return t;
  }

  testutil::TempDir dir;
};

}  // namespace quavernterm
