// Finding messages.
#include "packet/msg_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace packet {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The parts in the order a search looks at them.
constexpr MsgPart kOrder[] = {MsgPart::FromName, MsgPart::ToName, MsgPart::Subject,
                              MsgPart::AreaName, MsgPart::Head,   MsgPart::Body,
                              MsgPart::Tail};
constexpr std::size_t kParts = std::size(kOrder);
// The fields before the text: From, To, Subject, area.
constexpr std::size_t kFields = 4;

std::size_t orderOf(MsgPart part) {
  for (std::size_t i = 0; i < kParts; ++i)
    if (kOrder[i] == part) return i;
  return kParts;
}

// The bit of MsgQuery::where that lets a search into a part; the text parts answer to
// both text bits, each line to one of them.
std::uint8_t lookBitOf(MsgPart part) {
  switch (part) {
    case MsgPart::FromName:
      return lookFrom;
    case MsgPart::ToName:
      return lookTo;
    case MsgPart::Subject:
      return lookSubject;
    case MsgPart::AreaName:
      return lookArea;
    default:
      return lookText | lookKludges;
  }
}

class Bytes : public TextForm {
 public:
  Bytes() {
    for (std::size_t b = 0; b < fold_.size(); ++b)
      fold_[b] = static_cast<std::uint8_t>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  }
  std::optional<std::string> encode(std::string_view text) const override {
    return std::string(text);
  }
  const FoldTable& fold() const override { return fold_; }

 private:
  FoldTable fold_{};
};

// Whether the line holding offset `at` of a text part is a control line: a ^A line or
// a SEEN-BY line. A line starts after a CR and an LF that goes with it.
bool onControlLine(std::string_view part, std::size_t at) {
  std::size_t start = 0;
  if (at > 0) {
    const void* cr = memrchr(part.data(), '\r', at);
    if (cr != nullptr)
      start = static_cast<std::size_t>(static_cast<const char*>(cr) - part.data()) + 1;
  }
  if (start < at && part[start] == '\n') ++start;
  const std::string_view line = part.substr(start);
  return line.starts_with('\x01') || line.starts_with("SEEN-BY: ");
}

// Head, body and tail as one text: a view of the bytes where the parts lie one after
// the other (as a message read from a packet holds them), else a copy in `scratch`.
std::string_view joinedText(const TPktMsg& msg, std::string& scratch) {
  const std::string_view parts[] = {msg.head(), msg.body(), msg.tail()};
  const char* start = nullptr;
  const char* end = nullptr;
  bool adjoining = true;
  for (const std::string_view p : parts) {
    if (p.empty()) continue;
    if (start == nullptr)
      start = p.data();
    else if (p.data() != end)
      adjoining = false;
    end = p.data() + p.size();
  }
  if (start == nullptr) return {};
  if (adjoining) return {start, static_cast<std::size_t>(end - start)};
  for (const std::string_view p : parts) scratch += p;
  return scratch;
}

// A match at `at` in the joined text, as the part it begins in.
MsgHit hitInText(const TPktMsg& msg, std::size_t at, std::size_t length) {
  const std::size_t head = msg.head().size(), body = msg.body().size();
  if (at < head) return {MsgPart::Head, at, length};
  if (at < head + body) return {MsgPart::Body, at - head, length};
  return {MsgPart::Tail, at - head - body, length};
}

}  // namespace

bool TextForm::isWordByte(std::uint8_t b) const {
  if (b >= 0x80) return true;
  if (b < 0x20 || b == 0x7F) return false;
  return std::strchr(" !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~", b) == nullptr;
}

const TextForm& ByteForm() {
  static const Bytes form;
  return form;
}

