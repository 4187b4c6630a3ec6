// The packet held in memory: header, messages in file order, terminator; loading it from
// a stream and storing it, each answering what went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/large_memory.h"
#include "packet/error_codes.h"
#include "packet/packet_bytes.h"
#include "packet/pkt_header.h"
#include "packet/pkt_msg.h"
#include "packet/stream.h"

namespace packet {

// Owns its messages. New messages are appended at the end. A long list lies in large
// memory (see base::LargeAllocator).
using TMsgCollection =
    std::vector<std::unique_ptr<TPktMsg>, base::LargeAllocator<std::unique_ptr<TPktMsg>>>;

struct PacketLoad;
struct PacketWrite;

class TPacket {
 public:
  TPktHeader Header;  // in type 2+ form
  TMsgCollection Messages;
  TPktEndMark EndMark;

  // Header, then messages until Read message answers none. Null packet when the header
  // fails; the messages read before a failing one stay. See PacketLoad.
  // The stream's bytes are read once (a file is mapped, see PacketBytes, or read into one
  // buffer) and the messages' parts point into them; the stream is not needed afterwards.
  // A last message that is whole but has no terminator after it (or only the
  // terminator's first byte) is kept, and the packet is marked repaired.
  static PacketLoad Load(Stream& s);
  // An empty packet with a copy of the header (Copy header: type 2, aux net 0, product
  // data 0, capability fields as written).
  static std::unique_ptr<TPacket> FromHeader(const TPktHeader& header);

  // Writes the header as type 2+ at offset 0 (HeaderAsWritten; the header in memory is
  // not changed), every message not marked deleted and the terminator. A packet that is
  // not Whole writes nothing and fails with msgReadFailed.
  PacketWrite Store(Stream& s) const;

  // The packet file's bytes the packet was loaded from may have changed since
  // (PacketBytes::Unchanged): another program wrote or cut the file while the program
  // could not answer its lease break. Then the file holds another program's work, and
  // the packet must not be saved over it. One system call while the lease holds, so it
  // may be asked often.
  bool SourceChanged() const;
  // Every message Store writes is provably as it was read or made: none of them has a
  // part in bytes that may have changed. Only a whole packet is ever written.
  bool Whole() const;

  // Flips the deleted mark of a message; false for an index out of range.
  bool ToggleDeleted(std::size_t index);
  bool HasMessages() const { return !Messages.empty(); }

 private:
  BytesRef source_;  // the bytes Load read, which the messages point into
};

struct PacketLoad {
  std::unique_ptr<TPacket> packet;  // null when the header could not be read
  // A message record was realigned, or the missing terminator supplied, while loading:
  // the packet in memory differs from its file and should be saved (the caller shows its repair
  // notice and sets its modified mark).
  bool repaired = false;
  bool modified = false;  // set together with repaired
  int hdrError = hdrOk;
  int msgError = msgOk;
  // Where the load found damage, from the file's start: the header (0) when hdrError is
  // set, else the record that failed (msgError) or the first one mended (repaired).
  std::uint64_t damageAt = 0;
};

// What writing a packet said; both codes 0 when it was written whole.
struct PacketWrite {
  int hdrError = hdrOk;  // hdrWriteFailed
  int msgError = msgOk;  // msgWriteFailed, or msgReadFailed for bytes changed under it
  bool ok() const { return hdrError == hdrOk && msgError == msgOk; }
  explicit operator bool() const { return ok(); }
};

// Sets the header's date and time from the packet date text (ParsePktDate), each part
// kept to its low 16 bits.
void SetPacketDate(TPacket& packet, std::string_view text);

}  // namespace packet
