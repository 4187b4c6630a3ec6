// What the benchmarks share: timing a step, once or many times over, and a
// message text of a chosen size with every kind of line in it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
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

// A directory of its own under $TMPDIR (or /tmp), removed with all it holds at the end;
// empty when it cannot be made.
class TempDir {
 public:
  explicit TempDir(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + name + ".XXXXXX";
    if (::mkdtemp(dir.data()) != nullptr) path_ = dir;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The 1-minute load average, printed beside each figure (-1 when it cannot be read).
inline double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = -1;
  in >> one;
  return one;
}

// The same step on a small and a large input, as time per byte.
struct PerByteFigures {
  double smallMs = 0, largeMs = 0;  // medians of each
  double smallNs = 0, largeNs = 0;  // the medians per byte
  double ratio = 0;                 // median over the pairs of large per byte / small per byte
  double loadBefore = 0, loadAfter = 0;
};

// Runs `small` (on `smallBytes`) and `large` (on `largeBytes`) in turn, `pairs` times after
// one run of each to warm caches and the allocator, so that both meet the same load. The
// small step is timed `repeat` times in each pair, its median kept.
inline PerByteFigures PerByte(int pairs, std::size_t smallBytes, const std::function<void()>& small,
                              std::size_t largeBytes, const std::function<void()>& large,
                              int repeat = 9) {
  PerByteFigures f;
  f.loadBefore = LoadAverage();
  small();
  large();
  std::vector<double> s, l, r;
  for (int i = 0; i < pairs; ++i) {
    std::vector<double> reps;
    for (int k = 0; k < repeat; ++k) reps.push_back(Millis(small));
    std::sort(reps.begin(), reps.end());
    s.push_back(reps[reps.size() / 2]);
    l.push_back(Millis(large));
    r.push_back((l.back() / static_cast<double>(largeBytes)) /
                (s.back() / static_cast<double>(smallBytes)));
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  f.smallMs = median(s);
  f.largeMs = median(l);
  f.smallNs = f.smallMs * 1e6 / static_cast<double>(smallBytes);
  f.largeNs = f.largeMs * 1e6 / static_cast<double>(largeBytes);
  f.ratio = median(r);
  f.loadAfter = LoadAverage();
  return f;
}

inline void PrintPerByte(const char* what, const PerByteFigures& f) {
  std::printf(
      "  %s\n    small %8.3f ms = %5.2f ns/byte   large %9.1f ms = %5.2f ns/byte   "
      "ratio %.2f (goal <= 1.20)   load %.2f -> %.2f\n",
      what, f.smallMs, f.smallNs, f.largeMs, f.largeNs, f.ratio, f.loadBefore, f.loadAfter);
}

}  // namespace bench
