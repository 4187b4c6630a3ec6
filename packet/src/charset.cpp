// Character sets: the registry, CHRS lines, and conversion.
#include "packet/charset.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace packet {

namespace {

// The sets known: the identifier a CHRS line gives, its level, and iconv's name for it
// (null for UTF-8, which needs no table).
struct Known {
  std::string_view name;
  int level;
  const char* iconvName;
};
constexpr Known kKnown[] = {
    {"CP437", 2, "CP437"},        {"CP850", 2, "CP850"},        {"CP852", 2, "CP852"},
    {"CP865", 2, "CP865"},        {"CP866", 2, "CP866"},        {"CP1250", 2, "CP1250"},
    {"CP1251", 2, "CP1251"},      {"CP1252", 2, "CP1252"},      {"LATIN-1", 2, "ISO-8859-1"},
    {"LATIN-2", 2, "ISO-8859-2"}, {"LATIN-5", 2, "ISO-8859-9"}, {"ISO-8859-5", 2, "ISO-8859-5"},
    {"KOI8-R", 2, "KOI8-R"},      {"KOI8-U", 2, "KOI8-U"},      {"MAC", 2, "MACINTOSH"},
    {"ASCII", 1, "ASCII"},        {"UTF-8", 4, nullptr},
};

// Other names in use, each for one of the sets above.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"IBMPC", "CP437"},        {"+7_FIDO", "CP866"},      {"+7", "CP866"},
    {"ISO-8859-1", "LATIN-1"}, {"ISO-8859-2", "LATIN-2"}, {"ISO-8859-9", "LATIN-5"},
};

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
           return up(x) == up(y);
         });
}

// The sets, each built on its first use: a table costs 256 calls of iconv, and most runs
// meet two or three sets of the seventeen.
class Registry {
 public:
  static constexpr std::size_t kCount = std::size(kKnown);

  const Charset& set(std::size_t i) const {
    std::call_once(built_[i], [&] {
      sets_[i] = std::make_unique<Charset>(kKnown[i].name, kKnown[i].level, kKnown[i].iconvName);
    });
    return *sets_[i];
  }
  std::span<const Charset* const> all() const {
    std::call_once(allBuilt_, [&] {
      for (std::size_t i = 0; i < kCount; ++i) order_[i] = &set(i);
    });
    return order_;
  }
  const Charset* byName(std::string_view name) const {
    for (std::size_t i = 0; i < kCount; ++i)
      if (equalNoCase(name, kKnown[i].name)) return &set(i);
    return nullptr;
  }

 private:
  mutable std::array<std::once_flag, kCount> built_;
  mutable std::array<std::unique_ptr<Charset>, kCount> sets_;
  mutable std::once_flag allBuilt_;
  mutable std::array<const Charset*, kCount> order_{};
};

const Registry& registry() {
  static const Registry r;
  return r;
}

const Charset& cp437Set() {
  static const Charset* const set = registry().byName("CP437");
  return *set;
}

const Charset& utf8Set() {
  static const Charset* const set = registry().byName("UTF-8");
  return *set;
}

// The length of the well-formed UTF-8 sequence at p (avail bytes there, at least 1) and its
// character, or 0 when there is none: the lead byte, then each following byte within the
// range the bytes before it allow (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t sequenceAt(const unsigned char* p, std::size_t avail, char32_t& c) {
  const unsigned lead = p[0];
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  std::size_t n;
  unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (avail < n || p[1] < lo || p[1] > hi) return 0;
  char32_t v = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if (k > 1 && (p[k] & 0xC0) != 0x80) return 0;
    v = v << 6 | (p[k] & 0x3F);
  }
  c = v;
  return n;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  char buf[4];
  std::size_t n;
  if (c < 0x800) {
    n = 2;
    buf[0] = static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    n = 3;
    buf[0] = static_cast<char>(0xE0 | (c >> 12));
  } else {
    n = 4;
    buf[0] = static_cast<char>(0xF0 | (c >> 18));
  }
  for (std::size_t k = 1; k < n; ++k)
    buf[k] = static_cast<char>(0x80 | ((c >> (6 * (n - 1 - k))) & 0x3F));
  out.append(buf, n);
}

