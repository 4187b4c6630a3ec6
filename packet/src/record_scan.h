// The loader's quick reading of a message record out of a piece of the packet file read
// into memory (see TPacket::Load).
#pragma once

#include <cstddef>
#include <cstdint>

#include "packet/packet_bytes.h"
#include "packet/pkt_msg.h"

namespace packet {

struct RecordScan {
  // The record of type 2 whose type word stands at `at` in the packet bytes, read from
  // `piece` (n bytes of them from `at` on), as ReadMessage would read it from the bytes:
  // the message holds the record. Only the plain record is read so: type word 2, each name
  // ended by its NUL inside its field, the text's NUL in the piece and not the bytes' last
  // byte. Answers the bytes the record takes, type word included; 0 for any other record
  // (nothing is done: the caller reads it with ReadMessage).
  static std::size_t holdPlain(const char* piece, std::size_t n, std::uint64_t at,
                               const BytesRef& bytes, TPktMsg& msg);
};

}  // namespace packet
