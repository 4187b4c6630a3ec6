// Reading and writing packed messages.
#include "packet/pkt_msg.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

#include "base/large_memory.h"
#include "packet/msg_text.h"
#include "record_scan.h"

namespace packet {

namespace {

constexpr std::size_t kDateOffset = 12;  // inside the fixed header
constexpr std::size_t kScanChunk = 8191;
constexpr std::size_t kMinAfterType = 36;  // fixed header and four NULs at the least

std::string_view fieldText(std::string_view text, std::size_t maxChars) {
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  return text.substr(0, maxChars);
}

// Reads one NUL-terminated string of a field of the given width: at most width - 1
// characters are kept, and the position moves past them and one more byte. The part is
// set, or with `held` (packet bytes, whose message is not taken apart yet) only its length
// and whether its NUL was there are told.
struct NameRead {
  std::size_t length = 0;
  bool terminated = false;  // the byte after the characters kept is the NUL that ended them
};
bool readName(Stream& s, TPktMsg& msg, MsgPart part, std::size_t width, NameRead* held) {
  const std::uint64_t start = s.position();
  const std::uint64_t left = s.remaining();
  const std::size_t take = left < width ? static_cast<std::size_t>(left) : width;
  char scratch[kSubjectField] = {};
  const char* chars = static_cast<const char*>(static_cast<const void*>(s.peek(take)));
  if (chars == nullptr) {
    if (!s.read(scratch, take)) return false;
    chars = scratch;
  }
  const std::size_t limit = take < width - 1 ? take : width - 1;
  const void* nul = std::memchr(chars, '\0', limit);
  const std::size_t copied =
      nul == nullptr ? limit : static_cast<std::size_t>(static_cast<const char*>(nul) - chars);
  if (held != nullptr) {
    held->length = copied;
    held->terminated = nul != nullptr;
  } else {
    msg.setPart(part, std::string_view{chars, copied});
  }
  return s.seek(start + copied + 1);
}

// Moves to just after the first NUL from the position on, looking at most 8191 bytes at a
// time (the whole rest at once in packet bytes). False when a read fails; at the end of
// the stream, with *found false, when there is no NUL.
bool skipPastNul(Stream& s, std::vector<std::uint8_t>& scratch, bool* found) {
  *found = false;
  while (s.position() < s.size()) {
    const std::uint64_t left = s.size() - s.position();
    const std::size_t chunk = s.backing() != nullptr ? static_cast<std::size_t>(left)
                              : left < kScanChunk    ? static_cast<std::size_t>(left)
                                                     : kScanChunk;
    const std::uint8_t* p = s.peek(chunk);
    if (p == nullptr) {
      scratch.resize(kScanChunk + 1);
      const std::uint64_t at = s.position();
      if (!s.read(scratch.data(), chunk) || !s.seek(at)) return false;
      p = scratch.data();
    }
    if (const void* nul = std::memchr(p, 0, chunk)) {
      const auto upTo = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p);
      *found = true;
      return s.seek(s.position() + upTo + 1);
    }
    if (!s.seek(s.position() + chunk)) return false;
  }
  return true;
}

// ---- the blocks messages are made in ----------------------------------------------------

constexpr std::size_t kBlockSize = base::kLargePage;  // aligned to its size
constexpr std::size_t kSlotSize = (sizeof(TPktMsg) + 7) / 8 * 8;

struct BlockHead {
  std::size_t used;  // bytes handed out from the block's start, the head included
  std::size_t live;  // messages in it
};
constexpr std::size_t kHeadSize = (sizeof(BlockHead) + 15) / 16 * 16;

std::mutex g_blockLock;
BlockHead* g_current = nullptr;  // the block new messages come from

BlockHead* newBlock() {
  void* at = base::MapLarge(kBlockSize, true);
  if (at == nullptr) return nullptr;
  auto* head = static_cast<BlockHead*>(at);
  head->used = kHeadSize;
  head->live = 0;
  return head;
}

}  // namespace

