// Attribute names, date texts and number-to-text helpers.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "packet/ftn.h"

namespace packet {

// Entry 0 has no bit, so the attribute loops start at 1 and only MsgAttrText adds it, through
// flags[0]; the third column is null for attributes without a short name.
const std::array<AttrInfo, kAttrCount> kAttrTable{{
    {0x0000, "Direct ", "DIR"},
    {0x0001, "Pvt ", "PVT"},
    {0x0002, "Crash ", "CRA"},
    {0x0004, "Received ", "RCV"},
    {0x0008, "Sent ", "SNT"},
    {0x0010, "Attach ", "FIL"},
    {0x0020, "Transit ", nullptr},
    {0x0040, "Orphan ", nullptr},
    {0x0080, "K/S ", "K/S"},
    {0x0100, "Local ", nullptr},
    {0x0200, "Hold ", "HLD"},
    {0x0800, "Freq ", "FRQ"},
    {0x1000, "RRq ", "RRQ"},
    {0x2000, "RRc ", "CFM"},
    {0x4000, "ARq ", nullptr},
    {0x8000, "URq ", nullptr},
}};

const std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string AttrText(std::uint16_t attr) {
  std::string text;
  for (std::size_t i = 1; i < kAttrCount; ++i)
    if (attr & kAttrTable[i].bit) text += kAttrTable[i].name;
  return text;
}

std::string MsgAttrText(std::uint16_t attr, const TFlagsArray& flags) {
  std::string text;
  for (std::size_t i = 1; i < kAttrCount; ++i)
    if ((attr & kAttrTable[i].bit) || flags[i] == 1) text += kAttrTable[i].name;
  // The entry without a bit is placed first.
  if (flags[0] == 1) text = kAttrTable[0].name + text;
  return text;
}

std::string IntToStr(std::int32_t value) {
  return std::to_string(value);
}

std::string IntPadRight(std::int32_t value, std::size_t width) {
  std::string text = IntToStr(value);
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string IntPadZero(std::int32_t value, std::size_t width) {
  std::string text = IntToStr(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// Keeps the low digits: HexText(0x1F, 4) gives "001F" and HexText(0x1F, 1) gives "F"; positions
// past 8 digits stay '0'.
std::string HexText(std::uint32_t value, std::size_t digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text(digits, '0');
  for (std::size_t i = 0; i < digits && i < 8; ++i)
    text[digits - 1 - i] = kHex[(value >> (4 * i)) & 0xF];
  return text;
}

std::string FtnDateText(int year, int month, int day, int hour, int minute, int second) {
  const std::string yearText = IntToStr(year);
  // Takes the third and fourth characters, so a four-digit year gives its last two digits and a
  // year of up to two digits gives an empty text.
  const std::string yy = yearText.size() > 2 ? yearText.substr(2, 2) : std::string{};
  const char* monthName = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???";
  // Two blanks separate the year from the time.
  return IntPadZero(day, 2) + " " + monthName + " " + yy + "  " + IntPadZero(hour, 2) + ":" +
         IntPadZero(minute, 2) + ":" + IntPadZero(second, 2);
}

std::string FtnDateText() {
  const DateTime now = Now();
  return FtnDateText(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

std::string PktDateText(int year, int month, int day, int hour, int minute, int second) {
  // The year is zero-padded to two digits but never cut, so a four-digit year stays four digits.
  return IntPadZero(day, 2) + "/" + IntPadZero(month, 2) + "/" + IntPadZero(year, 2) + " " +
         IntPadZero(hour, 2) + ":" + IntPadZero(minute, 2) + ":" + IntPadZero(second, 2);
}

namespace {

// Takes the number before the first sep out of text (and the sep with it); 0 and no
// change when sep is missing.
int takeField(std::string& text, char sep) {
  const auto at = text.find(sep);
  if (at == std::string::npos) return 0;
  const int value = StrToNum(std::string_view{text}.substr(0, at));
  text.erase(0, at + 1);
  return value;
}

}  // namespace

// A missing separator gives 0 for that field and leaves the text as it is, so the next field reads
// from the same text.
DateTime ParsePktDate(std::string_view text) {
  std::string work{text};
  DateTime when;
  when.day = takeField(work, '/');
  when.month = takeField(work, '/');
  when.year = takeField(work, ' ');
  when.hour = takeField(work, ':');
  when.minute = takeField(work, ':');
  when.second = StrToNum(work);
  return when;
}

std::string NewMsgSerial() {
  std::string serial(8, '0');
  for (char& c : serial) c = HexText(RandomNibble() & 0xF, 1)[0];
  return serial;
}

std::uint32_t PackedNow() {
  const DateTime now = Now();
  // Packs the date as (year - 1980) from bit 9, the month from bit 5 and the day below that; the
  // time is the hour from bit 11, the minute from bit 5 and the seconds halved: 13:45:30 gives
  // 26624 + 1440 + 15 = 28079.
  const auto date = static_cast<std::uint32_t>((now.year - 1980) * 512 + now.month * 32 + now.day);
  const auto time = static_cast<std::uint32_t>(now.hour * 2048 + now.minute * 32 + now.second / 2);
  // The date goes in the high half and the time in the low half.
  return (date & 0xFFFF) << 16 | (time & 0xFFFF);
}

// 0x12345678 becomes 0x56781234.
std::uint32_t SwapHalves(std::uint32_t value) {
  return value << 16 | value >> 16;
}

bool FileExists(const std::string& name) {
  struct stat st {};
  // An empty name or a directory counts as not existing.
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

void AsciizLength(std::string& text) {
  const auto at = text.find('\0');
  if (at != std::string::npos) text.erase(at);
}

std::string AsciizText(std::span<const char> field) {
  std::size_t n = 0;
  while (n < field.size() && field[n] != '\0') ++n;
  return std::string(field.data(), n);
}

void SetAsciiz(std::span<char> field, std::string_view text) {
  const std::size_t n = std::min(text.size(), field.size());
  if (n > 0) std::memmove(field.data(), text.data(), n);  // text may lie in the field
  // Zeroes the rest of the field; a text that fills the whole field gets no terminating zero.
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), '\0');
}

}  // namespace packet
