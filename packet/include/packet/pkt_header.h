// The packet header: the three variants on disk (classic type 2, type 2+, type 2.2), one
// form in memory (the type 2+ fields plus the two 2.2 domains), always written as 2+.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "packet/byte_io.h"
#include "packet/error_codes.h"
#include "packet/ftn.h"
#include "packet/stream.h"

namespace packet {

inline constexpr std::size_t kPktHeaderSize = 58;

enum HdrType : std::uint8_t { t2 = 0, T2p = 1, T22 = 2 };

struct TPktHeader {
  // The 58 bytes of the type 2+ layout, in file order.
  std::uint16_t OrigNode = 0;      // 0
  std::uint16_t DestNode = 0;      // 2
  std::uint16_t Year = 0;          // 4, four digits
  std::uint16_t Month = 0;         // 6, 1..12 in every header this system writes
  std::uint16_t Day = 0;           // 8
  std::uint16_t Hour = 0;          // 10
  std::uint16_t Minute = 0;        // 12
  std::uint16_t Second = 0;        // 14
  std::uint16_t Baud = 0;          // 16
  std::uint16_t PktType = 0;       // 18, always 2
  std::uint16_t OrigNet = 0;       // 20
  std::uint16_t DestNet = 0;       // 22
  std::uint8_t ProductLo = 0;      // 24
  std::uint8_t RevMajor = 0;       // 25
  std::array<char, 8> Password{};  // 26, NUL-padded, no terminator when 8 long
  std::uint16_t QOrigZone = 0;     // 34, origin zone copy
  std::uint16_t QDestZone = 0;     // 36, destination zone copy
  std::uint16_t AuxNet = 0;        // 38
  std::uint16_t CapValid = 0;      // 40, capability word with its bytes exchanged on disk
  std::uint8_t ProductHi = 0;      // 42
  std::uint8_t RevMinor = 0;       // 43
  std::uint16_t CapWord = 0;       // 44, bit 0 = type 2+
  std::uint16_t OrigZone = 0;      // 46
  std::uint16_t DestZone = 0;      // 48
  std::uint16_t OrigPoint = 0;     // 50
  std::uint16_t DestPoint = 0;     // 52
  std::array<std::uint8_t, 4> ProductData{};  // 54
  // Filled only for a type 2.2 header; never written.
  std::array<char, 8> OrigDomain{};
  std::array<char, 8> DestDomain{};
  HdrType Type = t2;

  std::uint16_t productCode() const {
    return static_cast<std::uint16_t>(ProductHi << 8 | ProductLo);
  }
  std::uint16_t revision() const { return static_cast<std::uint16_t>(RevMajor << 8 | RevMinor); }
  void setProductCode(std::uint16_t code) {
    ProductLo = static_cast<std::uint8_t>(code & 0xFF);
    ProductHi = static_cast<std::uint8_t>(code >> 8);
  }
  std::string password() const { return AsciizText(Password); }
  void setPassword(std::string_view text) { SetAsciiz(Password, text); }
  TFtnAddr origAddr() const;  // zone, net, node, point; the 2.2 domain when there is one
  TFtnAddr destAddr() const;

  bool operator==(const TPktHeader&) const = default;
};

// Brings 58 bytes of any variant into the in-memory form. Answers hdrBadType (and leaves
// out untouched) when the word at offset 18 is not 2, else hdrOk.
int decodeHeader(std::span<const std::uint8_t, kPktHeaderSize> bytes, TPktHeader& out);
// The 58 bytes of the type 2+ layout exactly as the fields stand (no normalisation).
void encodeHeader(const TPktHeader& h, ByteWriter& out);

struct HeaderRead {
  std::optional<TPktHeader> header;  // none on failure
  int error = hdrOk;                 // why: hdrTooShort, hdrReadFailed or hdrBadType
};
// Seeks to 0 and reads the header.
HeaderRead ReadHeader(Stream& s);

// The header in the form it is written: the capability word 1 and its copy 256; a baud of
// 2 as 0 (in that field 2 marks a type 2.2 header, which would make the file read back
// with its fields from the wrong places); the zone copies equal to the zones; and a point
// header with origin net 65535 with 65535 as its auxiliary net, so that what is written
// reads back as it stands.
TPktHeader HeaderAsWritten(TPktHeader h);
// Seeks to 0 and writes HeaderAsWritten(h) in the 2+ layout; h itself is not changed. False
// (hdrWriteFailed) when the stream fails.
bool WriteHeader(const TPktHeader& h, Stream& s);

struct NewHeaderArgs {
  TFtnAddr orig{};  // zone, net, node and point are used; the domain is not
  TFtnAddr dest{};
  DateTime when{};
  std::uint16_t baud = 0;
  std::string password{};  // cut to 8
};
// A header for a new packet: packet type 2, revision 1.0, product code 0, capability
// fields as written, zone copies equal to the zones, Type T2p, no domains.
TPktHeader NewHeader(const NewHeaderArgs& args);
// A fresh header with the source's addresses, date, baud, product, revision and password
// (Type T2p, no domains); nothing without a source (hdrNoSource).
std::optional<TPktHeader> CopyHeader(const TPktHeader* source);

// Writes the terminator, a 16-bit 0, at the stream's position.
struct TPktEndMark {
  bool Store(Stream& s) const;
};

// The product code this system puts into packets it makes (low byte 0xFE: no code of its
// own) and the revision of new packets' headers.
inline constexpr std::uint16_t kOwnProductCode = 0x00FE;
inline constexpr std::uint8_t kOwnRevMajor = 1;
inline constexpr std::uint8_t kOwnRevMinor = 14;

}  // namespace packet
