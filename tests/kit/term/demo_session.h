// kit_demo under tmux: the "Last" line tells what the kit decoded, so a test
// sends bytes or tmux keys and waits for the line to name the expected event.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_util.h"
#include "tmux_session.h"

namespace kitterm {

inline std::string demoPath() {
  return std::string(FTN_BIN_DIR) + "/kit_demo";
}

// A screen line as code points, so a column is a cell.
inline std::u32string cells(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

// An SGR mouse report (1-based cell numbers on the wire, 0-based here).
inline std::vector<unsigned char> sgr(int button, int x, int y, bool release = false) {
  const std::string s = "\x1b[<" + std::to_string(button) + ";" + std::to_string(x + 1) + ";" +
                        std::to_string(y + 1) + (release ? "m" : "M");
  return {s.begin(), s.end()};
}

// Escape sequences readable in a failure message.
inline std::string printable(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  return out;
}

inline std::vector<unsigned char> bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

class KitTermTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts `command` (by default the demo alone) and waits for the first screen.
  void start(const std::string& command = {}, const std::string& ready = "Screen 80x25") {
    tmux = std::make_unique<testsupport::TmuxSession>(command.empty() ? demoPath() : command);
    ASSERT_TRUE(tmux->waitForText(ready)) << tmux->screen();
  }

  // Number of the last event shown (0 before the first).
  long lastNumber() {
    const std::string s = tmux->screen();
    const auto at = s.find("Last: #");
    return at == std::string::npos ? 0 : std::atol(s.c_str() + at + 7);
  }

  // Does `send`, then waits until the next event shown is `expected`: exactly
  // one new event, and the right one.
  template <typename Send>
  ::testing::AssertionResult decodes(Send send, const std::string& expected) {
    const long n = lastNumber();
    send();
    const std::string needle = "Last: #" + std::to_string(n + 1) + " " + expected + " ";
    if (tmux->waitForText(needle)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted \"" << needle << "\", screen:\n"
                                         << tmux->screen();
  }

  std::string format(const std::string& f) {
    std::string out = tmux->tmux("display-message -p -t t " + testsupport::shellQuote(f));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // Cell of the first occurrence of `text` on the screen.
  std::optional<std::pair<int, int>> find(const std::string& text) {
    const std::vector<std::string> rows = tmux->lines();
    const std::u32string needle = cells(text);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      const auto x = cells(rows[y]).find(needle);
      if (x != std::u32string::npos)
        return std::make_pair(static_cast<int>(x), static_cast<int>(y));
    }
    return std::nullopt;
  }

  // Press and release the left button on a cell.
  void click(int x, int y) {
    std::vector<unsigned char> b = sgr(0, x, y);
    const auto up = sgr(0, x, y, true);
    b.insert(b.end(), up.begin(), up.end());
    tmux->hex(b);
  }

  std::unique_ptr<testsupport::TmuxSession> tmux;
};

}  // namespace kitterm
