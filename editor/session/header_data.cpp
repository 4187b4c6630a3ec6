/*
 * Converts a packet header's origin, destination, password and date to the header pane's text and
 * back. FillHeaderData formats the header. ApplyHeaderData refills from the current header and
 * writes only the fields whose text differs, so an untouched field keeps its exact bytes. ToRecord
 * and FromRecord copy the same four fields into and out of the pane's fixed-length record.
 */
#include "session/header_data.h"

#include <algorithm>

#include "settings/short_string.h"

namespace editor {

packet::TFtnAddr HeaderOrig(const packet::TPktHeader& h) {
  // The trailing {} leaves the domain empty.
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

packet::TPktHeader NewOwnHeader(const packet::TFtnAddr& own) {
  packet::NewHeaderArgs args;
  args.orig = own;
  args.when = packet::Now();
  args.baud = 2400;
  packet::TPktHeader h = packet::NewHeader(args);
  h.setProductCode(packet::kOwnProductCode);
  h.RevMajor = packet::kOwnRevMajor;
  h.RevMinor = packet::kOwnRevMinor;
  return h;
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
  // A type outside the three known values gets the bare label with no number after it.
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
  // Comparing against the header's own formatted text rewrites a field only when the user changed
  // it: an address left exactly as shown is never reparsed, even if parsing would store it
  // differently.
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

HeaderPaneRecord ToRecord(const TPktHeaderData& d) {
  HeaderPaneRecord r;
  r.from = d.from;
  r.to = d.to;
  r.password = d.password;
  r.date = d.date;
  return r;
}

TPktHeaderData FromRecord(const HeaderPaneRecord& r) {
  // The brace order follows TPktHeaderData's members: from, to, password, date.
  return {r.from.str(), r.to.str(), r.password.str(), r.date.str()};
}

}  // namespace editor
