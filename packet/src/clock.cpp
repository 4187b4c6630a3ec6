// The injectable clock and random source behind Now, NewMsgSerial and PackedNow.
#include <ctime>
#include <random>

#include "packet/ftn.h"

namespace packet {

namespace {

DateTime realNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

ClockSource& clockSource() {
  static ClockSource source;
  return source;
}

RandomSource& randomSource() {
  static RandomSource source;
  return source;
}

unsigned realNibble() {
  // Seeded from the clock once, as the editor does at start.
  static std::mt19937 engine{static_cast<std::mt19937::result_type>(std::time(nullptr))};
  static std::uniform_int_distribution<unsigned> digit{0, 15};
  return digit(engine);
}

}  // namespace

DateTime Now() {
  return clockSource() ? clockSource()() : realNow();
}

void SetClock(ClockSource clock) {
  clockSource() = std::move(clock);
}

unsigned RandomNibble() {
  return (randomSource() ? randomSource()() : realNibble()) & 0xF;
}

void SetRandomSource(RandomSource source) {
  randomSource() = std::move(source);
}

}  // namespace packet
