#include "packet/packet.h"

#include <new>

namespace packet {

PacketLoad TPacket::Load(Stream& s) {
  HdrErrorCode = hdrOk;
  MsgErrorCode = msgOk;
  PacketLoad result;
  auto header = ReadHeader(s);
  if (!header) {
    result.hdrError = HdrErrorCode;
    return result;
  }
  try {
    auto pkt = std::make_unique<TPacket>();
    pkt->Header = *header;
    for (;;) {
      auto msg = std::make_unique<TPktMsg>();
      bool realigned = false;
      const ReadOutcome outcome = ReadMessage(s, *msg, &realigned);
      if (realigned) result.repaired = result.modified = true;
      if (outcome != ReadOutcome::Message) break;
      pkt->Messages.push_back(std::move(msg));
    }
    result.packet = std::move(pkt);
  } catch (const std::bad_alloc&) {
    MsgErrorCode = msgNoMemory;
  }
  result.msgError = MsgErrorCode;
  return result;
}

std::unique_ptr<TPacket> TPacket::FromHeader(const TPktHeader& header) {
  auto pkt = std::make_unique<TPacket>();
  pkt->Header = *CopyHeader(&header);
  return pkt;
}

bool TPacket::Store(Stream& s) {
  bool ok = WriteHeader(Header, s);
  for (const auto& msg : Messages) {
    if (s.status() != stOk) break;  // reported once
    ok = WriteMessage(*msg, s) && ok;
  }
  if (!EndMark.Store(s)) {
    if (MsgErrorCode == msgOk && HdrErrorCode == hdrOk) MsgErrorCode = msgWriteFailed;
    ok = false;
  }
  return ok && s.status() == stOk;
}

bool TPacket::ToggleDeleted(std::size_t index) {
  if (index >= Messages.size()) return false;
  Messages[index]->Deleted = !Messages[index]->Deleted;
  return true;
}

void SetPacketDate(TPacket& packet, std::string_view text) {
  const DateTime when = ParsePktDate(text);
  auto low16 = [](int v) { return static_cast<std::uint16_t>(static_cast<unsigned>(v) & 0xFFFF); };
  packet.Header.Year = low16(when.year);
  packet.Header.Month = low16(when.month);
  packet.Header.Day = low16(when.day);
  packet.Header.Hour = low16(when.hour);
  packet.Header.Minute = low16(when.minute);
  packet.Header.Second = low16(when.second);
}

std::vector<std::string> PacketErrorLines(int code) {
  switch (code) {
    case -1: return {"File Access denied"};
    case -2: return {"Error opening file"};
    case -3: return {"Read beyond end of stream"};
    case 1: return {"Not enough memory"};
    case 2: return {"Unknown packet type"};
    case 3: return {"Packet header damaged!", "Or this is not a packet."};
    case 4: return {"End of packet lost"};
    case 5: return {"Can't read packet header"};
    default: return {"Unknown error ocurred!"};
  }
}

std::vector<std::string> MessageErrorLines(int code) {
  switch (code) {
    case 1: return {"Not enough memory"};
    case 2: return {"Unknown message type"};
    case 3: return {"Message header damaged"};
    case 6: return {"Can't read message header"};
    case 7: return {"Can't save message"};
    default: return {"Unknown error ocurred!"};
  }
}

namespace {

std::string boxText(const std::vector<std::string>& lines, std::string_view fileName) {
  const auto cut = fileName.find_last_of("\\/");
  if (cut != std::string_view::npos) fileName.remove_prefix(cut + 1);
  std::string text;
  for (const auto& line : lines) text += "\x03" + line + "\r";
  text += "\x03";
  text += fileName;
  return text;
}

}  // namespace

std::string PacketErrorText(int code, std::string_view fileName) {
  return boxText(PacketErrorLines(code), fileName);
}

std::string MessageErrorText(int code, std::string_view fileName) {
  return boxText(MessageErrorLines(code), fileName);
}

}  // namespace packet
