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

template <std::size_t N>
std::size_t putField(MsgHeaderDataBytes& out, std::size_t at, const std::string& text) {
  ShortString<N> s(text);
  const auto stored = s.stored();
  std::copy(stored.begin(), stored.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return at + stored.size();
}

template <std::size_t N>
std::size_t getField(const MsgHeaderDataBytes& in, std::size_t at, std::string& text) {
  const std::size_t len = std::min<std::size_t>(in[at], N);
  text.assign(reinterpret_cast<const char*>(in.data() + at + 1), len);
  return at + N + 1;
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
  std::size_t at = putField<kMsgNameMax>(out, 0, d.from);
  at = putField<kMsgAddrMax>(out, at, d.origAddr);
  at = putField<kMsgNameMax>(out, at, d.to);
  at = putField<kMsgAddrMax>(out, at, d.destAddr);
  at = putField<kMsgSubjectMax>(out, at, d.subject);
  putField<kMsgAreaMax>(out, at, d.area);
  return out;
}

TMsgHeaderData MsgHeaderDataFromBytes(const MsgHeaderDataBytes& bytes) {
  TMsgHeaderData d;
  std::size_t at = getField<kMsgNameMax>(bytes, 0, d.from);
  at = getField<kMsgAddrMax>(bytes, at, d.origAddr);
  at = getField<kMsgNameMax>(bytes, at, d.to);
  at = getField<kMsgAddrMax>(bytes, at, d.destAddr);
  at = getField<kMsgSubjectMax>(bytes, at, d.subject);
  getField<kMsgAreaMax>(bytes, at, d.area);
  return d;
}

}  // namespace editor