// The text looked for, made ready for one form. A scan tests 16 positions at a time for
// the pattern's first and last bytes (any byte that folds to them) and compares the
// folded pattern at the positions that pass; where that cannot be done (no SSE2, or a
// byte that more than two bytes fold to) a Horspool scan over folded bytes stands in.
struct MsgFinder::Compiled {
  Compiled(const TextForm& f, const MsgQuery& q) : form(&f) {
    const std::optional<std::string> encoded = f.encode(q.text);
    usable = encoded && !encoded->empty();
    if (!usable) return;
    pattern = *encoded;
    for (std::size_t b = 0; b < fold.size(); ++b)
      fold[b] = q.caseSensitive ? static_cast<std::uint8_t>(b) : f.fold()[b];
    for (char& c : pattern) c = static_cast<char>(fold[static_cast<std::uint8_t>(c)]);
    const std::size_t m = pattern.size();
    // The bytes that fold to the first and to the last byte of the pattern.
    const auto sourcesOf = [&](std::uint8_t folded, std::array<std::uint8_t, 2>& out) {
      int n = 0;
      for (std::size_t b = 0; b < fold.size(); ++b) {
        if (fold[b] != folded) continue;
        if (n == 2) return false;
        out[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(b);
      }
      if (n == 1) out[1] = out[0];
      return n > 0;
    };
    wide = sourcesOf(static_cast<std::uint8_t>(pattern.front()), firstBytes) &&
           sourcesOf(static_cast<std::uint8_t>(pattern.back()), lastBytes);
    std::array<std::size_t, 256> shiftOfFolded;
    shiftOfFolded.fill(m);
    for (std::size_t j = 0; j + 1 < m; ++j)
      shiftOfFolded[static_cast<std::uint8_t>(pattern[j])] = m - 1 - j;
    for (std::size_t b = 0; b < skip.size(); ++b) skip[b] = shiftOfFolded[fold[b]];
    if (q.wholeWords) {
      wordStart = f.isWordByte(static_cast<std::uint8_t>(encoded->front()));
      wordEnd = f.isWordByte(static_cast<std::uint8_t>(encoded->back()));
    }
  }

  // Whether the pattern stands at h (the bytes are there).
  bool matchesAt(const std::uint8_t* h) const {
    const auto* pat = reinterpret_cast<const std::uint8_t*>(pattern.data());
    for (std::size_t i = 0; i < pattern.size(); ++i)
      if (fold[h[i]] != pat[i]) return false;
    return true;
  }

  // The first occurrence at or after `from`, or npos.
  std::size_t find(std::string_view hay, std::size_t from) const {
    const std::size_t m = pattern.size(), n = hay.size();
    if (from > n || n - from < m) return npos;
    const auto* h = reinterpret_cast<const std::uint8_t*>(hay.data());
    std::size_t p = from;
#if defined(__SSE2__)
    if (wide) {
      const __m128i f0 = _mm_set1_epi8(static_cast<char>(firstBytes[0]));
      const __m128i f1 = _mm_set1_epi8(static_cast<char>(firstBytes[1]));
      const __m128i l0 = _mm_set1_epi8(static_cast<char>(lastBytes[0]));
      const __m128i l1 = _mm_set1_epi8(static_cast<char>(lastBytes[1]));
      for (; p + m - 1 + 16 <= n; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p));
        const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + p + m - 1));
        const __m128i hit =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1)),
                          _mm_or_si128(_mm_cmpeq_epi8(z, l0), _mm_cmpeq_epi8(z, l1)));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0;
             mask &= mask - 1) {
          const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(mask));
          if (matchesAt(h + at)) return at;
        }
      }
    }
#endif
    // Horspool over folded bytes, for what is left.
    const auto last = static_cast<std::uint8_t>(pattern[m - 1]);
    while (p + m <= n) {
      const std::uint8_t c = h[p + m - 1];
      if (fold[c] == last && matchesAt(h + p)) return p;
      p += skip[c];
    }
    return npos;
  }

  // The first occurrence at or after `from` that stands as a whole word when one is asked.
  std::size_t findWord(std::string_view hay, std::size_t from) const {
    for (std::size_t at = find(hay, from); at != npos; at = find(hay, at + 1)) {
      const auto word = [&](std::size_t i) {
        return form->isWordByte(static_cast<std::uint8_t>(hay[i]));
      };
      if (wordStart && at > 0 && word(at - 1)) continue;
      if (wordEnd && at + pattern.size() < hay.size() && word(at + pattern.size())) continue;
      return at;
    }
    return npos;
  }

  const TextForm* form;
  bool usable = false;
  bool wide = false;  // the 16-at-a-time scan serves: two bytes at most fold to each end
  bool wordStart = false;
  bool wordEnd = false;
  std::string pattern;  // folded
  TextForm::FoldTable fold{};
  std::array<std::uint8_t, 2> firstBytes{};
  std::array<std::uint8_t, 2> lastBytes{};
  std::array<std::size_t, 256> skip{};
};

