// A packed message: the record read from and written to a packet, with its text held
// in parts (area line apart, head, body, tail; see msg_text.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "packet/error_codes.h"
#include "packet/ftn.h"
#include "packet/stream.h"

namespace packet {

inline constexpr std::size_t kFixedHdrSize = 32;  // offsets 2..33 of the packed record
inline constexpr std::size_t kNameField = 36;
inline constexpr std::size_t kSubjectField = 72;
inline constexpr std::size_t kAreaTextField = 72;
inline constexpr std::size_t kDateField = 20;

struct TPktMsg {
  // Origin node, destination node, origin net, destination net, attribute, cost (u16le
  // each) and the 20-byte date text, exactly as read.
  std::array<std::uint8_t, kFixedHdrSize> FixedHdr{};
  std::array<char, kNameField> ToName{};  // NUL-padded
  std::array<char, kNameField> FromName{};
  std::array<char, kSubjectField> Subject{};
  // The parts of the text, without their terminating NUL; an empty part has no bytes.
  // On disk the message text is AREA line + Head + Body + Tail + one NUL.
  std::string Body;
  std::string Head;
  std::string Tail;
  bool Deleted = false;
  std::array<char, kAreaTextField> AreaText{};  // the area name, NUL-padded, for display
  TFtnAddr Orig;  // full addresses: the fixed header's, then the head's control lines
  TFtnAddr Dest;
  TFlagsArray FlagsArray{};
  std::string AreaName;  // empty for netmail
  // The byte that ended the AREA line on disk: CR as a rule (and for every built message);
  // LF for a line ended CR LF (the CR then belongs to AreaName), or the 255th character of
  // an overlong line; empty when the line ran into the text's NUL. Kept so that a message
  // read and written again keeps its bytes.
  std::string AreaEnd = "\r";

  std::int32_t BodyLen() const { return static_cast<std::int32_t>(Body.size()); }
  std::int32_t HeadLen() const { return static_cast<std::int32_t>(Head.size()); }
  std::int32_t TailLen() const { return static_cast<std::int32_t>(Tail.size()); }

  // Fields of the fixed header.
  std::uint16_t origNode() const { return word(0); }
  std::uint16_t destNode() const { return word(2); }
  std::uint16_t origNet() const { return word(4); }
  std::uint16_t destNet() const { return word(6); }
  std::uint16_t attribute() const { return word(8); }
  std::uint16_t cost() const { return word(10); }
  std::string dateText() const;  // up to the field's first NUL
  void setOrigNode(std::uint16_t v) { setWord(0, v); }
  void setDestNode(std::uint16_t v) { setWord(2, v); }
  void setOrigNet(std::uint16_t v) { setWord(4, v); }
  void setDestNet(std::uint16_t v) { setWord(6, v); }
  void setAttribute(std::uint16_t v) { setWord(8, v); }
  void setCost(std::uint16_t v) { setWord(10, v); }
  // Clears the date field and puts the first 19 characters of the text into it.
  void setDateText(std::string_view text);

  std::string toName() const { return AsciizText(ToName); }
  std::string fromName() const { return AsciizText(FromName); }
  std::string subject() const { return AsciizText(Subject); }
  std::string areaText() const { return AsciizText(AreaText); }
  // Up to 35 (names) or 71 (subject) characters, cut at a NUL; the rest of the field NUL.
  void setToName(std::string_view text);
  void setFromName(std::string_view text);
  void setSubject(std::string_view text);

  // Write message: see WriteMessage.
  bool Store(Stream& s) const;

 private:
  std::uint16_t word(std::size_t at) const {
    return static_cast<std::uint16_t>(FixedHdr[at] | FixedHdr[at + 1] << 8);
  }
  void setWord(std::size_t at, std::uint16_t v) {
    FixedHdr[at] = static_cast<std::uint8_t>(v & 0xFF);
    FixedHdr[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
};

// Attribute names of the message: its attribute word and its FLAGS marks.
inline std::string MsgAttrText(const TPktMsg& msg) {
  return MsgAttrText(msg.attribute(), msg.FlagsArray);
}

enum class ReadOutcome {
  Message,  // msg holds the message; the stream stands after its text
  End,      // a type word 0: the packet's end, no error
  Failed,   // MsgErrorCode says why
};

// Read message, from a stream standing at a message type word. A type word that is
// neither 0 nor 2 is realigned when the byte two bytes before it is 2 (the record is
// then read from the word's second byte on) and *realigned is set; the caller marks
// the packet repaired and modified. The text may not run to the end of the stream: a
// text whose NUL is the last byte (no terminator follows) fails with msgDamaged.
// Memory taken is bounded by the stream's size.
ReadOutcome ReadMessage(Stream& s, TPktMsg& msg, bool* realigned = nullptr);

// Write message: nothing for a message marked deleted; otherwise type word 2, the fixed
// header, the names and subject each with one NUL, the AREA line when there is an area
// name, head, body, tail and one NUL. A stream error sets MsgErrorCode to msgWriteFailed.
bool WriteMessage(const TPktMsg& msg, Stream& s);

}  // namespace packet