void* TPktMsg::operator new(std::size_t size) {
  if (base::kHeapWatched || size > kSlotSize) return ::operator new(size);
  std::lock_guard<std::mutex> lock(g_blockLock);
  if (g_current == nullptr || g_current->used + kSlotSize > kBlockSize) {
    g_current = newBlock();
    if (g_current == nullptr) throw std::bad_alloc();
  }
  void* p = reinterpret_cast<char*>(g_current) + g_current->used;
  g_current->used += kSlotSize;
  ++g_current->live;
  return p;
}

void TPktMsg::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (base::kHeapWatched || size > kSlotSize) {
    ::operator delete(p);
    return;
  }
  std::lock_guard<std::mutex> lock(g_blockLock);
  auto* head =
      reinterpret_cast<BlockHead*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockSize - 1));
  if (--head->live > 0) return;
  if (head == g_current)
    head->used = kHeadSize;  // empty again: used from its start
  else
    base::UnmapLarge(head, kBlockSize);
}

TPktMsg::Addr::Addr(const TFtnAddr& a)
    : zone(a.Zone),
      net(a.Net),
      node(a.Node),
      point(a.Point),
      domainLen(static_cast<std::uint8_t>(std::min(a.Domain.size(), kDomainMax))) {
  std::memcpy(domain, a.Domain.data(), domainLen);
}

TFtnAddr TPktMsg::Addr::full() const {
  return TFtnAddr{zone, net, node, point, std::string(domain, domainLen)};
}

TPktMsg::Detail::Detail(const Detail& other)
    : fixedHdr(other.fixedHdr),
      own(other.own ? std::make_unique<OwnParts>(*other.own) : nullptr),
      orig(other.orig),
      dest(other.dest),
      flags(other.flags),
      owned(other.owned),
      hasAreaEnd(other.hasAreaEnd),
      areaEnd(other.areaEnd) {
  std::copy(std::begin(other.ptr), std::end(other.ptr), std::begin(ptr));
  std::copy(std::begin(other.len), std::end(other.len), std::begin(len));
  for (std::size_t i = 0; i < kMsgPartCount; ++i)
    if ((owned >> i) & 1u) ptr[i] = own->text[i].data();
}

TPktMsg::TPktMsg(const TPktMsg& other)
    : bytes_(other.bytes_),
      detail_(other.detail_ ? std::make_unique<Detail>(*other.detail_) : nullptr),
      record_(other.record_),
      textLen_(other.textLen_),
      held_(other.held_),
      exact_(other.exact_),
      deleted_(other.deleted_) {
  std::copy(std::begin(other.nameLen_), std::end(other.nameLen_), std::begin(nameLen_));
}

TPktMsg& TPktMsg::operator=(const TPktMsg& other) {
  if (this != &other) *this = TPktMsg(other);
  return *this;
}

TPktMsg::TPktMsg(TPktMsg&& other) noexcept {
  *this = std::move(other);
}

TPktMsg& TPktMsg::operator=(TPktMsg&& other) noexcept {
  if (this == &other) return *this;
  // The detail stays where it is on the heap, so views into its own parts stay good.
  bytes_ = std::move(other.bytes_);
  detail_ = std::move(other.detail_);
  record_ = other.record_;
  textLen_ = other.textLen_;
  std::copy(std::begin(other.nameLen_), std::end(other.nameLen_), std::begin(nameLen_));
  held_ = std::exchange(other.held_, false);
  exact_ = std::exchange(other.exact_, false);
  deleted_ = other.deleted_;
  return *this;
}

void TPktMsg::holdRecord(std::uint64_t at, const std::uint8_t (&nameLen)[3], std::uint32_t textLen,
                         bool exact, bool realigned) {
  detail_.reset();
  record_ = at;
  std::copy(std::begin(nameLen), std::end(nameLen), std::begin(nameLen_));
  textLen_ = textLen;
  held_ = true;
  // A realigned record is written with its type word where it belongs.
  exact_ = exact && !realigned;
}

