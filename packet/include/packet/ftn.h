// FTN addresses, dates, attribute words and the small number-to-text helpers every
// part of the tool set shares. Plain functions over values; the only state is the
// injectable clock and random source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "packet/byte_io.h"

namespace packet {

// ---- addresses -------------------------------------------------------------------------

// zone:net/node[.point][@domain]. A cleared record (all zero, empty domain) is "no address".
struct TFtnAddr {
  std::uint16_t Zone = 0;
  std::uint16_t Net = 0;
  std::uint16_t Node = 0;
  std::uint16_t Point = 0;
  std::string Domain{};  // at most kDomainMax characters, no "." suffix

  bool operator==(const TFtnAddr&) const = default;
};

inline constexpr std::size_t kDomainMax = 8;
inline constexpr std::size_t kFtnAddrStoredSize = 17;

// The 17-byte stored form: zone, net, node, point (u16le each), then the domain as a
// length byte and 8 characters. The writer pads the characters with NUL; the reader takes
// at most 8 characters whatever the length byte says.
void writeFtnAddr(ByteWriter& out, const TFtnAddr& addr);
bool readFtnAddr(ByteReader& in, TFtnAddr& addr);

// Never fails: missing or malformed parts become 0 or empty. Only the first 255
// characters of the text are looked at.
TFtnAddr ParseFtnAddr(std::string_view text);
// Whether the text is a whole address, as ParseFtnAddr reads it without loss:
// zone:net/node[.point][@domain], each number decimal 0 to 65535, the domain (when "@"
// stands) not empty, nothing after it. The domain's text goes to *domain when given.
bool IsFullFtnAddr(std::string_view text, std::string_view* domain = nullptr);
// "2:5020/123.4@fido"; point left out when 0, domain when empty; cut to maxLen.
std::string FormatFtnAddr(const TFtnAddr& addr, std::size_t maxLen = 255);

// ---- the number rule -------------------------------------------------------------------

// Decimal integer after leading blanks, optional "+" or "-", "$" for hexadecimal digits.
// Anything else left over (trailing blanks too), an empty text or an overflow gives 0.
// Callers storing into 16-bit fields keep the low 16 bits.
std::int32_t StrToNum(std::string_view text);

// ---- attribute words and FLAGS marks ---------------------------------------------------

inline constexpr std::size_t kAttrCount = 16;  // index 0 is "Direct", without a bit
using TFlagsArray = std::array<std::uint8_t, kAttrCount>;

struct AttrInfo {
  std::uint16_t bit;     // 0 for index 0
  const char* name;      // with its trailing blank
  const char* flagWord;  // the FLAGS kludge word that marks this index, or nullptr
};
extern const std::array<AttrInfo, kAttrCount> kAttrTable;

std::string AttrText(std::uint16_t attr);
std::string MsgAttrText(std::uint16_t attr, const TFlagsArray& flags);

// ---- clock and randomness --------------------------------------------------------------

struct DateTime {
  int year = 0;   // four digits
  int month = 0;  // 1..12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

using ClockSource = std::function<DateTime()>;
using RandomSource = std::function<unsigned()>;  // each call draws 0..15

// The current local date and time through the installed clock (localtime by default).
DateTime Now();
// Installs a clock; an empty function restores the real one.
void SetClock(ClockSource clock);
// One random hexadecimal digit value 0..15 through the installed source. The default
// engine is seeded from the clock once, on first use.
unsigned RandomNibble();
void SetRandomSource(RandomSource source);

// ---- dates -----------------------------------------------------------------------------

extern const std::array<const char*, 12> kMonthNames;

// "05 Mar 00  09:07:00": the message date form, 19 characters for a four-digit year.
std::string FtnDateText(int year, int month, int day, int hour, int minute, int second);
std::string FtnDateText();  // of now
// "21/10/2000 00:25:46": the packet date form.
std::string PktDateText(int year, int month, int day, int hour, int minute, int second);
// The reverse of PktDateText; a missing separator gives 0 for that part.
DateTime ParsePktDate(std::string_view text);

// Eight random uppercase hexadecimal digits, the serial of a new MSGID.
std::string NewMsgSerial();
// Now as a packed DOS date and time: date in the high 16 bits, time in the low.
std::uint32_t PackedNow();
std::uint32_t SwapHalves(std::uint32_t value);

// ---- number to text --------------------------------------------------------------------

std::string IntToStr(std::int32_t value);
std::string IntPadRight(std::int32_t value, std::size_t width);
std::string IntPadZero(std::int32_t value, std::size_t width);
// Exactly digits uppercase hexadecimal digits: the lowest nibbles, most significant first.
std::string HexText(std::uint32_t value, std::size_t digits);

// ---- files and fixed text fields -------------------------------------------------------

// True when the name is an existing entry that is not a directory.
bool FileExists(const std::string& name);
// Cuts the text at its first NUL.
void AsciizLength(std::string& text);
// The characters of a NUL-padded field up to its first NUL.
std::string AsciizText(std::span<const char> field);
// Fills a NUL-padded field with the text cut to the field's width.
void SetAsciiz(std::span<char> field, std::string_view text);

}  // namespace packet
