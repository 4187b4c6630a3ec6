#include "packet/packet.h"

#include <algorithm>
#include <cstdint>
#include <exception>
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
  PacketLoad result;
  bool readFailed = false;
  BytesRef bytes = takeBytes(s, &readFailed);
  if (!bytes) {
    result.hdrError = hdrNoMemory;
    return result;
  }
  BytesStream in(bytes);
  HeaderRead header = ReadHeader(in);
  if (!header.header) {
    result.hdrError = readFailed ? hdrReadFailed : header.error;
    s.seek(in.position());
    return result;
  }
  // Mapped bytes are summed as they are read, while each record is fresh in the cache
  // (see PacketBytes::SetLoadSum).
  ChecksumRun sum;
  std::size_t summed = 0;
  const auto sumTo = [&](std::uint64_t pos) {
    const std::size_t upTo = static_cast<std::size_t>(pos) / 32 * 32;
    if (upTo <= summed) return;
    sum.blocks(bytes->data() + summed, upTo - summed);
    summed = upTo;
  };
  try {
    auto pkt = std::make_unique<TPacket>();
    pkt->Header = *header.header;
    pkt->source_ = bytes;
    // Room for as many messages as the bytes can hold (a record takes 38 bytes at the
    // least), so that the list is never moved while it grows; the room not used is never
    // touched and takes no memory.
    constexpr std::size_t kLeastRecord = 2 + kFixedHdrSize + 4;
    try {
      pkt->Messages.reserve(bytes->size() / kLeastRecord + 1);
    } catch (const std::exception&) {  // grown as it comes instead
    }
    for (;;) {
      const std::uint64_t recordAt = in.position();
      auto msg = std::make_unique<TPktMsg>();
      const MessageRead read = ReadMessage(in, *msg, true);
      if (bytes->mapped()) sumTo(std::min<std::uint64_t>(in.position(), bytes->size()));
      if (read.realigned && !result.repaired) result.damageAt = recordAt;
      if (read.realigned) result.repaired = result.modified = true;
      if (read.outcome != ReadOutcome::Message) {
        if (read.outcome == ReadOutcome::Failed) {
          result.msgError = readFailed ? msgReadFailed : read.error;
          result.damageAt = recordAt;
        }
        break;
      }
      if (read.unterminated && readFailed) {  // cut by the failed read, not by the file
        result.msgError = msgReadFailed;
        result.damageAt = recordAt;
        break;
      }
      pkt->Messages.push_back(std::move(msg));
      // The last message is whole but the terminator is missing, or only its first byte
      // is there: the message stays, and saving writes the terminator.
      const bool halfTerminator = in.remaining() == 1 && in.peek(1)[0] == 0 && !readFailed;
      if (read.unterminated || halfTerminator) {
        if (halfTerminator) in.seek(in.size());
        if (!result.repaired) result.damageAt = in.position();
        result.repaired = result.modified = true;
        break;
      }
    }
    result.packet = std::move(pkt);
  } catch (const std::bad_alloc&) {
    result.msgError = msgNoMemory;
    result.damageAt = in.position();
  }
  if (bytes->mapped()) {
    sumTo(bytes->size());
    bytes->SetLoadSum(sum.finish(bytes->data() + summed, bytes->size() - summed, bytes->size()));
  }
  s.seek(in.position());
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

PacketWrite TPacket::Store(Stream& s) const {
  PacketWrite result;
  // Bytes of the packet file that changed under the program (written in place, or cut
  // and read as zeros) are never written: such a packet is not written at all rather
  // than written damaged.
  if (!Whole()) {
    result.msgError = msgReadFailed;
    return result;
  }
  if (!WriteHeader(Header, s)) result.hdrError = hdrWriteFailed;
  // Messages as read (see TPktMsg::rawRecord) that stand one after another in the packet
  // bytes are written in one piece: an unchanged packet is one write of its bytes.
  std::string_view run;
  const auto writeRun = [&] {
    if (!run.empty() && !s.write(run.data(), run.size()) && result.ok())
      result.msgError = msgWriteFailed;
    run = {};
  };
  for (const auto& msg : Messages) {
    if (s.status() != stOk) break;  // reported once
    if (msg->deleted()) continue;
    const std::string_view raw = msg->rawRecord();
    if (!raw.empty() && !run.empty() && raw.data() == run.data() + run.size()) {
      run = {run.data(), run.size() + raw.size()};
      continue;
    }
    writeRun();
    if (!raw.empty())
      run = raw;
    else if (!WriteMessage(*msg, s))
      result.msgError = msgWriteFailed;
  }
  if (s.status() == stOk) writeRun();
  // A failure is told once: by the record that met it first.
  if ((!EndMark.Store(s) || s.status() != stOk) && result.ok()) result.msgError = msgWriteFailed;
  return result;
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

}  // namespace packet
