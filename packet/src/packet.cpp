#include "packet/packet.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>

#include "packet/file_stream.h"
#include "packet/packet_bytes.h"
#include "record_scan.h"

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

// The load's one pass over mapped bytes: the file read in pieces of 1 MiB (ReadAt) while
// the mapping is left as it is (its pages are made present only for the messages looked
// at), each plain record found in the piece while its bytes are in the cache, and the
// bytes summed in order (see PacketBytes::SetLoadSum). A record the piece does not show
// whole is read again from a piece starting with it; a record that is not plain, or longer
// than a piece, and every record once a piece cannot be read, are read from the mapping.
class LoadPass {
 public:
  explicit LoadPass(const BytesRef& bytes)
      : bytes_(bytes), piece_(static_cast<char*>(base::AllocateArray(kReadPiece))) {}

  // The record at `at` held in msg from a piece; 0 when it has to be read otherwise.
  std::size_t hold(std::uint64_t at, TPktMsg& msg) {
    if (failed_ || at >= bytes_->size()) return 0;
    if ((at < start_ || at >= start_ + len_) && !fill(at)) return 0;
    std::size_t took = holdFromPiece(at, msg);
    // Perhaps cut by the piece's end: read again from a piece that starts with it (once
    // for each half a piece at the most, whatever the records are).
    if (took == 0 && at - start_ > kReadPiece / 2 && start_ + len_ < bytes_->size() && fill(at))
      took = holdFromPiece(at, msg);
    return took;
  }

  // Sums the bytes before `pos` (whole blocks of 32), out of the piece where it holds them.
  void sumTo(std::uint64_t pos) {
    const std::uint64_t upTo = std::min<std::uint64_t>(pos, bytes_->size()) / 32 * 32;
    while (summed_ < upTo) {
      if (summed_ >= start_ && summed_ + 32 <= start_ + len_) {
        const std::uint64_t n = (std::min(upTo, start_ + len_) - summed_) / 32 * 32;
        sum_.blocks(piece_.get() + (summed_ - start_), static_cast<std::size_t>(n));
        summed_ += n;
      } else {
        sum_.blocks(bytes_->data() + summed_, static_cast<std::size_t>(upTo - summed_));
        summed_ = upTo;
      }
    }
  }

  std::uint64_t finish() {
    const std::uint64_t size = bytes_->size();
    sumTo(size);
    const char* rest = summed_ >= start_ && size <= start_ + len_
                           ? piece_.get() + (summed_ - start_)
                           : bytes_->data() + summed_;
    return sum_.finish(rest, static_cast<std::size_t>(size - summed_),
                       static_cast<std::size_t>(size));
  }

 private:
  std::size_t holdFromPiece(std::uint64_t at, TPktMsg& msg) {
    const auto skip = static_cast<std::size_t>(at - start_);
    return RecordScan::holdPlain(piece_.get() + skip, len_ - skip, at, bytes_, msg);
  }

  // A piece from the summed bytes' end on (so that it holds every byte not summed yet,
  // and pieces start on whole blocks), which must take in `at`.
  bool fill(std::uint64_t at) {
    const std::uint64_t from = summed_ <= at && at - summed_ < kReadPiece / 2 ? summed_ : at;
    const std::uint64_t n = std::min<std::uint64_t>(kReadPiece, bytes_->size() - from);
    if (!bytes_->ReadAt(from, piece_.get(), static_cast<std::size_t>(n))) {
      failed_ = true;
      len_ = 0;
      return false;
    }
    start_ = from;
    len_ = static_cast<std::size_t>(n);
    return true;
  }

  BytesRef bytes_;
  struct FreePiece {
    void operator()(char* p) const noexcept { base::FreeArray(p, kReadPiece); }
  };
  std::unique_ptr<char, FreePiece> piece_;
  std::uint64_t start_ = 0;  // of the piece in the bytes
  std::size_t len_ = 0;
  bool failed_ = false;
  ChecksumRun sum_;
  std::uint64_t summed_ = 0;
};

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
  // Mapped bytes are read in pieces, and summed as they are read (see LoadPass).
  // Without memory for a piece, the records are all read from the mapping.
  std::unique_ptr<LoadPass> pass;
  if (bytes->mapped()) {
    try {
      pass = std::make_unique<LoadPass>(bytes);
    } catch (const std::bad_alloc&) {
    }
  }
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
      MessageRead read;
      if (const std::size_t took = pass ? pass->hold(recordAt, *msg) : 0) {
        in.seek(recordAt + took);
        read.outcome = ReadOutcome::Message;
      } else {
        read = ReadMessage(in, *msg, true);
      }
      if (pass) pass->sumTo(in.position());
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
  if (pass)
    bytes->SetLoadSum(pass->finish());
  else if (bytes->mapped())
    bytes->SetLoadSum(Checksum(bytes->data(), bytes->size()));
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
