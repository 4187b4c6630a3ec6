// Finding messages.
#include "packet/msg_search.h"

#include <algorithm>
#include <cstring>
#include <span>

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

std::vector<TextForm::CaseVariant> TextForm::caseVariants(std::string_view) const {
  return {};
}

const TextForm& ByteForm() {
  static const Bytes form;
  return form;
}

namespace {

// A character set's form. Single-byte sets fold each byte to the byte of its character's
// small letter, where the set holds it; UTF-8 folds ASCII by bytes and gives the other
// letters' cases as variants of the same length (a letter whose other case is longer or
// shorter in UTF-8, such as the Kelvin sign, matches only as typed).
class SetForm : public TextForm {
 public:
  explicit SetForm(const Charset& set) : set_(&set) {
    for (std::size_t b = 0; b < fold_.size(); ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      fold_[b] = byte;
      word_[b] = TextForm::isWordByte(byte);
      if (set.isUtf8()) {
        fold_[b] = ByteForm().fold()[b];
        continue;
      }
      const std::string one(1, static_cast<char>(b));
      std::size_t pos = 0;
      const char32_t c = set.next(one, pos);
      std::string lower;
      if (set.append(LowerCase(c), lower)) fold_[b] = static_cast<std::uint8_t>(lower[0]);
      if (b >= 0x80) word_[b] = IsLetterOrDigit(c);
    }
  }
  std::optional<std::string> encode(std::string_view text) const override {
    Charset::Encoded e = set_->fromUtf8(text);
    if (!e.ok()) return std::nullopt;
    return std::move(e.bytes);
  }
  const FoldTable& fold() const override { return fold_; }
  bool isWordByte(std::uint8_t b) const override { return word_[b]; }
  std::vector<CaseVariant> caseVariants(std::string_view encoded) const override {
    std::vector<CaseVariant> out;
    if (!set_->isUtf8()) return out;
    for (std::size_t pos = 0; pos < encoded.size();) {
      const std::size_t at = pos;
      const char32_t c = set_->next(encoded, pos);
      if (c < 0x80) continue;
      for (const char32_t other : {LowerCase(c), UpperCase(c)}) {
        std::string bytes;
        if (other == c || !set_->append(other, bytes) || bytes.size() != pos - at) continue;
        if (out.empty() || out.back().at != at || out.back().bytes != bytes)
          out.push_back({at, std::move(bytes)});
      }
    }
    return out;
  }

 private:
  const Charset* set_;
  FoldTable fold_{};
  std::array<bool, 256> word_{};
};

}  // namespace

const TextForm& CharsetForm(const Charset& set) {
  static const std::vector<std::unique_ptr<SetForm>> forms = [] {
    std::vector<std::unique_ptr<SetForm>> all;
    for (const Charset* known : KnownCharsets()) all.push_back(std::make_unique<SetForm>(*known));
    return all;
  }();
  const std::span<const Charset* const> known = KnownCharsets();
  for (std::size_t i = 0; i < known.size(); ++i)
    if (known[i] == &set) return *forms[i];
  return ByteForm();
}

