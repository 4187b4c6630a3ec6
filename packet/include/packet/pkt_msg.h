// A packed message: the record read from and written to a packet, with its text held
// in parts (area line apart, head, body, tail; see msg_text.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "packet/error_codes.h"
#include "packet/ftn.h"
#include "packet/packet_bytes.h"
#include "packet/stream.h"

namespace packet {

inline constexpr std::size_t kFixedHdrSize = 32;  // offsets 2..33 of the packed record
inline constexpr std::size_t kNameField = 36;
inline constexpr std::size_t kSubjectField = 72;
inline constexpr std::size_t kAreaTextField = 72;
inline constexpr std::size_t kDateField = 20;

// The parts of a message, each read as a view and replaced as a whole. A loaded message's
// parts point into the packet's bytes (PacketBytes, kept alive by the message); a part
// gets memory of its own only when it is replaced by text from elsewhere. How a part is
// held never shows: callers read and replace parts, nothing more. A view read from a
// message is good until that part is replaced or the message is destroyed or moved; a
// copy of a message shares the packet bytes and copies only the parts of its own.
//
// A message read from packet bytes is held as no more than where its record lies until
// anything but its mark or its record is asked of it: then it is taken apart (names,
// fixed header, text split into parts, control lines read), once. A packet of a million
// messages is thus read in one pass over its bytes, and only the messages looked at take
// the memory of their parts.
struct MessageRead;
struct RecordScan;

enum class MsgPart : std::uint8_t { ToName, FromName, Subject, AreaName, Head, Body, Tail };
inline constexpr std::size_t kMsgPartCount = 7;

class TPktMsg {
 public:
  TPktMsg() = default;
  TPktMsg(const TPktMsg& other);
  TPktMsg& operator=(const TPktMsg& other);
  TPktMsg(TPktMsg&& other) noexcept;
  TPktMsg& operator=(TPktMsg&& other) noexcept;
  ~TPktMsg() = default;

  // Messages made with new come from blocks of large memory (see base::MapLarge) made present
  // in one call, instead of page by page as each is first touched: loading a large packet
  // makes many messages at once.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // The same fields, texts and marks, however they are held.
  bool operator==(const TPktMsg& other) const;

  // ---- the parts of the text -------------------------------------------------------
  // Without their terminating NUL; an empty part has no bytes. On disk the message text
  // is AREA line + head + body + tail + one NUL.
  std::string_view part(MsgPart which) const {
    const Detail& d = detail();
    const auto i = static_cast<std::size_t>(which);
    return {d.ptr[i], d.len[i]};
  }
  // Replaces a part by the text. Text that lies in the message's own packet bytes is
  // pointed to; anything else is copied into memory of the message's own.
  void setPart(MsgPart which, std::string_view text);
  // The part has memory of its own (it was replaced by text from elsewhere).
  bool partOwned(MsgPart which) const {
    return (detail().owned >> static_cast<unsigned>(which)) & 1u;
  }

  std::string_view head() const { return part(MsgPart::Head); }
  std::string_view body() const { return part(MsgPart::Body); }
  std::string_view tail() const { return part(MsgPart::Tail); }
  void setHead(std::string_view text) { setPart(MsgPart::Head, text); }
  void setBody(std::string_view text) { setPart(MsgPart::Body, text); }
  void setTail(std::string_view text) { setPart(MsgPart::Tail, text); }
  std::int32_t BodyLen() const { return static_cast<std::int32_t>(body().size()); }
  std::int32_t HeadLen() const { return static_cast<std::int32_t>(head().size()); }
  std::int32_t TailLen() const { return static_cast<std::int32_t>(tail().size()); }

