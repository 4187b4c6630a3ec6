// The header pane's data: the packet header's editable values as text, and
// applying edited text back to the header.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "packet/packet.h"
#include "settings/short_string.h"

namespace editor {

// The header pane's transfer record (from, to: string[32]; password:
// string[8]; date: string[20]).
struct TPktHeaderData {
  std::string from;
  std::string to;
  std::string password;
  std::string date;
  bool operator==(const TPktHeaderData&) const = default;
};

inline constexpr std::size_t kHeaderAddrMax = 32;
inline constexpr std::size_t kHeaderPasswordMax = 8;
inline constexpr std::size_t kHeaderDateMax = 20;

// The origin or destination of the type 2+ fields, without a domain.
packet::TFtnAddr HeaderOrig(const packet::TPktHeader& h);
packet::TFtnAddr HeaderDest(const packet::TPktHeader& h);

TPktHeaderData FillHeaderData(const packet::TPktHeader& h);

// The header of a packet QUAVERN makes anew: from our own address, dated
// now, 2400 baud, with our product code and revision; no destination yet.
packet::TPktHeader NewOwnHeader(const packet::TFtnAddr& own);

// "Packet Type : 2.0", "... 2+" or "... 2.2".
std::string PacketTypeText(const packet::TPktHeader& h);

// Compares the record with the header's current values and stores what
// differs: password, then date, then origin, then destination. Answers
// whether anything changed (the session then marks the header modified).
bool ApplyHeaderData(packet::TPacket& pkt, const TPktHeaderData& data);

// Stores an address into the header's origin or destination fields. The
// zone copy of the older layout follows the zone, so readers that take the
// zone from there see the same address.
void SetHeaderOrig(packet::TPktHeader& h, const packet::TFtnAddr& a);
void SetHeaderDest(packet::TPktHeader& h, const packet::TFtnAddr& a);

}  // namespace editor

namespace editor {

// The record as the pane's controls take it: from (33 bytes), to (33),
// password (9), date (21), each a length byte and the characters, the rest
// NUL.
struct HeaderPaneRecord {
  ShortString<kHeaderAddrMax> from;
  ShortString<kHeaderAddrMax> to;
  ShortString<kHeaderPasswordMax> password;
  ShortString<kHeaderDateMax> date;
};
static_assert(sizeof(HeaderPaneRecord) == 96);

HeaderPaneRecord ToRecord(const TPktHeaderData& d);
TPktHeaderData FromRecord(const HeaderPaneRecord& r);

}  // namespace editor