TPktMsg::Detail& TPktMsg::takeApart() const {
  detail_ = std::make_unique<Detail>();
  if (!held_) return *detail_;
  const bool wasExact = exact_;
  held_ = false;
  exact_ = false;
  // Taken apart as reading them whole would have: names, fixed header, text.
  auto& self = const_cast<TPktMsg&>(*this);
  const char* p = bytes_->data() + record_;
  std::memcpy(detail_->fixedHdr.data(), p, kFixedHdrSize);
  p += kFixedHdrSize;
  const MsgPart names[] = {MsgPart::ToName, MsgPart::FromName, MsgPart::Subject};
  for (std::size_t i = 0; i < 3; ++i) {
    self.setPart(names[i], std::string_view{p, nameLen_[i]});
    p += nameLen_[i] + 1;
  }
  try {
    SplitText(self, std::string_view{p, textLen_}, SplitMode::Reading);
  } catch (...) {
    detail_.reset();  // still held, as before
    held_ = true;
    exact_ = wasExact;
    throw;
  }
  return *detail_;
}

std::string_view TPktMsg::rawRecord() const {
  if (!held_ || !exact_) return {};
  return {bytes_->data() + record_ - 2, recordSize() + 2};
}

bool TPktMsg::operator==(const TPktMsg& other) const {
  for (std::size_t i = 0; i < kMsgPartCount; ++i)
    if (part(static_cast<MsgPart>(i)) != other.part(static_cast<MsgPart>(i))) return false;
  return fixedHdr() == other.fixedHdr() && orig() == other.orig() && dest() == other.dest() &&
         flagsArray() == other.flagsArray() && deleted_ == other.deleted_ &&
         areaEnd() == other.areaEnd();
}

void TPktMsg::setPart(MsgPart which, std::string_view text) {
  Detail& d = detail();
  const std::size_t i = index(which);
  const auto bit = static_cast<std::uint8_t>(1u << i);
  if (text.empty() || (bytes_ && bytes_->contains(text))) {
    d.ptr[i] = text.empty() ? "" : text.data();
    d.len[i] = text.size();
    d.owned = static_cast<std::uint8_t>(d.owned & ~bit);
    return;
  }
  if (!d.own) d.own = std::make_unique<OwnParts>();
  std::string& mine = d.own->text[i];
  mine.assign(text.data(), text.size());  // the text may lie in mine itself
  d.ptr[i] = mine.data();
  d.len[i] = mine.size();
  d.owned = static_cast<std::uint8_t>(d.owned | bit);
}

PacketBytes* TPktMsg::sharedBytes() const {
  if (!bytes_) return nullptr;
  if (held_) {
    // Every byte of a text but its NUL lands in some part.
    const bool anyText = nameLen_[0] + nameLen_[1] + nameLen_[2] > 0 || textLen_ > 1;
    return anyText ? bytes_.get() : nullptr;
  }
  const Detail& d = detail();
  for (std::size_t i = 0; i < kMsgPartCount; ++i)
    if (d.len[i] > 0 && !((d.owned >> i) & 1u)) return bytes_.get();
  return nullptr;
}

void TPktMsg::resetInto(BytesRef bytes) {
  *this = TPktMsg{};
  bytes_ = std::move(bytes);
}

std::string TPktMsg::dateText() const {
  const auto& h = fixedHdr();
  std::size_t n = 0;
  while (n < kDateField && h[kDateOffset + n] != 0) ++n;
  std::string text(n, '\0');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(h[kDateOffset + i]);
  return text;
}

