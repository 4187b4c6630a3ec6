// Reading and writing packed messages.
#include "packet/pkt_msg.h"

#include <cstring>
#include <new>
#include <vector>

#include "packet/msg_text.h"

namespace packet {

namespace {

constexpr std::size_t kDateOffset = 12;  // inside the fixed header
constexpr std::size_t kScanChunk = 8191;
constexpr std::size_t kMinAfterType = 36;  // fixed header and four NULs at the least

void setField(std::span<char> field, std::string_view text, std::size_t maxChars) {
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  if (text.size() > maxChars) text = text.substr(0, maxChars);
  SetAsciiz(field, text);
}

// Reads one NUL-terminated string of a field of the given width: at most width - 1
// characters are kept, and the position moves past them and one more byte.
bool readName(Stream& s, std::span<char> field) {
  const std::uint64_t start = s.position();
  const std::uint64_t left = s.remaining();
  const std::size_t take = left < field.size() ? static_cast<std::size_t>(left) : field.size();
  char scratch[kSubjectField] = {};
  if (!s.read(scratch, take)) return false;
  const std::size_t limit = take < field.size() - 1 ? take : field.size() - 1;
  const void* nul = std::memchr(scratch, '\0', limit);
  const std::size_t copied =
      nul == nullptr ? limit : static_cast<std::size_t>(static_cast<const char*>(nul) - scratch);
  SetAsciiz(field, std::string_view{scratch, copied});
  return s.seek(start + copied + 1);
}

// Moves to just after the first NUL from the position on, looking at most 8191 bytes at a
// time. False when a read fails; at the end of the stream when there is no NUL.
bool skipPastNul(Stream& s, std::vector<std::uint8_t>& scratch) {
  while (s.position() < s.size()) {
    const std::uint64_t left = s.size() - s.position();
    const std::size_t chunk = left < kScanChunk ? static_cast<std::size_t>(left) : kScanChunk;
    const std::uint8_t* p = s.peek(chunk);
    if (p == nullptr) {
      scratch.resize(kScanChunk + 1);
      const std::uint64_t at = s.position();
      if (!s.read(scratch.data(), chunk) || !s.seek(at)) return false;
      p = scratch.data();
    }
    if (const void* nul = std::memchr(p, 0, chunk)) {
      const auto upTo = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p);
      return s.seek(s.position() + upTo + 1);
    }
    if (!s.seek(s.position() + chunk)) return false;
  }
  return true;
}

ReadOutcome failWith(int code) {
  MsgErrorCode = code;
  return ReadOutcome::Failed;
}

}  // namespace

std::string TPktMsg::dateText() const {
  std::size_t n = 0;
  while (n < kDateField && FixedHdr[kDateOffset + n] != 0) ++n;
  std::string text(n, '\0');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(FixedHdr[kDateOffset + i]);
  return text;
}

void TPktMsg::setDateText(std::string_view text) {
  for (std::size_t i = 0; i < kDateField; ++i)
    FixedHdr[kDateOffset + i] = i < 19 && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

void TPktMsg::setToName(std::string_view text) { setField(ToName, text, kNameField - 1); }
void TPktMsg::setFromName(std::string_view text) { setField(FromName, text, kNameField - 1); }
void TPktMsg::setSubject(std::string_view text) { setField(Subject, text, kSubjectField - 1); }

bool TPktMsg::Store(Stream& s) const { return WriteMessage(*this, s); }

ReadOutcome ReadMessage(Stream& s, TPktMsg& msg, bool* realigned) {
  msg = TPktMsg{};
  if (s.size() == 0) return failWith(msgDamaged);

  std::uint8_t typeBytes[2] = {};
  if (!s.read(typeBytes, 2)) return failWith(msgReadFailed);
  const int type = typeBytes[0] | typeBytes[1] << 8;
  if (type == 0) return ReadOutcome::End;
  if (type != 2) {
    // A record shifted by a lost byte: the type's 2 stands two bytes before the word.
    const std::uint64_t p = s.position();
    std::uint8_t before = 0;
    if (p < 4) {
      s.seek(p);
      return failWith(msgBadType);
    }
    if (!s.seek(p - 4) || !s.read(&before, 1)) return failWith(msgReadFailed);
    if (before != 2) {
      s.seek(p);
      return failWith(msgBadType);
    }
    if (!s.seek(p - 1)) return failWith(msgReadFailed);
    if (realigned != nullptr) *realigned = true;
  }

  if (s.remaining() < kMinAfterType) return failWith(msgDamaged);
  if (!s.read(msg.FixedHdr.data(), kFixedHdrSize)) return failWith(msgReadFailed);
  if (!readName(s, msg.ToName) || !readName(s, msg.FromName) || !readName(s, msg.Subject))
    return failWith(msgReadFailed);

  try {
    std::vector<std::uint8_t> scratch;
    const std::uint64_t textStart = s.position();
    if (!skipPastNul(s, scratch) || s.status() != stOk) return failWith(msgReadFailed);
    if (s.position() >= s.size()) return failWith(msgDamaged);
    const auto length = static_cast<std::size_t>(s.position() - textStart);
    if (!s.seek(textStart)) return failWith(msgReadFailed);

    const std::uint8_t* text = s.peek(length);
    if (text == nullptr) {
      scratch.resize(length);  // bounded by the stream's size
      if (!s.read(scratch.data(), length)) return failWith(msgReadFailed);
      text = scratch.data();
    } else if (!s.seek(textStart + length)) {
      return failWith(msgReadFailed);
    }
    // The bytes are taken as characters for the text parts.
    std::string_view chars{static_cast<const char*>(static_cast<const void*>(text)), length};
    SplitText(msg, chars, SplitMode::Reading);
  } catch (const std::bad_alloc&) {
    return failWith(msgNoMemory);
  }
  if (s.status() != stOk) return failWith(msgReadFailed);
  return ReadOutcome::Message;
}

bool WriteMessage(const TPktMsg& msg, Stream& s) {
  if (msg.Deleted) return true;
  std::uint8_t record[2 + kFixedHdrSize + 2 * kNameField + kSubjectField];
  std::size_t n = 0;
  record[n++] = 2;
  record[n++] = 0;
  std::memcpy(record + n, msg.FixedHdr.data(), kFixedHdrSize);
  n += kFixedHdrSize;
  // Each string up to its NUL, at most width - 1 characters, so its NUL always follows.
  for (std::span<const char> field : {std::span<const char>(msg.ToName),
                                      std::span<const char>(msg.FromName),
                                      std::span<const char>(msg.Subject)}) {
    std::size_t k = 0;
    while (k < field.size() - 1 && field[k] != '\0') record[n++] = static_cast<std::uint8_t>(field[k++]);
    record[n++] = 0;
  }
  s.write(record, n);
  if (!msg.AreaName.empty()) {
    s.write("AREA:", 5);
    s.write(msg.AreaName.data(), msg.AreaName.size());
    s.write(msg.AreaEnd.data(), msg.AreaEnd.size());
  }
  s.write(msg.Head.data(), msg.Head.size());
  s.write(msg.Body.data(), msg.Body.size());
  s.write(msg.Tail.data(), msg.Tail.size());
  const std::uint8_t nul = 0;
  s.write(&nul, 1);
  if (s.status() != stOk) {
    MsgErrorCode = msgWriteFailed;
    return false;
  }
  return true;
}

}  // namespace packet
