// A stored message (*.MSG): one FTN message in a file of its own, a fixed 190-byte header
// followed by the message text. The record keeps every byte of the file as read, so that a
// file read and written again is the same file; the accessors give the texts as used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packet/msg_text.h"
#include "packet/pkt_msg.h"

namespace packet {

inline constexpr std::size_t kStoredMsgHeaderSize = 190;

// ReadStoredMsgFile's answer when the text does not fit in memory (the stream's own codes
// are in stream.h).
inline constexpr int kStoredMsgNoMemory = -8;
// The largest text a stored-message file may bring: 64 MiB, far beyond any message that
// mail software exchanges (the biggest, files sent as text, stay below a few MB), and
// small enough that reading it never holds the program up. A larger file is refused
// before anything of it is read, with this answer.
inline constexpr std::size_t kMaxStoredMsgText = std::size_t{64} << 20;
inline constexpr int kStoredMsgTooLarge = -9;

// The header field by field, in file order (offsets on the right), then the text.
struct TStoredMsg {
  std::array<char, kNameField> fromName{};    //   0: text, then NULs (or anything)
  std::array<char, kNameField> toName{};      //  36
  std::array<char, kSubjectField> subject{};  //  72
  std::array<char, kDateField> dateTime{};    // 144: "13 Dec 26  09:05:07", NUL
  std::uint16_t timesRead = 0;                // 164
  std::uint16_t destNode = 0;                 // 166
  std::uint16_t origNode = 0;                 // 168
  std::uint16_t cost = 0;                     // 170
  std::uint16_t origNet = 0;                  // 172
  std::uint16_t destNet = 0;                  // 174
  std::uint16_t writtenDate = 0;              // 176: DOS date, then
  std::uint16_t writtenTime = 0;              // 178: DOS time
  std::uint16_t arrivedDate = 0;              // 180
  std::uint16_t arrivedTime = 0;              // 182
  std::uint16_t replyTo = 0;                  // 184
  std::uint16_t attribute = 0;                // 186
  std::uint16_t nextReply = 0;                // 188
  // Every byte after the header, as read: normally the text and its NUL. Zones and
  // points travel in the text's INTL, FMPT and TOPT lines.
  std::string text;  // 190

  bool operator==(const TStoredMsg&) const = default;

  // The texts as used: the characters before the field's first NUL (all of the field
  // when it has none). Bytes after the NUL, which some tossers leave uninitialised, are
  // kept but never used.
  std::string_view fromNameText() const { return FieldText(fromName); }
  std::string_view toNameText() const { return FieldText(toName); }
  std::string_view subjectText() const { return FieldText(subject); }
  std::string_view dateText() const { return FieldText(dateTime); }
  // The message text: up to its first NUL, or to the end of the file when it has none.
  std::string_view messageText() const { return FieldText(text); }

  static std::string_view FieldText(std::string_view field) {
    return field.substr(0, field.find('\0'));
  }
  template <std::size_t N>
  static std::string_view FieldText(const std::array<char, N>& field) {
    return FieldText(std::string_view(field.data(), N));
  }
};

// Reads a whole stored-message file from its bytes: the header and every byte after it as
// the text. False, with out untouched, for fewer than 190 bytes. Never fails otherwise.
bool ReadStoredMsg(std::span<const std::uint8_t> bytes, TStoredMsg& out);

// The file's bytes: the 190-byte header field by field, then the text as held.
std::vector<std::uint8_t> WriteStoredMsg(const TStoredMsg& msg);

// Reads the file at path. Answers the stream status: stOk; stCannotOpen or stAccessDenied
// when it cannot be opened (also for a directory, FIFO or device: only a regular file is
// read, and it is never waited for); stReadPastEnd when it is shorter than its header (or a read
// fails); kStoredMsgTooLarge when its text would be longer than kMaxStoredMsgText;
// kStoredMsgNoMemory when its text does not fit in memory. out is set only on stOk.
int ReadStoredMsgFile(const std::string& path, TStoredMsg& out);

// Writes the file at path through ReplaceFile: a failed write leaves no file, or the old
// one whole. *why (when given) names the failing step.
bool WriteStoredMsgFile(const std::string& path, const TStoredMsg& msg, std::string* why = nullptr);

// The stored message for a packet message: its names, subject and date field as held
// (text then NULs), its nodes, nets and attribute word; times read, cost, date arrived and
// the reply links 0; date written from packedStamp (PackedNow's form: DOS date in the high
// half, DOS time in the low). The text is the one a packet holds: the AREA line when the
// message has an area name, head, body, tail and one NUL.
TStoredMsg StoredMsgFromPkt(const TPktMsg& msg, std::uint32_t packedStamp);

// The fields a packet message is built from: nodes, nets, attribute word, date, names and
// subject (the texts as used).
MsgFields StoredMsgFields(const TStoredMsg& msg);

// A new packet message from the stored one: built from StoredMsgFields and its text as a
// new message is built (area name, head, body, tail; zones and points from the head's
// control lines). Null when memory runs out (msgNoMemory).
std::unique_ptr<TPktMsg> PktMsgFromStored(const TStoredMsg& msg);

}  // namespace packet