// The text looked for, made ready for one form. A scan tests 16 positions at a time for
// the pattern's first and last bytes (any byte that may stand there: the bytes that fold to
// them, and the case variants' bytes) and compares the pattern at the positions that pass;
// where that cannot be done (no SSE2, or more than two bytes that may stand at an end) a
// Horspool scan over folded bytes stands in.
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
    if (!q.caseSensitive) {
      for (TextForm::CaseVariant& v : f.caseVariants(*encoded)) {
        const bool inOrder = variants.empty() || v.at >= variants.back().at;
        if (inOrder && !v.bytes.empty() && v.at < m && v.bytes.size() <= m - v.at)
          variants.push_back(std::move(v));
      }
    }
    // The bytes that may stand first and last.
    std::array<bool, 256> first{};
    for (std::size_t b = 0; b < fold.size(); ++b) {
      first[b] = fold[b] == static_cast<std::uint8_t>(pattern.front());
      lastOk[b] = fold[b] == static_cast<std::uint8_t>(pattern.back());
    }
    for (const TextForm::CaseVariant& v : variants) {
      if (v.at == 0) first[static_cast<std::uint8_t>(v.bytes.front())] = true;
      if (v.at + v.bytes.size() == m) lastOk[static_cast<std::uint8_t>(v.bytes.back())] = true;
    }
    const auto twoAtMost = [](const std::array<bool, 256>& may, std::array<std::uint8_t, 2>& out) {
      int n = 0;
      for (std::size_t b = 0; b < may.size(); ++b) {
        if (!may[b]) continue;
        if (n == 2) return false;
        out[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(b);
      }
      if (n == 1) out[1] = out[0];
      return n > 0;
    };
    wide = twoAtMost(first, firstBytes) && twoAtMost(lastOk, lastBytes);
    // Horspool: a byte's shift is its distance from the last place before the end where
    // it may stand.
    std::array<std::size_t, 256> shiftOfFolded;
    shiftOfFolded.fill(m);
    for (std::size_t j = 0; j + 1 < m; ++j)
      shiftOfFolded[static_cast<std::uint8_t>(pattern[j])] = m - 1 - j;
    for (std::size_t b = 0; b < skip.size(); ++b) skip[b] = shiftOfFolded[fold[b]];
    for (const TextForm::CaseVariant& v : variants)
      for (std::size_t k = 0; k < v.bytes.size() && v.at + k + 1 < m; ++k) {
        std::size_t& shift = skip[static_cast<std::uint8_t>(v.bytes[k])];
        shift = std::min(shift, m - 1 - (v.at + k));
      }
    if (q.wholeWords) {
      wordStart = f.isWordByte(static_cast<std::uint8_t>(encoded->front()));
      wordEnd = f.isWordByte(static_cast<std::uint8_t>(encoded->back()));
    }
  }

  // Whether n bytes at h equal the pattern's from i on, after folding.
  bool foldedEqual(const std::uint8_t* h, std::size_t i, std::size_t n) const {
    const auto* pat = reinterpret_cast<const std::uint8_t*>(pattern.data());
    for (std::size_t k = i; k < i + n; ++k)
      if (fold[h[k]] != pat[k]) return false;
    return true;
  }

  // Whether the pattern, or a case variant of some of its characters, stands at h (the
  // bytes are there).
  bool matchesAt(const std::uint8_t* h) const {
    const std::size_t m = pattern.size();
    if (variants.empty()) return foldedEqual(h, 0, m);
    std::size_t i = 0;
    for (std::size_t k = 0; k < variants.size();) {
      const std::size_t at = variants[k].at, length = variants[k].bytes.size();
      if (!foldedEqual(h, i, at - i)) return false;
      bool same = foldedEqual(h, at, length);
      for (; k < variants.size() && variants[k].at == at; ++k)
        same = same || std::memcmp(h + at, variants[k].bytes.data(), length) == 0;
      if (!same) return false;
      i = at + length;
    }
    return foldedEqual(h, i, m - i);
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
    // Horspool, for what is left.
    while (p + m <= n) {
      const std::uint8_t c = h[p + m - 1];
      if (lastOk[c] && matchesAt(h + p)) return p;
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
  bool wide = false;  // the 16-at-a-time scan serves: two bytes at most may stand at each end
  bool wordStart = false;
  bool wordEnd = false;
  std::string pattern;  // folded
  std::vector<TextForm::CaseVariant> variants;
  TextForm::FoldTable fold{};
  std::array<bool, 256> lastOk{};
  std::array<std::uint8_t, 2> firstBytes{};
  std::array<std::uint8_t, 2> lastBytes{};
  std::array<std::size_t, 256> skip{};
};

MsgFinder::MsgFinder(MsgQuery query, FormOf formOf)
    : query_(std::move(query)), formOf_(std::move(formOf)) {}
MsgFinder::~MsgFinder() = default;
MsgFinder::MsgFinder(MsgFinder&&) noexcept = default;
MsgFinder& MsgFinder::operator=(MsgFinder&&) noexcept = default;

MsgFinder::MsgFinder(MsgQuery query, CharsetRule rule)
    : query_(std::move(query)), rule_(rule), fallback_(&DefaultCharset(rule)) {}

const MsgFinder::Compiled* MsgFinder::compiledFor(const TextForm& form) const {
  for (const auto& c : compiled_)
    if (c->form == &form) return c.get();
  compiled_.push_back(std::make_unique<Compiled>(form, query_));
  return compiled_.back().get();
}

const MsgFinder::Compiled* MsgFinder::compiledFor(const TPktMsg& msg) const {
  if (rule_) return compiledBySet(msg);
  return compiledFor(formOf_ ? formOf_(msg) : ByteForm());
}

const MsgFinder::Compiled* MsgFinder::compiledBySet(const TPktMsg& msg) const {
  const std::optional<std::string_view> chrs = ChrsIdentifier(msg);
  if (chrs) {
    if (lastChrsForm_ == nullptr || *chrs != lastChrs_) {
      lastChrs_ = *chrs;
      lastChrsForm_ = compiledFor(CharsetForm(CharsetOf(msg, *rule_, chrs)));
    }
    return lastChrsForm_;
  }
  const Compiled* inFallback = compiledFor(CharsetForm(*fallback_));
  if (!rule_->detectUtf8 || fallback_->isUtf8()) return inFallback;
  if (fallbackServesUtf8_ == 0) {
    // The same matches whichever of the two the message is in: the same pattern, no case
    // variants, no word ends to test, and no byte that one form folds to a byte of the
    // pattern and the other to another byte.
    const Compiled& a = *inFallback;
    const Compiled& b = *compiledFor(CharsetForm(*CharsetByName("UTF-8")));
    bool same = a.usable == b.usable;
    if (same && a.usable) {
      same = a.pattern == b.pattern && a.variants.empty() && b.variants.empty() && !a.wordStart &&
             !a.wordEnd && !b.wordStart && !b.wordEnd;
      const auto inPattern = [&](std::uint8_t x) {
        return a.pattern.find(static_cast<char>(x)) != std::string::npos;
      };
      for (std::size_t x = 0; x < a.fold.size() && same; ++x)
        same = a.fold[x] == b.fold[x] || (!inPattern(a.fold[x]) && !inPattern(b.fold[x]));
    }
    fallbackServesUtf8_ = same ? 1 : 2;
  }
  if (fallbackServesUtf8_ == 1) return inFallback;
  return compiledFor(CharsetForm(CharsetOf(msg, *rule_, std::nullopt)));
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
