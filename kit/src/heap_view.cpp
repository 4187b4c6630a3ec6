/*
 * Shows a number, by default the available memory in kilobytes, right-aligned in a one-row view.
 * Update redraws the view only when the number changes. availableMemoryKb reads the MemAvailable
 * line of /proc/meminfo. If that fails, it falls back to sysconf's available pages times the page
 * size, and returns 0 when neither works.
 */
#include "kit/heap_view.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/draw_buffer.h"

namespace kit {

std::uint64_t availableMemoryKb() {
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long kb = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
      if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
        found = true;
        break;
      }
    }
    std::fclose(f);
    if (found) return kb;
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Example: 1000 pages of 4096 bytes give 4096000 / 1024 = 4000 kB.
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 1024;
}

THeapView::THeapView(const TRect& bounds, Source source)
    : TView(bounds), source_{source ? std::move(source) : Source(availableMemoryKb)} {
  value_ = source_();
}

void THeapView::Draw() {
  const std::uint8_t color = MapColor(2);
  std::string digits = std::to_string(value_);
  // A number wider than the view is not cut to a wrong one: stars say "too big".
  if (static_cast<int>(digits.size()) > size.x)
    digits.assign(static_cast<std::size_t>(std::max(size.x, 0)), '*');
  TDrawBuffer b;
  b.moveChar(0, ' ', color, size.x);
  // Right-aligned: with size.x 6 and value 123 the digits start at column 3.
  b.moveStr(size.x - static_cast<int>(digits.size()), digits, color);
  WriteLine(0, 0, size.x, 1, b);
}

void THeapView::Update() {
  const std::uint64_t now = source_();
  if (now == value_) return;
  value_ = now;
  DrawView();
}

}  // namespace kit
