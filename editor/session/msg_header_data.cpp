/*
 * Turns a packet message's names, subject, area and addresses into the header record's text. It
 * also copies that record into and out of the dialog's fixed-length record, field by field in
 * control order.
 */
#include "session/msg_header_data.h"

#include <algorithm>

#include "settings/short_string.h"

namespace editor {

namespace {

// Up to `max` characters, ending at the first NUL or CR.
std::string headerText(std::string_view text, std::size_t max) {
  // The two-character view includes the NUL; when neither character appears, find gives npos, and
  // min caps it at max.
  const std::size_t end = text.find_first_of(std::string_view("\0\r", 2));
  return std::string(text.substr(0, std::min(end, max)));
}

}  // namespace

TMsgHeaderData FillMsgHeaderData(const packet::TPktMsg& msg, std::size_t subjectMax) {
  TMsgHeaderData d;
  d.from = headerText(msg.fromName(), kMsgNameMax - 1);
  d.to = headerText(msg.toName(), kMsgNameMax - 1);
  d.subject = headerText(msg.subject(), subjectMax);
  // The area name is only cut to 72 characters, never stopped at a NUL or CR.
  d.area = std::string(msg.areaName().substr(0, kMsgAreaMax));
  const packet::TFtnAddr orig = msg.orig();
  const packet::TFtnAddr dest = msg.dest();
  // A zero zone leaves the address empty, which BuildStoredMsg takes as keeping the message's own
  // address.
  if (orig.Zone != 0) d.origAddr = packet::FormatFtnAddr(orig, kMsgAddrMax);
  if (dest.Zone != 0) d.destAddr = packet::FormatFtnAddr(dest, kMsgAddrMax);
  return d;
}

MsgHeaderRecord ToRecord(const TMsgHeaderData& d) {
  MsgHeaderRecord r;
  r.from = d.from;
  r.origAddr = d.origAddr;
  r.to = d.to;
  r.destAddr = d.destAddr;
  r.subject = d.subject;
  r.area = d.area;
  return r;
}

TMsgHeaderData FromRecord(const MsgHeaderRecord& r) {
  return {r.from.str(),     r.origAddr.str(), r.to.str(),
          r.destAddr.str(), r.subject.str(),  r.area.str()};
}

}  // namespace editor
