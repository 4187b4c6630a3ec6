// What the benchmarks share: timing a step, once or many times over, and a
// message text of a chosen size with every kind of line in it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// About `bytes` of echomail text: `first` (an AREA line, or nothing), control
// lines, then ordinary, quoted, overlong, tabbed (ending CR LF) and empty
// lines in turn, tear line, origin, SEEN-BY and PATH.
inline std::string MessageText(std::size_t bytes, std::string_view first = {}) {
  std::string text(first);
  text += "\x01MSGID: 2:5020/1 1234abcd\r\x01PID: bench\r";
  const char* lines[] = {
      "An ordinary line of text as people write them in echomail.\r",
      " AB> A quoted line from the message being answered, a little longer than most.\r",
      ("A long line that goes on and on without a line end for well over eighty columns, the "
       "way some editors write whole paragraphs as one line.\r"),
      "\tA line with a tab\tand another.\r\n",
      "\r",
  };
  for (std::size_t i = 0; text.size() < bytes; ++i) text += lines[i % std::size(lines)];
  text += "--- bench\r * Origin: Somewhere (2:5020/1)\r";
  text += "SEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10\r\x01PATH: 5020/1\r";
  return text;
}

// How long one run of `f` takes, in milliseconds.
inline double Millis(const std::function<void()>& f) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Figures {
  double median = 0, slowest = 0;
};

// Runs `f` once to warm caches and the allocator, then `runs` times.
inline Figures Time(int runs, const std::function<void()>& f) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  f();
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

inline void Print(const char* what, const Figures& f) {
  std::printf("  %-46s median %7.3f ms   slowest %7.3f ms\n", what, f.median, f.slowest);
}

}  // namespace bench
