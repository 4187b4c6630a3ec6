// The message header record: the names, addresses, subject and area of the
// message being viewed, edited or written, as text. One instance lives in
// the application state; the viewer fills it, the header dialog edits it,
// Store and Append message read it, and the template macros and the
// write-out take their names from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "packet/pkt_msg.h"
#include "settings/short_string.h"

namespace editor {

inline constexpr std::size_t kMsgNameMax = 36;
// What a message stores of a name: the field less its NUL.
inline constexpr std::size_t kNameStored = 35;
inline constexpr std::size_t kMsgAddrMax = 32;
inline constexpr std::size_t kMsgSubjectMax = 72;
inline constexpr std::size_t kMsgAreaMax = 72;

struct TMsgHeaderData {
  std::string from;
  std::string origAddr;
  std::string to;
  std::string destAddr;
  std::string subject;
  std::string area;
  bool operator==(const TMsgHeaderData&) const = default;
};

// The record filled from a message: the names (up to 35 characters, ending
// at the first NUL or CR), the subject (up to `subjectMax` characters, same
// rule), the area name, and each address as text when its zone is not 0.
TMsgHeaderData FillMsgHeaderData(const packet::TPktMsg& msg, std::size_t subjectMax = 71);

// The record as the header dialog's controls take it, in control order:
// from (37 bytes), origAddr (33), to (37), destAddr (33), subject (73),
// area (73), each a length byte and the characters.
struct MsgHeaderRecord {
  ShortString<kMsgNameMax> from;
  ShortString<kMsgAddrMax> origAddr;
  ShortString<kMsgNameMax> to;
  ShortString<kMsgAddrMax> destAddr;
  ShortString<kMsgSubjectMax> subject;
  ShortString<kMsgAreaMax> area;
};
static_assert(sizeof(MsgHeaderRecord) == 286);

MsgHeaderRecord ToRecord(const TMsgHeaderData& d);
TMsgHeaderData FromRecord(const MsgHeaderRecord& r);

}  // namespace editor
