#include "session/msg_header_data.h"

#include <algorithm>

#include "settings/short_string.h"

namespace editor {

namespace {

// Up to `max` characters, ending at the first NUL or CR.
std::string headerText(std::string_view text, std::size_t max) {
  const std::size_t end = text.find_first_of(std::string_view("\0\r", 2));
  return std::string(text.substr(0, std::min(end, max)));
}

}  // namespace

TMsgHeaderData FillMsgHeaderData(const packet::TPktMsg& msg, std::size_t subjectMax) {
  TMsgHeaderData d;
  d.from = headerText(msg.fromName(), kMsgNameMax - 1);
  d.to = headerText(msg.toName(), kMsgNameMax - 1);
  d.subject = headerText(msg.subject(), subjectMax);
  d.area = std::string(msg.areaName().substr(0, kMsgAreaMax));
  const packet::TFtnAddr orig = msg.orig();
  const packet::TFtnAddr dest = msg.dest();
  if (orig.Zone != 0) d.origAddr = packet::FormatFtnAddr(orig, kMsgAddrMax);
  if (dest.Zone != 0) d.destAddr = packet::FormatFtnAddr(dest, kMsgAddrMax);
  return d;
}

MsgHeaderDataBytes ToBytes(const TMsgHeaderData& d) {
  MsgHeaderDataBytes out{};
  std::size_t at = PutShortField<kMsgNameMax>(out, 0, d.from);
  at = PutShortField<kMsgAddrMax>(out, at, d.origAddr);
  at = PutShortField<kMsgNameMax>(out, at, d.to);
  at = PutShortField<kMsgAddrMax>(out, at, d.destAddr);
  at = PutShortField<kMsgSubjectMax>(out, at, d.subject);
  PutShortField<kMsgAreaMax>(out, at, d.area);
  return out;
}

TMsgHeaderData MsgHeaderDataFromBytes(const MsgHeaderDataBytes& bytes) {
  TMsgHeaderData d;
  std::size_t at = GetShortField<kMsgNameMax>(bytes, 0, d.from);
  at = GetShortField<kMsgAddrMax>(bytes, at, d.origAddr);
  at = GetShortField<kMsgNameMax>(bytes, at, d.to);
  at = GetShortField<kMsgAddrMax>(bytes, at, d.destAddr);
  at = GetShortField<kMsgSubjectMax>(bytes, at, d.subject);
  GetShortField<kMsgAreaMax>(bytes, at, d.area);
  return d;
}

}  // namespace editor