  // The area name, empty for netmail; its first 72 characters are the area text shown.
  std::string_view areaName() const { return part(MsgPart::AreaName); }
  std::string_view areaText() const { return areaName().substr(0, kAreaTextField); }
  void setAreaName(std::string_view name) { setPart(MsgPart::AreaName, name); }
  // The byte that ended the AREA line on disk: CR as a rule (and for every built message);
  // LF for a line ended CR LF (the CR then belongs to the area name), or the 255th
  // character of an overlong line; empty when the line ran into the text's NUL. Kept so
  // that a message read and written again keeps its bytes.
  std::string_view areaEnd() const {
    const Detail& d = detail();
    return {&d.areaEnd, d.hasAreaEnd ? 1u : 0u};
  }
  void setAreaEnd(std::string_view end) {
    Detail& d = detail();
    d.hasAreaEnd = !end.empty();
    d.areaEnd = end.empty() ? '\0' : end[0];
  }

  // ---- names ----------------------------------------------------------------------
  // Up to 35 (names) or 71 (subject) characters, no NUL.
  std::string_view toName() const { return part(MsgPart::ToName); }
  std::string_view fromName() const { return part(MsgPart::FromName); }
  std::string_view subject() const { return part(MsgPart::Subject); }
  // Cut at a NUL and to 35 (names) or 71 (subject) characters.
  void setToName(std::string_view text);
  void setFromName(std::string_view text);
  void setSubject(std::string_view text);

  // ---- the fixed header -----------------------------------------------------------
  // Origin node, destination node, origin net, destination net, attribute, cost (u16le
  // each) and the 20-byte date text, exactly as read.
  const std::array<std::uint8_t, kFixedHdrSize>& fixedHdr() const { return detail().fixedHdr; }
  void setFixedHdr(const std::array<std::uint8_t, kFixedHdrSize>& bytes) {
    detail().fixedHdr = bytes;
  }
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

  // ---- marks and addresses --------------------------------------------------------
  bool deleted() const { return deleted_; }
  void setDeleted(bool on) { deleted_ = on; }
  // Full addresses: the fixed header's, then the head's control lines.
  TFtnAddr orig() const { return detail().orig.full(); }
  TFtnAddr dest() const { return detail().dest.full(); }
  void setOrig(const TFtnAddr& addr) { detail().orig = Addr(addr); }
  void setDest(const TFtnAddr& addr) { detail().dest = Addr(addr); }
  const TFlagsArray& flagsArray() const { return detail().flags; }
  void setFlagsArray(const TFlagsArray& flags) { detail().flags = flags; }

  // Write message: see WriteMessage.
  bool Store(Stream& s) const;

  // The packet bytes the parts may point into (null for a built message).
  PacketBytes* bytes() const { return bytes_.get(); }
  // The packet bytes some part of the message still points into: null when every part
  // with text has memory of its own (a built or wholly edited message).
  PacketBytes* sharedBytes() const;
  // Empties the message and lets its parts point into the given bytes from now on.
  void resetInto(BytesRef bytes);

  // The message's record as it stands in its packet bytes, type word included, while the
  // message was not taken apart and writing it gives exactly these bytes; empty otherwise.
  std::string_view rawRecord() const;

 private:
  friend MessageRead ReadMessage(Stream& s, TPktMsg& msg, bool acceptUnterminated);
  friend struct RecordScan;

  // An address as the message keeps it: the domain in place, without heap memory.
  struct Addr {
    Addr() = default;
    explicit Addr(const TFtnAddr& a);
    TFtnAddr full() const;
    std::uint16_t zone = 0, net = 0, node = 0, point = 0;
    std::uint8_t domainLen = 0;
    char domain[kDomainMax] = {};
  };
  struct OwnParts {
    std::string text[kMsgPartCount];
  };
  // The message taken apart.
  struct Detail {
    Detail() = default;
    Detail(const Detail& other);
    Detail& operator=(const Detail&) = delete;

