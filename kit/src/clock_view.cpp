/*
 * A one-line view that shows the clock's time as HH:MM:SS and redraws only when that text changes.
 */
#include "kit/clock_view.h"

#include <cstdio>

#include "kit/draw_buffer.h"

namespace kit {

namespace {

std::tm localNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

TClockView::TClockView(const TRect& bounds, Clock clock)
    : TView(bounds), clock_{clock ? std::move(clock) : Clock(localNow)} {
  text_ = format();
}

std::string TClockView::format() const {
  const std::tm tm = clock_();
  char buf[16];
  // The % 100 keeps each field to two digits, so the text always fits the 16-byte buffer.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour % 100, tm.tm_min % 100,
                tm.tm_sec % 100);
  return buf;
}

void TClockView::Draw() {
  const std::uint8_t color = MapColor(2);
  TDrawBuffer b;
  // The whole width is filled with spaces first, so a shorter text leaves no stale characters.
  b.moveChar(0, ' ', color, size.x);
  b.moveStr(0, text_, color);
  WriteLine(0, 0, size.x, 1, b);
}

// Meant to be called often: it formats the time every call but redraws only when the seconds have
// changed.
void TClockView::Update() {
  std::string now = format();
  if (now == text_) return;
  text_ = std::move(now);
  DrawView();
}

}  // namespace kit
