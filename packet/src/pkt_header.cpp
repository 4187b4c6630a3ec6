/*
 * Converts the 58-byte packet header between its on-disk bytes and TPktHeader. decodeHeader checks
 * the type word, then chooses one of three layouts: 2.2, 2+, or plain type 2. It normalizes the
 * chosen layout into one in-memory form. WriteHeader always emits the 2+ field order, after
 * HeaderAsWritten adjusts capability, baud, zone copies and AuxNet so that reading the bytes back
 * chooses 2+ again. NewHeader and CopyHeader build headers already marked T2p with the written
 * capability.
 */
#include "packet/pkt_header.h"

namespace packet {

namespace {

// Little-endian 16-bit value at a byte offset, with at + 1 kept below 58; for example, bytes 02 00
// give 2.
std::uint16_t wordAt(std::span<const std::uint8_t, kPktHeaderSize> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint16_t swapBytes(std::uint16_t v) {
  return static_cast<std::uint16_t>(v << 8 | v >> 8);
}

// The 58 bytes taken as the type 2+ layout, without any normalisation.
TPktHeader rawTwoPlus(std::span<const std::uint8_t, kPktHeaderSize> bytes) {
  TPktHeader h;
  ByteReader in{bytes};
  in.u16le(h.OrigNode);
  in.u16le(h.DestNode);
  in.u16le(h.Year);
  in.u16le(h.Month);
  in.u16le(h.Day);
  in.u16le(h.Hour);
  in.u16le(h.Minute);
  in.u16le(h.Second);
  in.u16le(h.Baud);
  in.u16le(h.PktType);
  in.u16le(h.OrigNet);
  in.u16le(h.DestNet);
  in.u8(h.ProductLo);
  in.u8(h.RevMajor);
  in.chars(h.Password);
  in.u16le(h.QOrigZone);
  in.u16le(h.QDestZone);
  in.u16le(h.AuxNet);
  in.u16le(h.CapValid);
  in.u8(h.ProductHi);
  in.u8(h.RevMinor);
  in.u16le(h.CapWord);
  in.u16le(h.OrigZone);
  in.u16le(h.DestZone);
  in.u16le(h.OrigPoint);
  in.u16le(h.DestPoint);
  in.bytes(h.ProductData);
  return h;
}

TFtnAddr addrOf(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point,
                const std::array<char, 8>& domain) {
  return {zone, net, node, point, AsciizText(domain)};
}

// On read, cap at 44 is 1 and the swapped word at 40 (256 swapped) is also 1. Being nonzero, odd
// and equal, they make decodeHeader pick 2+.
void setCapabilityAsWritten(TPktHeader& h) {
  h.CapValid = 256;  // bytes 00 01 on disk
  h.CapWord = 1;     // bytes 01 00
}

}  // namespace

TFtnAddr TPktHeader::origAddr() const {
  return addrOf(OrigZone, OrigNet, OrigNode, OrigPoint, OrigDomain);
}

TFtnAddr TPktHeader::destAddr() const {
  return addrOf(DestZone, DestNet, DestNode, DestPoint, DestDomain);
}

int decodeHeader(std::span<const std::uint8_t, kPktHeaderSize> bytes, TPktHeader& out) {
  // Offset 18 is the packet type word; any value but 2 is refused before any field is taken.
  if (wordAt(bytes, 18) != 2) return hdrBadType;
  const TPktHeader raw = rawTwoPlus(bytes);
  TPktHeader h;
  const std::uint16_t cap = wordAt(bytes, 44);
  // A baud word of 2 selects the 2.2 layout. Its date words hold the points at 4 and 6, its zones
  // sit at 34 and 36, and the 16 bytes from 38 are two 8-character domains.
  if (wordAt(bytes, 16) == 2) {
    h.Type = T22;
    h.Baud = 2;
    h.PktType = 2;
    h.OrigNode = wordAt(bytes, 0);
    h.DestNode = wordAt(bytes, 2);
    h.OrigPoint = wordAt(bytes, 4);
    h.DestPoint = wordAt(bytes, 6);
    h.OrigNet = raw.OrigNet;
    h.DestNet = raw.DestNet;
    h.ProductLo = raw.ProductLo;
    h.RevMajor = raw.RevMajor;
    h.Password = raw.Password;
    h.OrigZone = wordAt(bytes, 34);
    h.DestZone = wordAt(bytes, 36);
    ByteReader domains{bytes.subspan(38, 16)};
    domains.chars(h.OrigDomain);
    domains.chars(h.DestDomain);
    h.ProductData = raw.ProductData;
  } else if (cap != 0 && (cap & 1) && cap == swapBytes(wordAt(bytes, 40))) {
    h = raw;
    h.Type = T2p;
    h.CapValid = swapBytes(raw.CapValid);
    // A point whose origin net is 65535 takes its net from AuxNet. Zero zones fall back to the Q
    // copies, then both copies mirror the zones and AuxNet is cleared.
    if (h.OrigPoint != 0 && h.OrigNet == 65535) h.OrigNet = h.AuxNet;
    if (h.OrigZone == 0 && h.QOrigZone != 0) h.OrigZone = h.QOrigZone;
    if (h.DestZone == 0 && h.QDestZone != 0) h.DestZone = h.QDestZone;
    h.QOrigZone = h.OrigZone;
    h.QDestZone = h.DestZone;
    h.AuxNet = 0;
  } else {
    // Plain type 2 keeps only the fields of the first 34 bytes; zones, points, domains and product
    // data stay at their defaults.
    h.Type = t2;
    h.OrigNode = raw.OrigNode;
    h.DestNode = raw.DestNode;
    h.Year = raw.Year;
    h.Month = raw.Month;
    h.Day = raw.Day;
    h.Hour = raw.Hour;
    h.Minute = raw.Minute;
    h.Second = raw.Second;
    h.Baud = raw.Baud;
    h.PktType = raw.PktType;
    h.OrigNet = raw.OrigNet;
    h.DestNet = raw.DestNet;
    h.ProductLo = raw.ProductLo;
    h.RevMajor = raw.RevMajor;
    h.Password = raw.Password;
  }
  out = h;
  return hdrOk;
}

void encodeHeader(const TPktHeader& h, ByteWriter& out) {
  out.u16le(h.OrigNode);
  out.u16le(h.DestNode);
  out.u16le(h.Year);
  out.u16le(h.Month);
  out.u16le(h.Day);
  out.u16le(h.Hour);
  out.u16le(h.Minute);
  out.u16le(h.Second);
  out.u16le(h.Baud);
  out.u16le(h.PktType);
  out.u16le(h.OrigNet);
  out.u16le(h.DestNet);
  out.u8(h.ProductLo);
  out.u8(h.RevMajor);
  out.chars(h.Password);
  out.u16le(h.QOrigZone);
  out.u16le(h.QDestZone);
  out.u16le(h.AuxNet);
  out.u16le(h.CapValid);
  out.u8(h.ProductHi);
  out.u8(h.RevMinor);
  out.u16le(h.CapWord);
  out.u16le(h.OrigZone);
  out.u16le(h.DestZone);
  out.u16le(h.OrigPoint);
  out.u16le(h.DestPoint);
  out.bytes(h.ProductData);
}

HeaderRead ReadHeader(Stream& s) {
  s.seek(0);
  // On a stream already failed, the size check is skipped and the read below reports
  // hdrReadFailed.
  if (s.status() == stOk && s.size() < kPktHeaderSize) return {std::nullopt, hdrTooShort};
  std::array<std::uint8_t, kPktHeaderSize> bytes{};
  if (!s.read(bytes.data(), bytes.size()) || s.status() != stOk)
    return {std::nullopt, hdrReadFailed};
  TPktHeader h;
  if (const int code = decodeHeader(bytes, h); code != hdrOk) return {std::nullopt, code};
  return {h, hdrOk};
}

TPktHeader HeaderAsWritten(TPktHeader h) {
  setCapabilityAsWritten(h);
  // A baud of 2 would make the saved header decode as 2.2, so it is written as 0.
  if (h.Baud == 2) h.Baud = 0;
  // The zone copies follow the zones, as a 2+ reader makes them: a 2.2 header (copies 0)
  // or an edited zone would otherwise read back different from what was saved.
  h.QOrigZone = h.OrigZone;
  h.QDestZone = h.DestZone;
  // A point with origin net 65535 reads its net from the auxiliary net: give it 65535
  // there too, or the net would read back as 0.
  if (h.OrigPoint != 0 && h.OrigNet == 65535) h.AuxNet = 65535;
  return h;
}

bool WriteHeader(const TPktHeader& h, Stream& s) {
  ByteWriter out;
  encodeHeader(HeaderAsWritten(h), out);
  // The header always goes at offset 0, whatever the stream's position was before.
  s.seek(0);
  s.write(out.data().data(), out.data().size());
  return s.status() == stOk;
}

// Zones are mirrored into the Q copies here, as HeaderAsWritten would do, and the revision is set
// to 1.0.
TPktHeader NewHeader(const NewHeaderArgs& args) {
  TPktHeader h;
  h.OrigNode = args.orig.Node;
  h.DestNode = args.dest.Node;
  h.OrigNet = args.orig.Net;
  h.DestNet = args.dest.Net;
  h.OrigZone = h.QOrigZone = args.orig.Zone;
  h.DestZone = h.QDestZone = args.dest.Zone;
  h.OrigPoint = args.orig.Point;
  h.DestPoint = args.dest.Point;
  h.Year = static_cast<std::uint16_t>(args.when.year);
  h.Month = static_cast<std::uint16_t>(args.when.month);
  h.Day = static_cast<std::uint16_t>(args.when.day);
  h.Hour = static_cast<std::uint16_t>(args.when.hour);
  h.Minute = static_cast<std::uint16_t>(args.when.minute);
  h.Second = static_cast<std::uint16_t>(args.when.second);
  h.Baud = args.baud;
  h.PktType = 2;
  h.RevMajor = 1;
  h.RevMinor = 0;
  h.Type = T2p;  // what it will be written as
  setCapabilityAsWritten(h);
  h.setPassword(args.password);
  return h;
}

// A null source gives no header. Domains, AuxNet, CapWord and product data are not taken over, and
// the copy is re-marked 2+ with the written capability.
std::optional<TPktHeader> CopyHeader(const TPktHeader* source) {
  if (source == nullptr) return std::nullopt;
  const TPktHeader& s = *source;
  TPktHeader h;
  h.OrigNode = s.OrigNode;
  h.DestNode = s.DestNode;
  h.OrigNet = s.OrigNet;
  h.DestNet = s.DestNet;
  h.OrigZone = s.OrigZone;
  h.DestZone = s.DestZone;
  h.QOrigZone = s.QOrigZone;
  h.QDestZone = s.QDestZone;
  h.OrigPoint = s.OrigPoint;
  h.DestPoint = s.DestPoint;
  h.Year = s.Year;
  h.Month = s.Month;
  h.Day = s.Day;
  h.Hour = s.Hour;
  h.Minute = s.Minute;
  h.Second = s.Second;
  h.Baud = s.Baud;
  h.ProductLo = s.ProductLo;
  h.ProductHi = s.ProductHi;
  h.RevMajor = s.RevMajor;
  h.RevMinor = s.RevMinor;
  h.Password = s.Password;
  h.PktType = 2;
  h.Type = T2p;  // what it will be written as
  setCapabilityAsWritten(h);
  return h;
}

// The zero type word is what ReadMessage reports as the end of the messages.
bool TPktEndMark::Store(Stream& s) const {
  const std::uint8_t zero[2] = {0, 0};
  return s.write(zero, 2);
}

}  // namespace packet