bool isCharacter(char32_t c) {
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Each of the 256 bytes through iconv: its character, or kReplacementChar where the set
// leaves the byte undefined. False when iconv does not know the set.
bool tableFromIconv(const char* iconvName, std::array<char32_t, 256>& table) {
  const iconv_t cd = iconv_open("UTF-32LE", iconvName);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (std::size_t b = 0; b < table.size(); ++b) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(b);
    unsigned char out[8];
    char* from = &in;
    char* to = reinterpret_cast<char*>(out);
    std::size_t fromLeft = 1, toLeft = sizeof out;
    const bool one = iconv(cd, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
                     fromLeft == 0 && toLeft == sizeof out - 4;
    table[b] = one ? static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24)
                   : kReplacementChar;
  }
  iconv_close(cd);
  return true;
}

// What the bytes above 127 of a text are: none, all in well-formed UTF-8 sequences, or
// not.
enum class Look { Ascii, Utf8, Other };
// The first byte above 127 at or after pos, or n.
std::size_t firstHighByte(const unsigned char* p, std::size_t pos, std::size_t n) {
#if defined(__SSE2__)
  for (; pos + 32 <= n; pos += 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos + 16));
    if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
  }
#endif
  for (; pos + 8 <= n; pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + pos, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  while (pos < n && p[pos] < 0x80) ++pos;
  return pos;
}

Look lookOf(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  Look look = Look::Ascii;
  for (std::size_t pos = firstHighByte(p, 0, n); pos < n; pos = firstHighByte(p, pos, n)) {
    char32_t c;
    const std::size_t len = sequenceAt(p + pos, n - pos, c);
    if (len == 0) return Look::Other;
    look = Look::Utf8;
    pos += len;
  }
  return look;
}

}  // namespace

Charset::Charset(std::string_view name, int level, const char* iconvName)
    : name_(name), level_(level), utf8_(iconvName == nullptr) {
  if (utf8_) return;
  if (!tableFromIconv(iconvName, table_)) {
    available_ = false;
    for (std::size_t b = 0; b < table_.size(); ++b)
      table_[b] = b < 0x80 ? static_cast<char32_t>(b) : kReplacementChar;
  }
  for (std::size_t b = 0; b < table_.size(); ++b)
    if (table_[b] != kReplacementChar)
      bytesOf_.emplace_back(table_[b], static_cast<std::uint8_t>(b));
  // By character; where two bytes stand for one character, the lower byte writes it.
  std::stable_sort(bytesOf_.begin(), bytesOf_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

char32_t Charset::nextUtf8(std::string_view bytes, std::size_t& pos) {
  char32_t c = kReplacementChar;
  const std::size_t n =
      sequenceAt(reinterpret_cast<const unsigned char*>(bytes.data()) + pos, bytes.size() - pos, c);
  pos += n == 0 ? 1 : n;
  return n == 0 ? kReplacementChar : c;
}

std::size_t Charset::startBefore(std::string_view bytes, std::size_t pos) const {
  if (!utf8_ || pos < 2) return pos - 1;
  // The longest well-formed sequence that ends exactly at pos, else the byte before it.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t n = 2; n <= 4 && n <= pos; ++n) {
    if ((p[pos - n + 1] & 0xC0) != 0x80) break;  // the byte after the candidate lead
    char32_t c;
    if (sequenceAt(p + pos - n, n, c) == n) return pos - n;
  }
  return pos - 1;
}

std::u32string Charset::decode(std::string_view bytes) const {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) out += next(bytes, pos);
  return out;
}

std::string Charset::toUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t at = pos;
    const char32_t c = next(bytes, pos);
    if (utf8_ && c != kReplacementChar)
      out.append(bytes.substr(at, pos - at));
    else
      appendUtf8(out, c);
  }
  return out;
}

bool Charset::append(char32_t c, std::string& out) const {
  if (!isCharacter(c)) return false;
  if (utf8_) {
    appendUtf8(out, c);
    return true;
  }
  const auto it = std::lower_bound(bytesOf_.begin(), bytesOf_.end(), c,
                                   [](const auto& e, char32_t v) { return e.first < v; });
  if (it == bytesOf_.end() || it->first != c) return false;
  out += static_cast<char>(it->second);
  return true;
}

Charset::Encoded Charset::encode(std::u32string_view text) const {
  Encoded e;
  e.bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!append(text[i], e.bytes)) {
      e.failedAt = i;
      e.failed = text[i];
      break;
    }
  return e;
}

