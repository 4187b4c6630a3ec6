#include "packet/packet.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "packet/file_stream.h"
#include "packet/packet_bytes.h"

namespace packet {

namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 20;

// The stream's bytes from offset 0, read once: the stream's own packet bytes, the file
// mapped under its lease, or else one buffer read in pieces. *readFailed tells that a read
// failed before the end; the bytes then end where the good pieces end.
BytesRef takeBytes(Stream& s, bool* readFailed) {
  *readFailed = false;
  if (PacketBytes* own = s.backing()) return BytesRef(own);
  if (auto* file = dynamic_cast<FileStream*>(&s)) {
    if (file->isOpen() && file->flush())
      if (PacketBytes* mapped = PacketBytes::MapFile(*file)) return BytesRef(mapped);
  }
  const std::uint64_t size = s.size();
  if (size > SIZE_MAX) return {};
  BytesRef bytes(PacketBytes::NewBuffer(static_cast<std::size_t>(size)));
  if (!bytes) return {};
  std::size_t got = 0;
  if (s.seek(0)) {
    while (got < size) {
      const std::size_t piece = std::min<std::uint64_t>(kReadPiece, size - got);
      if (!s.read(bytes->writableData() + got, piece)) break;
      got += piece;
    }
  }
  if (got < size || s.status() != stOk) {  // a failed stream reads nothing
    *readFailed = true;
    bytes->shrinkTo(got);
  }
  return bytes;
}

}  // namespace

PacketLoad TPacket::Load(Stream& s) {
  HdrErrorCode = hdrOk;
  MsgErrorCode = msgOk;
  PacketLoad result;
  bool readFailed = false;
  BytesRef bytes = takeBytes(s, &readFailed);
  if (!bytes) {
    HdrErrorCode = result.hdrError = hdrNoMemory;
    return result;
  }
  BytesStream in(bytes);
  auto header = ReadHeader(in);
  if (!header) {
    if (readFailed) HdrErrorCode = hdrReadFailed;
    result.hdrError = HdrErrorCode;
    s.seek(in.position());
    return result;
  }
  try {
    auto pkt = std::make_unique<TPacket>();
    pkt->Header = *header;
    pkt->source_ = bytes;
    for (;;) {
      auto msg = std::make_unique<TPktMsg>();
      bool realigned = false;
      bool unterminated = false;
      const ReadOutcome outcome = ReadMessage(in, *msg, &realigned, &unterminated);
      if (realigned) result.repaired = result.modified = true;
      if (outcome != ReadOutcome::Message) {
        if (outcome == ReadOutcome::Failed && readFailed) MsgErrorCode = msgReadFailed;
        break;
      }
      if (unterminated && readFailed) {  // cut by the failed read, not by the file
        MsgErrorCode = msgReadFailed;
        break;
      }
      pkt->Messages.push_back(std::move(msg));
      // The last message is whole but the terminator is missing, or only its first byte
      // is there: the message stays, and saving writes the terminator.
      const bool halfTerminator = in.remaining() == 1 && in.peek(1)[0] == 0 && !readFailed;
      if (unterminated || halfTerminator) {
        if (halfTerminator) in.seek(in.size());
        result.repaired = result.modified = true;
        break;
      }
    }
    result.packet = std::move(pkt);
  } catch (const std::bad_alloc&) {
    MsgErrorCode = msgNoMemory;
  }
  s.seek(in.position());
  result.msgError = MsgErrorCode;
  return result;
}

std::unique_ptr<TPacket> TPacket::FromHeader(const TPktHeader& header) {
  auto pkt = std::make_unique<TPacket>();
  pkt->Header = *CopyHeader(&header);
  return pkt;
}

bool TPacket::SourceChanged() const {
  return source_ && !source_->Unchanged();
}

bool TPacket::Whole() const {
  // Each distinct packet bytes (normally one) a message to be written still points into
  // is asked once.
  PacketBytes* asked = nullptr;
  for (const auto& msg : Messages) {
    if (msg->deleted()) continue;
    PacketBytes* bytes = msg->sharedBytes();
    if (bytes == nullptr || bytes == asked) continue;
    if (!bytes->Unchanged()) return false;
    asked = bytes;
  }
  return true;
}

bool TPacket::Store(Stream& s) {
  // Bytes of the packet file that changed under the program (written in place, or cut
  // and read as zeros) are never written: such a packet is not written at all rather
  // than written damaged.
  if (!Whole()) {
    MsgErrorCode = msgReadFailed;
    return false;
  }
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
  Messages[index]->setDeleted(!Messages[index]->deleted());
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
    case -1:
      return {"File Access denied"};
    case -2:
      return {"Error opening file"};
    case -3:
      return {"Read beyond end of stream"};
    case 1:
      return {"Not enough memory"};
    case 2:
      return {"Unknown packet type"};
    case 3:
      return {"Packet header damaged!", "Or this is not a packet."};
    case 4:
      return {"End of packet lost"};
    case 5:
      return {"Can't read packet header"};
    default:
      return {"Unknown error ocurred!"};
  }
}

std::vector<std::string> MessageErrorLines(int code) {
  switch (code) {
    case 1:
      return {"Not enough memory"};
    case 2:
      return {"Unknown message type"};
    case 3:
      return {"Message header damaged"};
    case 6:
      return {"Can't read message header"};
    case 7:
      return {"Can't save message"};
    default:
      return {"Unknown error ocurred!"};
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
