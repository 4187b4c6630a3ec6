// Addresses and the number rule.
#include <cstdint>
#include <string>
#include <string_view>

#include "packet/ftn.h"

namespace packet {

namespace {

// Copy(text, index, count) with 1-based index: empty when the count is not positive or
// the index lies past the end; the count is cut at the end.
std::string_view copyOf(std::string_view text, long index, long count) {
  // An index below 1 is raised to 1 while the count stays the same: copyOf("123", 0, 2) gives
  // "12".
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<long>(text.size())) return {};
  const auto from = static_cast<std::size_t>(index - 1);
  return text.substr(from, static_cast<std::size_t>(count));
}

std::uint16_t num16(std::string_view text) {
  // Keeps the low 16 bits: "70000" gives 4464 and "-1" gives 65535.
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(StrToNum(text)) & 0xFFFF);
}

}  // namespace

// Leading blanks, then a sign, then '$' for hexadecimal; any other character, including a trailing
// blank, or no digits at all gives 0.
std::int32_t StrToNum(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  if (i == text.size()) return 0;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return 0;
    }
    value = value * (hex ? 16 : 10) + digit;
    // Decimal allows 2147483648 so that the negative minimum parses; anything larger gives 0.
    if (hex ? value > 0xFFFFFFFFull : value > 0x80000000ull) return 0;
  }
  if (hex) {
    // Hexadecimal digits give the 32-bit pattern as it stands.
    const auto bits = static_cast<std::uint32_t>(value);
    // "$FFFFFFFF" and "-$1" both give -1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  // "2147483648" gives 0, while "-2147483648" gives INT32_MIN.
  if (!negative && value > 0x7FFFFFFFull) return 0;
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                  : static_cast<std::int32_t>(value);
}

TFtnAddr ParseFtnAddr(std::string_view text) {
  if (text.size() > 255) text = text.substr(0, 255);
  TFtnAddr addr;
  // 1-based positions of the first ':', '/', '.', '@' and blank, 0 when absent; one pass
  // from the end leaves the first of each.
  long c = 0, s = 0, d = 0, a = 0, b = 0;
  // Scanning from the end overwrites each position, so the first occurrence wins.
  for (long i = static_cast<long>(text.size()); i >= 1; --i) {
    const char ch = text[static_cast<std::size_t>(i - 1)];
    if (ch >= '0' && ch <= '9') continue;  // most of an address
    switch (ch) {
      case ':':
        c = i;
        break;
      case '/':
        s = i;
        break;
      case '.':
        d = i;
        break;
      case '@':
        a = i;
        break;
      case ' ':
        b = i;
        break;
      default:
        break;
    }
  }
  const long len = static_cast<long>(text.size());

  // With no ':', c is 0, the count is -1, and the zone comes out 0.
  addr.Zone = num16(copyOf(text, 1, c - 1));
  // Example "2:5020/1.3@fidonet": c=2, s=7, d=9, a=11, so the zone is "2", the net is copyOf(3, 4)
  // = "5020", the node is copyOf(8, 1) = "1", the point is "3" and the domain is "fidonet".
  addr.Net = num16(copyOf(text, c + 1, s - c - 1));

  if (d > 0 && a == 0) {
    addr.Node = num16(copyOf(text, s + 1, d - s - 1));
  } else if (a > 0 && (d == 0 || d > a)) {
    addr.Node = num16(copyOf(text, s + 1, a - s - 1));
  } else if (a > 0 && d > 0 && d < a) {
    addr.Node = num16(copyOf(text, s + 1, d - s - 1));
  } else if (b > 0) {
    addr.Node = num16(copyOf(text, s + 1, len - s - 1));  // drops the one trailing blank
  } else {
    addr.Node = num16(copyOf(text, s + 1, len - s));
  }

  if (d == 0) {
    addr.Point = 0;
  } else if (a == 0) {
    addr.Point = num16(copyOf(text, d + 1, len - d));
  } else {
    addr.Point = num16(copyOf(text, d + 1, a - d - 1));
  }

  if (a > 0) {
    std::string domain{copyOf(text, a + 1, len - a)};
    // The domain is cut to kDomainMax first and then at its first dot, so "fidonet.org" becomes
    // "fidonet".
    if (domain.size() > kDomainMax) domain.resize(kDomainMax);
    const auto dot = domain.find('.');
    if (dot != std::string::npos) domain.erase(dot);
    addr.Domain = domain;
  }
  return addr;
}

std::string FormatFtnAddr(const TFtnAddr& addr, std::size_t maxLen) {
  std::string text =
      std::to_string(addr.Zone) + ":" + std::to_string(addr.Net) + "/" + std::to_string(addr.Node);
  if (addr.Point != 0) {
    text += '.';  // appended apart: GCC 12 at -O3 takes "." + string for an overlapping copy
    text += std::to_string(addr.Point);
  }
  if (!addr.Domain.empty()) text += "@" + addr.Domain;
  if (text.size() > maxLen) text.resize(maxLen);
  return text;
}

// Stored layout: zone, net, node and point as 16-bit little-endian values, then a length byte,
// then the domain padded to kDomainMax.
void writeFtnAddr(ByteWriter& out, const TFtnAddr& addr) {
  out.u16le(addr.Zone);
  out.u16le(addr.Net);
  out.u16le(addr.Node);
  out.u16le(addr.Point);
  const std::size_t len = addr.Domain.size() < kDomainMax ? addr.Domain.size() : kDomainMax;
  out.u8(static_cast<std::uint8_t>(len));
  out.padded(addr.Domain.substr(0, len), kDomainMax);
}

bool readFtnAddr(ByteReader& in, TFtnAddr& addr) {
  // The whole record's length is checked first, so on false addr is untouched, and it is assigned
  // only once fully read.
  if (in.remaining() < kFtnAddrStoredSize) return false;
  TFtnAddr read;
  std::uint8_t len = 0;
  std::array<char, kDomainMax> chars{};
  in.u16le(read.Zone);
  in.u16le(read.Net);
  in.u16le(read.Node);
  in.u16le(read.Point);
  in.u8(len);
  in.chars(chars);
  // A stored length above kDomainMax is clipped rather than rejected.
  read.Domain.assign(chars.data(), len < kDomainMax ? len : kDomainMax);
  addr = std::move(read);
  return true;
}

// Accepts only zone:net/node, then optionally .point and @domain, each number 1 to 5 digits no
// greater than 65535; "2:5020/1." and "2:5020/1@" are both rejected.
bool IsFullFtnAddr(std::string_view text, std::string_view* domain) {
  auto number = [&text]() {
    std::size_t n = 0;
    std::uint32_t value = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(text[n] - '0');
      if (value > 65535) return false;
      ++n;
    }
    text.remove_prefix(n);
    return n > 0;
  };
  auto mark = [&text](char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
  };
  if (!number() || !mark(':') || !number() || !mark('/') || !number()) return false;
  if (mark('.') && !number()) return false;
  if (mark('@')) {
    if (domain) *domain = text;
    return !text.empty();
  }
  if (domain) *domain = {};
  return text.empty();
}

}  // namespace packet