Charset::Encoded Charset::fromUtf8(std::string_view utf8) const {
  Encoded e;
  e.bytes.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = kReplacementChar;
    const std::size_t n = sequenceAt(p + pos, utf8.size() - pos, c);
    if (n == 0 || !append(c, e.bytes)) {
      e.failedAt = pos;
      e.failed = n == 0 ? kReplacementChar : c;
      break;
    }
    pos += n;
  }
  return e;
}

std::string Charset::chrsLine() const {
  return "\x01"
         "CHRS: " +
         std::string(name_) + " " + std::to_string(level_) + "\r";
}

const Charset* CharsetByName(std::string_view identifier) {
  for (const auto& [alias, name] : kAliases)
    if (equalNoCase(identifier, alias)) identifier = name;
  return registry().byName(identifier);
}

std::span<const Charset* const> KnownCharsets() {
  return registry().all();
}

std::optional<std::string_view> ChrsIdentifier(std::string_view line) {
  // Most control lines are other kludges: their first letter tells.
  if (line.size() < 6 || line[0] != '\x01' || (line[1] != 'C' && line[1] != 'c'))
    return std::nullopt;
  line.remove_prefix(1);
  std::size_t at = 0;
  for (const std::string_view kludge : {std::string_view("CHRS:"), std::string_view("CHARSET:")})
    if (line.size() >= kludge.size() && equalNoCase(line.substr(0, kludge.size()), kludge))
      at = kludge.size();
  if (at == 0) return std::nullopt;
  while (at < line.size() && line[at] == ' ') ++at;
  std::size_t end = at;
  while (end < line.size() && line[end] != ' ' && line[end] != '\r' && line[end] != '\n' &&
         line[end] != '\t')
    ++end;
  return line.substr(at, end - at);
}

std::optional<std::string_view> ChrsIdentifier(const TPktMsg& msg) {
  for (const std::string_view part : {msg.head(), msg.tail()}) {
    // Control lines only: a ^A at the part's start or just after a line end.
    for (std::size_t at = part.find('\x01'); at != std::string_view::npos;
         at = part.find('\x01', at + 1)) {
      if (at > 0 && part[at - 1] != '\r' && part[at - 1] != '\n') continue;
      if (const auto id = ChrsIdentifier(part.substr(at))) return id;
    }
  }
  return std::nullopt;
}

namespace {

// The C library's UTF-8 locale for character classes, made once; null where there is none.
locale_t utf8Locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

bool isAsciiUpper(char32_t c) {
  return c >= 'A' && c <= 'Z';
}
bool isAsciiLower(char32_t c) {
  return c >= 'a' && c <= 'z';
}

}  // namespace

char32_t LowerCase(char32_t c) {
  if (c < 0x80 || !utf8Locale()) return isAsciiUpper(c) ? c - 'A' + 'a' : c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8Locale()));
}

char32_t UpperCase(char32_t c) {
  if (c < 0x80 || !utf8Locale()) return isAsciiLower(c) ? c - 'a' + 'A' : c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8Locale()));
}

bool IsLetterOrDigit(char32_t c) {
  if (c < 0x80 || !utf8Locale())
    return isAsciiUpper(c) || isAsciiLower(c) || (c >= '0' && c <= '9');
  return iswalnum_l(static_cast<wint_t>(c), utf8Locale()) != 0;
}

bool LooksLikeUtf8(std::string_view bytes) {
  return lookOf(bytes) == Look::Utf8;
}

const Charset& DefaultCharset(const CharsetRule& rule) {
  return rule.fallback ? *rule.fallback : cp437Set();
}

const Charset& CharsetOf(const TPktMsg& msg, const CharsetRule& rule) {
  return CharsetOf(msg, rule, ChrsIdentifier(msg));
}

const Charset& CharsetOf(const TPktMsg& msg, const CharsetRule& rule,
                         std::optional<std::string_view> chrs) {
  const Charset& fallback = DefaultCharset(rule);
  if (chrs) {
    const Charset* named = CharsetByName(*chrs);
    return named ? *named : fallback;
  }
  if (!rule.detectUtf8) return fallback;
  bool utf8 = false;
  for (std::size_t i = 0; i < kMsgPartCount; ++i) {
    const Look look = lookOf(msg.part(static_cast<MsgPart>(i)));
    if (look == Look::Other) return fallback;
    utf8 = utf8 || look == Look::Utf8;
  }
  return utf8 ? utf8Set() : fallback;
}

}  // namespace packet
