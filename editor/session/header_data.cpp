#include "session/header_data.h"

#include <algorithm>

#include "settings/short_string.h"

namespace editor {

packet::TFtnAddr HeaderOrig(const packet::TPktHeader& h) {
  return {h.OrigZone, h.OrigNet, h.OrigNode, h.OrigPoint, {}};
}

packet::TFtnAddr HeaderDest(const packet::TPktHeader& h) {
  return {h.DestZone, h.DestNet, h.DestNode, h.DestPoint, {}};
}

TPktHeaderData FillHeaderData(const packet::TPktHeader& h) {
  TPktHeaderData d;
  d.from = packet::FormatFtnAddr(HeaderOrig(h), kHeaderAddrMax);
  d.to = packet::FormatFtnAddr(HeaderDest(h), kHeaderAddrMax);
  d.password = h.password();
  d.date = packet::PktDateText(h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second);
  return d;
}

std::string PacketTypeText(const packet::TPktHeader& h) {
  std::string text = "Packet Type : ";
  switch (h.Type) {
    case packet::t2:
      return text + "2.0";
    case packet::T2p:
      return text + "2+";
    case packet::T22:
      return text + "2.2";
  }
  return text;
}

void SetHeaderOrig(packet::TPktHeader& h, const packet::TFtnAddr& a) {
  h.OrigZone = h.QOrigZone = a.Zone;
  h.OrigNet = a.Net;
  h.OrigNode = a.Node;
  h.OrigPoint = a.Point;
}

void SetHeaderDest(packet::TPktHeader& h, const packet::TFtnAddr& a) {
  h.DestZone = h.QDestZone = a.Zone;
  h.DestNet = a.Net;
  h.DestNode = a.Node;
  h.DestPoint = a.Point;
}

bool ApplyHeaderData(packet::TPacket& pkt, const TPktHeaderData& data) {
  packet::TPktHeader& h = pkt.Header;
  const TPktHeaderData now = FillHeaderData(h);
  bool changed = false;
  if (data.password != now.password) {
    changed = true;
    h.setPassword(data.password);  // NUL-padded: no trace of a longer old password
  }
  if (data.date != now.date) {
    changed = true;
    packet::SetPacketDate(pkt, data.date);
  }
  if (data.from != now.from) {
    changed = true;
    SetHeaderOrig(h, packet::ParseFtnAddr(data.from));
  }
  if (data.to != now.to) {
    changed = true;
    SetHeaderDest(h, packet::ParseFtnAddr(data.to));
  }
  return changed;
}

}  // namespace editor

namespace editor {

namespace {

template <std::size_t N>
std::size_t putField(HeaderDataBytes& out, std::size_t at, const std::string& text) {
  ShortString<N> s(text);
  const auto stored = s.stored();
  std::copy(stored.begin(), stored.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return at + stored.size();
}

template <std::size_t N>
std::size_t getField(const HeaderDataBytes& in, std::size_t at, std::string& text) {
  const std::size_t len = std::min<std::size_t>(in[at], N);
  text.assign(reinterpret_cast<const char*>(in.data() + at + 1), len);
  return at + N + 1;
}

}  // namespace

HeaderDataBytes ToBytes(const TPktHeaderData& d) {
  HeaderDataBytes out{};
  std::size_t at = putField<kHeaderAddrMax>(out, 0, d.from);
  at = putField<kHeaderAddrMax>(out, at, d.to);
  at = putField<kHeaderPasswordMax>(out, at, d.password);
  putField<kHeaderDateMax>(out, at, d.date);
  return out;
}

TPktHeaderData HeaderDataFromBytes(const HeaderDataBytes& bytes) {
  TPktHeaderData d;
  std::size_t at = getField<kHeaderAddrMax>(bytes, 0, d.from);
  at = getField<kHeaderAddrMax>(bytes, at, d.to);
  at = getField<kHeaderPasswordMax>(bytes, at, d.password);
  getField<kHeaderDateMax>(bytes, at, d.date);
  return d;
}

}  // namespace editor
