/*
 * Builds a byte-to-Unicode table for a single-byte code page, plus the reverse map. iconv is asked
 * first; if it does not know the name, or the charset is not ASCII-based and single-byte, the
 * built-in CP437 table is used instead. finish then builds the reverse map and screen characters,
 * and adds DOS glyphs for control bytes when byte 0xB3 is a box-drawing line. The free functions
 * encode and decode UTF-8 and measure a character's display width.
 */
#include "kit/codepage.h"

#include <iconv.h>
#include <locale.h>
#include <wchar.h>

#include <cerrno>

namespace kit {

namespace {

// What DOS shows for the control bytes 0x00-0x1F.
constexpr char32_t kDosControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kDosDelGlyph = 0x2302;  // ⌂ for 0x7F

// CP437, bytes 0x80-0xFF.
constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

bool isValidCodePoint(char32_t c) {
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

CodePage::CodePage(std::string_view name) : name_{name} {
  if (!buildWithIconv()) {
    // fallback_ records that the name was not used and CP437 stands in.
    fallback_ = true;
    buildBuiltIn();
  }
  finish();
}

bool CodePage::buildWithIconv() {
  // UTF-32LE gives exactly 4 output bytes per character, assembled little-endian below.
  iconv_t cd = iconv_open("UTF-32LE", name_.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  int highMapped = 0;
  for (int b = 0; b < 256; ++b) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    char32_t c = kUnmapped;
    // Exactly one character from exactly one byte, or the byte is undefined.
    if (r != static_cast<std::size_t>(-1) && inLeft == 0 && sizeof out - outLeft == 4) {
      c = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
      if (b >= 0x80) ++highMapped;
    }
    toUnicode_[b] = c;
  }
  iconv_close(cd);
  // A multi-byte code page (UTF-8, the Far East ones) has no single-byte
  // table to offer, and the cells hold single bytes.
  if (highMapped < 64) return false;
  for (int b = 0; b < 0x80; ++b)
    if (toUnicode_[b] != static_cast<char32_t>(b)) return false;  // not ASCII-based
  return true;
}

void CodePage::buildBuiltIn() {
  for (int b = 0; b < 0x80; ++b) toUnicode_[b] = static_cast<char32_t>(b);
  for (int b = 0x80; b < 0x100; ++b) toUnicode_[b] = kCp437High[b - 0x80];
}

void CodePage::finish() {
  // The reverse table: the code page's own characters first, so a glyph that
  // the code page also has at a printable position maps there.
  fromUnicode_.clear();
  // emplace keeps the first entry for a code point, so the lowest printable byte wins. The control
  // glyphs, added later, never displace a printable position.
  for (int b = 0x20; b < 0x100; ++b)
    if (toUnicode_[b] != kUnmapped && b != 0x7F)
      fromUnicode_.emplace(toUnicode_[b], static_cast<std::uint8_t>(b));
  // Code pages whose 0xB3 is U+2502 are treated as DOS code pages and get the DOS pictures for
  // control bytes.
  dosGlyphs_ = toUnicode_[0xB3] == 0x2502;
  if (dosGlyphs_) {
    for (int b = 0; b < 0x20; ++b) toUnicode_[b] = kDosControlGlyphs[b];
    toUnicode_[0x7F] = kDosDelGlyph;
    // Starts at 1: byte 0 shows as a space, and U+0020 must keep mapping to 0x20.
    for (int b = 1; b < 0x20; ++b)
      fromUnicode_.emplace(kDosControlGlyphs[b], static_cast<std::uint8_t>(b));
    fromUnicode_.emplace(kDosDelGlyph, std::uint8_t{0x7F});
  }
  for (std::size_t b = 0; b < screenChars_.size(); ++b)
    screenChars_[b] = toUnicode_[b] == kUnmapped ? U'?' : toUnicode_[b];
  // Byte 0 gets screen character 0, and unmapped bytes show as '?'.
  screenChars_[0] = 0;
}

std::optional<std::uint8_t> CodePage::fromUnicode(char32_t c) const {
  // Control code points map to the same byte before the table is consulted, so U+0009 stays 0x09
  // even when 0x09 shows a glyph.
  if (c < 0x20 || c == 0x7F) return static_cast<std::uint8_t>(c);
  const auto it = fromUnicode_.find(c);
  if (it == fromUnicode_.end()) return std::nullopt;
  return it->second;
}

std::string CodePage::toUtf8(std::string_view oem) const {
  std::string out;
  out.reserve(oem.size() * 2);
  // Unlike SystemClipboard::OemToUtf8, control bytes go through the table too, and so come out as
  // DOS glyphs when those were applied.
  for (char ch : oem) appendUtf8(out, toUnicode_[static_cast<std::uint8_t>(ch)]);
  return out;
}

std::string CodePage::fromUtf8(std::string_view utf8, char replacement) const {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    std::size_t used = 0;
    const auto c = decodeUtf8(utf8, used);
    const auto b = c ? fromUnicode(*c) : std::nullopt;
    // Each decode step emits exactly one byte, so a malformed sequence costs one replacement per
    // failed step.
    out.push_back(b ? static_cast<char>(*b) : replacement);
    utf8.remove_prefix(used);
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  // Invalid values become U+FFFD; e.g. U+00E9 is written as C3 A9.
  if (!isValidCodePoint(c)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t utf8SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a continuation byte, an overlong lead or beyond U+10FFFF
}

std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& length) {
  // A non-empty input always gives a length of at least 1, so callers make progress on bad bytes.
  length = s.empty() ? 0 : 1;
  if (s.empty()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(s[0]);
  const std::size_t n = utf8SequenceLength(lead);
  if (n == 0) return std::nullopt;
  if (n == 1) return lead;
  // Keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A9 gives 0x03,
  // then 0x03 << 6 | 0x29 = U+00E9.
  char32_t c = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if (k >= s.size()) {
      length = k;
      return std::nullopt;  // cut short
    }
    const auto cont = static_cast<std::uint8_t>(s[k]);
    if ((cont & 0xC0) != 0x80) {
      length = k;  // the byte that broke the sequence starts the next character
      return std::nullopt;
    }
    c = c << 6 | (cont & 0x3F);
  }
  length = n;
  // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
  if ((n == 3 && c < 0x800) || (n == 4 && c < 0x10000) || !isValidCodePoint(c)) return std::nullopt;
  return c;
}

int charWidth(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return 1;
  if (c < 0xA0) return -1;  // C0, DEL and C1 controls
  if (c < 0x300) return 1;  // Latin-1 and the Latin letters before the combining marks
  // The locale is created once; uselocale switches only this thread and is put back before
  // returning.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  // Without a C.UTF-8 locale, every valid code point counts as one column wide.
  if (!utf8) return c <= 0x10FFFF ? 1 : -1;
  const locale_t was = uselocale(utf8);
  const int w = wcwidth(static_cast<wchar_t>(c));
  uselocale(was);
  return w;
}

}  // namespace kit