void TPktMsg::setDateText(std::string_view text) {
  auto& h = detail().fixedHdr;
  for (std::size_t i = 0; i < kDateField; ++i)
    h[kDateOffset + i] = i < 19 && i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

void TPktMsg::setToName(std::string_view text) {
  setPart(MsgPart::ToName, fieldText(text, kNameField - 1));
}
void TPktMsg::setFromName(std::string_view text) {
  setPart(MsgPart::FromName, fieldText(text, kNameField - 1));
}
void TPktMsg::setSubject(std::string_view text) {
  setPart(MsgPart::Subject, fieldText(text, kSubjectField - 1));
}

bool TPktMsg::Store(Stream& s) const {
  return WriteMessage(*this, s);
}

MessageRead ReadMessage(Stream& s, TPktMsg& msg, bool acceptUnterminated) {
  MessageRead result;
  auto failWith = [&result](int code) {
    result.outcome = ReadOutcome::Failed;
    result.error = code;
    return result;
  };
  msg.resetInto(BytesRef(s.backing()));
  if (s.size() == 0) return failWith(msgDamaged);

  std::uint8_t typeBytes[2] = {};
  if (!s.read(typeBytes, 2)) return failWith(msgReadFailed);
  const int type = typeBytes[0] | typeBytes[1] << 8;
  if (type == 0) {
    result.outcome = ReadOutcome::End;
    return result;
  }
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
    result.realigned = true;
  }

  if (s.remaining() < kMinAfterType) return failWith(msgDamaged);
  // From packet bytes the message only holds where its record lies, until it is asked for
  // more (see TPktMsg): the record is checked here as wholly as reading it would.
  const bool hold = s.backing() != nullptr;
  const std::uint64_t fixedAt = s.position();
  std::array<std::uint8_t, kFixedHdrSize> fixed{};
  if (!s.read(fixed.data(), kFixedHdrSize)) return failWith(msgReadFailed);
  if (!hold) msg.setFixedHdr(fixed);

  try {
    NameRead names[3];
    if (!readName(s, msg, MsgPart::ToName, kNameField, hold ? &names[0] : nullptr) ||
        !readName(s, msg, MsgPart::FromName, kNameField, hold ? &names[1] : nullptr) ||
        !readName(s, msg, MsgPart::Subject, kSubjectField, hold ? &names[2] : nullptr))
      return failWith(msgReadFailed);

    std::vector<std::uint8_t> scratch;
    const std::uint64_t textStart = s.position();
    bool found = false;
    if (!skipPastNul(s, scratch, &found) || s.status() != stOk) return failWith(msgReadFailed);
    if (!found) return failWith(msgDamaged);  // the text runs to the end without its NUL
    if (s.position() >= s.size()) {
      // The NUL is the last byte: the message is whole, the terminator is missing.
      if (!acceptUnterminated) return failWith(msgDamaged);
      result.unterminated = true;
    }
    const auto length = static_cast<std::size_t>(s.position() - textStart);
    if (!s.seek(textStart)) return failWith(msgReadFailed);

    const std::uint8_t* text = s.peek(length);
    if (hold && text != nullptr && length <= UINT32_MAX) {
      if (!s.seek(textStart + length) || s.status() != stOk) return failWith(msgReadFailed);
      const std::uint8_t nameLen[3] = {static_cast<std::uint8_t>(names[0].length),
                                       static_cast<std::uint8_t>(names[1].length),
                                       static_cast<std::uint8_t>(names[2].length)};
      const bool exact = names[0].terminated && names[1].terminated && names[2].terminated;
      msg.holdRecord(fixedAt, nameLen, static_cast<std::uint32_t>(length), exact, result.realigned);
      result.outcome = ReadOutcome::Message;
      return result;
    }
    if (hold) {  // a text too long to be held: the message is taken apart now
      msg.setFixedHdr(fixed);
      const char* p = s.backing()->data() + fixedAt + kFixedHdrSize;
      const MsgPart parts[] = {MsgPart::ToName, MsgPart::FromName, MsgPart::Subject};
      for (std::size_t i = 0; i < 3; ++i) {
        msg.setPart(parts[i], std::string_view{p, names[i].length});
        p += names[i].length + 1;
      }
    }
    if (text == nullptr) {
      scratch.resize(length);  // bounded by the stream's size
      if (!s.read(scratch.data(), length)) return failWith(msgReadFailed);
      text = scratch.data();
    } else if (!s.seek(textStart + length)) {
      return failWith(msgReadFailed);
    }
    // The bytes are taken as characters for the text parts; read from packet bytes, the
    // parts point into them.
    std::string_view chars{static_cast<const char*>(static_cast<const void*>(text)), length};
    SplitText(msg, chars, SplitMode::Reading);
  } catch (const std::bad_alloc&) {
    return failWith(msgNoMemory);
  }
  if (s.status() != stOk) return failWith(msgReadFailed);
  result.outcome = ReadOutcome::Message;
  return result;
}