MsgFinder::MsgFinder(MsgQuery query, FormOf formOf)
    : query_(std::move(query)), formOf_(std::move(formOf)) {}
MsgFinder::~MsgFinder() = default;
MsgFinder::MsgFinder(MsgFinder&&) noexcept = default;
MsgFinder& MsgFinder::operator=(MsgFinder&&) noexcept = default;

const MsgFinder::Compiled* MsgFinder::compiledFor(const TPktMsg& msg) const {
  const TextForm& form = formOf_ ? formOf_(msg) : ByteForm();
  for (const auto& c : compiled_)
    if (c->form == &form) return c.get();
  compiled_.push_back(std::make_unique<Compiled>(form, query_));
  return compiled_.back().get();
}

std::optional<MsgHit> MsgFinder::search(const TPktMsg& msg, std::size_t firstPart,
                                        std::size_t from) const {
  if (empty()) return std::nullopt;
  const Compiled* c = compiledFor(msg);
  if (!c->usable) return std::nullopt;
  for (std::size_t i = firstPart; i < kFields; ++i, from = 0) {
    const MsgPart part = kOrder[i];
    if ((query_.where & lookBitOf(part)) == 0) continue;
    const std::size_t at = c->findWord(msg.part(part), from);
    if (at != npos) return MsgHit{part, at, c->pattern.size()};
  }
  const std::uint8_t lines = query_.where & (lookText | lookKludges);
  if (lines == 0) return std::nullopt;
  // The text is searched as one: a line, and a match, may run from one part into the
  // next (the split counts a control line amid the body to the tail, so the body's
  // last bytes and the tail's first may share a line).
  std::string joined;
  const std::string_view text = joinedText(msg, joined);
  if (firstPart > kFields) from += msg.head().size();
  if (firstPart > kFields + 1) from += msg.body().size();
  // With only one of the two, each match is told by its line's kind.
  const bool sortLines = lines != (lookText | lookKludges);
  for (std::size_t at = c->findWord(text, from); at != npos; at = c->findWord(text, at + 1)) {
    if (sortLines && onControlLine(text, at) != (lines == lookKludges)) continue;
    return hitInText(msg, at, c->pattern.size());
  }
  return std::nullopt;
}

std::optional<MsgHit> MsgFinder::firstIn(const TPktMsg& msg) const {
  return search(msg, 0, 0);
}

std::optional<MsgHit> MsgFinder::nextIn(const TPktMsg& msg, const MsgHit& after) const {
  const std::size_t i = orderOf(after.part);
  if (i >= kParts) return std::nullopt;
  return search(msg, i, after.offset + std::max<std::size_t>(after.length, 1));
}

std::optional<MsgFound> FindMessage(const TMsgCollection& msgs, std::size_t from,
                                    SearchDirection direction, const MsgFinder& finder) {
  const std::size_t n = msgs.size();
  if (n == 0 || finder.empty()) return std::nullopt;
  if (from >= n) from = n - 1;
  const bool forward = direction == SearchDirection::Forward;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = forward ? (from + k) % n : (from + n - k) % n;
    if (!msgs[i]) continue;
    if (const std::optional<MsgHit> hit = finder.firstIn(*msgs[i]))
      return MsgFound{i, *hit, forward ? from + k >= n : k > from};
  }
  return std::nullopt;
}

}  // namespace packet