    std::array<std::uint8_t, kFixedHdrSize> fixedHdr{};
    const char* ptr[kMsgPartCount] = {"", "", "", "", "", "", ""};
    std::size_t len[kMsgPartCount] = {};
    std::unique_ptr<OwnParts> own;
    Addr orig;
    Addr dest;
    TFlagsArray flags{};
    std::uint8_t owned = 0;  // a bit per part with memory of its own
    bool hasAreaEnd = true;
    char areaEnd = '\r';
  };

  static constexpr std::size_t index(MsgPart which) { return static_cast<std::size_t>(which); }
  std::uint16_t word(std::size_t at) const {
    const auto& h = fixedHdr();
    return static_cast<std::uint16_t>(h[at] | h[at + 1] << 8);
  }
  void setWord(std::size_t at, std::uint16_t v) {
    Detail& d = detail();
    d.fixedHdr[at] = static_cast<std::uint8_t>(v & 0xFF);
    d.fixedHdr[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  const Detail& detail() const { return detail_ ? *detail_ : takeApart(); }
  Detail& detail() { return detail_ ? *detail_ : takeApart(); }
  // Makes the detail: from the record in the packet bytes, or empty.
  Detail& takeApart() const;
  // Holds the record read at `at` (its fixed header) in the bytes, not yet taken apart.
  void holdRecord(std::uint64_t at, const std::uint8_t (&nameLen)[3], std::uint32_t textLen,
                  bool exact, bool realigned);
  std::size_t recordSize() const {
    return kFixedHdrSize + nameLen_[0] + nameLen_[1] + nameLen_[2] + 3 + textLen_;
  }

  BytesRef bytes_;
  mutable std::unique_ptr<Detail> detail_;
  // The record not taken apart: its fixed header's offset in bytes_, the names' lengths
  // (each followed by one byte, its NUL as a rule) and the text's length with its NUL.
  std::uint64_t record_ = 0;
  std::uint32_t textLen_ = 0;
  std::uint8_t nameLen_[3] = {};
  mutable bool held_ = false;   // a record is held and the message not taken apart
  mutable bool exact_ = false;  // writing the message gives the record's bytes, type word included
  bool deleted_ = false;
};

// Attribute names of the message: its attribute word and its FLAGS marks.
inline std::string MsgAttrText(const TPktMsg& msg) {
  return MsgAttrText(msg.attribute(), msg.flagsArray());
}

enum class ReadOutcome {
  Message,  // msg holds the message; the stream stands after its text
  End,      // a type word 0: the packet's end, no error
  Failed,   // the error says why
};

struct MessageRead {
  ReadOutcome outcome = ReadOutcome::Failed;
  int error = msgOk;          // with Failed: msgDamaged, msgBadType, msgReadFailed, msgNoMemory
  bool realigned = false;     // the record was realigned (see ReadMessage)
  bool unterminated = false;  // the text's NUL is the stream's last byte (see ReadMessage)
};

// Read message, from a stream standing at a message type word. A type word that is
// neither 0 nor 2 is realigned when the byte two bytes before it is 2 (the record is
// then read from the word's second byte on) and `realigned` is set; the caller marks
// the packet repaired and modified. A text that runs to the end of the stream without
// its NUL fails with msgDamaged; so does a text whose NUL is the stream's last byte (the
// terminator is missing), unless `acceptUnterminated`: the message is then read and
// `unterminated` set, and the caller keeps the message and marks the packet repaired and
// modified, so that saving writes the terminator.
// Read from a BytesStream, the parts point into its bytes; from any other stream the
// text is copied into bytes of the message's own. Memory taken is bounded by the
// stream's size.
MessageRead ReadMessage(Stream& s, TPktMsg& msg, bool acceptUnterminated = false);

// Write message: nothing for a message marked deleted; otherwise type word 2, the fixed
// header, the names and subject each with one NUL, the AREA line when there is an area
// name, head, body, tail and one NUL. False (msgWriteFailed) when the stream fails.
bool WriteMessage(const TPktMsg& msg, Stream& s);

}  // namespace packet