std::size_t RecordScan::holdPlain(const char* piece, std::size_t n, std::uint64_t at,
                                  const BytesRef& bytes, TPktMsg& msg) {
  const std::uint64_t total = bytes->size();
  // The type word, then as much as ReadMessage asks to follow it.
  if (n < 2 + kMinAfterType || piece[0] != 2 || piece[1] != 0 || at > total ||
      total - at < 2 + kMinAfterType || n > total - at)
    return 0;
  std::size_t pos = 2 + kFixedHdrSize;
  std::uint8_t nameLen[3];
  const std::size_t widths[3] = {kNameField, kNameField, kSubjectField};
  for (std::size_t i = 0; i < 3; ++i) {
    // Its NUL among the first width - 1 characters (readName); the field is cut short by
    // the end of the bytes only where the NUL lies before it.
    const std::size_t limit = std::min(widths[i] - 1, n - pos);
    const void* nul = std::memchr(piece + pos, 0, limit);
    if (nul == nullptr) return 0;
    const auto len = static_cast<std::size_t>(static_cast<const char*>(nul) - (piece + pos));
    nameLen[i] = static_cast<std::uint8_t>(len);
    pos += len + 1;
  }
  const void* nul = std::memchr(piece + pos, 0, n - pos);
  if (nul == nullptr) return 0;
  const auto end = static_cast<std::size_t>(static_cast<const char*>(nul) - piece) + 1;
  if (end >= total - at) return 0;  // the text ends the bytes: the terminator is missing
  msg.resetInto(bytes);
  msg.holdRecord(at + 2, nameLen, static_cast<std::uint32_t>(end - pos), true, false);
  return end;
}

bool WriteMessage(const TPktMsg& msg, Stream& s) {
  if (msg.deleted()) return true;
  // A message as read, not taken apart: its record's bytes are what writing it gives.
  if (const std::string_view raw = msg.rawRecord(); !raw.empty()) {
    s.write(raw.data(), raw.size());
    return s.status() == stOk;
  }
  std::uint8_t record[2 + kFixedHdrSize + 2 * kNameField + kSubjectField];
  std::size_t n = 0;
  record[n++] = 2;
  record[n++] = 0;
  std::memcpy(record + n, msg.fixedHdr().data(), kFixedHdrSize);
  n += kFixedHdrSize;
  // Each name without NUL, at most width - 1 characters, then its NUL.
  const std::string_view names[] = {fieldText(msg.toName(), kNameField - 1),
                                    fieldText(msg.fromName(), kNameField - 1),
                                    fieldText(msg.subject(), kSubjectField - 1)};
  for (std::string_view name : names) {
    if (!name.empty()) std::memcpy(record + n, name.data(), name.size());
    n += name.size();
    record[n++] = 0;
  }
  s.write(record, n);
  auto put = [&s](std::string_view text) {
    if (!text.empty()) s.write(text.data(), text.size());
  };
  if (!msg.areaName().empty()) {
    put("AREA:");
    put(msg.areaName());
    put(msg.areaEnd());
  }
  put(msg.head());
  put(msg.body());
  put(msg.tail());
  const std::uint8_t nul = 0;
  s.write(&nul, 1);
  return s.status() == stOk;
}

}  // namespace packet
