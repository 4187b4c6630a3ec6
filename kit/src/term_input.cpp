#include "kit/term_input.h"

#include <vector>

#include "kit/codepage.h"
#include "kit/keys.h"
#include "term_input_detail.h"

namespace kit {

using namespace term_input_detail;

namespace {

// A sequence longer than this without its final byte is garbage.
constexpr std::size_t kMaxSequence = 64;

// The parameters of a CSI sequence: numbers separated by ';', each possibly
// with ':' sub-parameters of which only the first counts. Missing numbers
// are -1.
std::vector<int> params(std::string_view text) {
  std::vector<int> out;
  int value = -1;
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 0xFFFFF) value = 0xFFFFF;
    }
  }
  out.push_back(value);
  return out;
}

int param(const std::vector<int>& p, std::size_t i, int dflt) {
  return i < p.size() && p[i] >= 0 ? p[i] : dflt;
}

}  // namespace

void TermInput::feed(std::uint8_t byte) {
  buf_.push_back(static_cast<char>(byte));
  waited_ = 0;
  drain(false);
}

void TermInput::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  buf_.append(bytes);
  waited_ = 0;
  drain(false);
}

void TermInput::timeout(int ms) {
  if (ms > 0) now_ += ms;
  if (buf_.empty()) return;
  if (ms > 0) waited_ += ms;
  if (waited_ >= escDelay_) {
    drain(true);
    waited_ = 0;
  }
}

bool TermInput::getEvent(TEvent& ev) {
  if (events_.empty()) return false;
  ev = events_.front();
  events_.pop_front();
  return true;
}

void TermInput::drain(bool flush) {
  std::size_t at = 0;
  while (at < buf_.size()) {
    const Used used = parseOne(std::string_view(buf_).substr(at), flush);
    if (used == 0) break;  // waits for more (never when flushing)
    at += used;
  }
  buf_.erase(0, at);
}

TermInput::Used TermInput::parseOne(std::string_view s, bool flush) {
  const auto b = static_cast<std::uint8_t>(s[0]);
  if (b == kEsc) return parseEscape(s, flush);
  if (b >= 0x80 && utf8_) return parseUtf8(s, 0, 0, flush);
  byteKey(b, 0);
  return 1;
}

TermInput::Used TermInput::parseUtf8(std::string_view s, std::size_t p, unsigned mods, bool flush) {
  const std::size_t n = utf8SequenceLength(static_cast<std::uint8_t>(s[p]));
  if (n == 0) return p + 1;  // a stray continuation byte: dropped
  if (s.size() - p < n) {
    // A character cut short: wait for the rest, or drop it with its prefix.
    for (std::size_t k = p + 1; k < s.size(); ++k)
      if ((static_cast<std::uint8_t>(s[k]) & 0xC0) != 0x80) return k;  // broken already
    return flush ? s.size() : 0;
  }
  std::size_t len = 0;
  const auto c = decodeUtf8(s.substr(p), len);
  if (c) codePoint(*c, mods);
  return p + len;
}

TermInput::Used TermInput::parseEscape(std::string_view s, bool flush) {
  if (s.size() == 1) {
    if (!flush) return 0;
    key(Key::Esc, 0);
    return 1;
  }
  const auto c = static_cast<std::uint8_t>(s[1]);
  if (c == '[') return parseCsi(s, 2, 0, flush);
  if (c == 'O') return parseSs3(s, 2, 0, flush);
  if (c == kEsc) {
    // ESC ESC [ ... and ESC ESC O ...: a sequence with Alt held (rxvt, and
    // xterm without modifier parameters). Otherwise the first ESC is Esc.
    if (s.size() == 2) {
      if (!flush) return 0;
      key(Key::Esc, 0);
      return 1;
    }
    const auto d = static_cast<std::uint8_t>(s[2]);
    if (d == '[') return parseCsi(s, 3, mAlt, flush);
    if (d == 'O') return parseSs3(s, 3, mAlt, flush);
    key(Key::Esc, 0);
    return 1;
  }
  if (c >= 0x80 && utf8_) return parseUtf8(s, 1, mAlt, flush);
  byteKey(c, mAlt);
  return 2;
}

TermInput::Used TermInput::parseCsi(std::string_view s, std::size_t p, unsigned mods, bool flush) {
  if (p >= s.size()) {
    if (!flush) return 0;
    if (mods == 0) byteKey('[', mAlt);  // ESC [ alone was Alt+[
    return s.size();
  }
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (s[p] == '[') {
    if (p + 1 >= s.size()) return flush ? s.size() : 0;
    const char f = s[p + 1];
    if (f >= 'A' && f <= 'E') key(static_cast<Key>(static_cast<int>(Key::F1) + (f - 'A')), mods);
    return p + 2;
  }
  // X10 mouse: ESC [ M and three bytes, each 32 more than its value.
  if (s[p] == 'M') {
    if (s.size() < p + 4) return flush ? s.size() : 0;
    x10Mouse(static_cast<std::uint8_t>(s[p + 1]) - 32, static_cast<std::uint8_t>(s[p + 2]) - 33,
             static_cast<std::uint8_t>(s[p + 3]) - 33);
    return p + 4;
  }
  std::size_t q = p;
  char prefix = 0;
  if (s[q] == '<' || s[q] == '=' || s[q] == '>' || s[q] == '?') prefix = s[q++];
  const std::size_t paramStart = q;
  // rxvt ends modified keys with '$' (Shift), '^' (Ctrl) and '@' (both); '$'
  // would otherwise be an intermediate byte.
  while (q < s.size()) {
    const auto ch = static_cast<std::uint8_t>(s[q]);
    if (ch >= 0x30 && ch <= 0x3F) {
      ++q;
    } else if (ch >= 0x20 && ch <= 0x2F && ch != '$') {
      ++q;
    } else {
      break;
    }
  }
  if (q >= s.size()) {
    if (q > kMaxSequence) return s.size();
    return flush ? s.size() : 0;
  }
  const char final = s[q];
  const auto fb = static_cast<std::uint8_t>(final);
  if (!(fb >= 0x40 && fb <= 0x7E) && final != '$') return q;  // malformed: the odd byte is input
  const Used used = q + 1;
  const std::vector<int> p2 = params(s.substr(paramStart, q - paramStart));
  if (prefix == '<') {
    if ((final == 'M' || final == 'm') && p2.size() >= 3)
      sgrMouse(param(p2, 0, 0), param(p2, 1, 1) - 1, param(p2, 2, 1) - 1, final == 'm');
    return used;
  }
  if (prefix != 0) return used;  // replies to queries we never make

  const unsigned m = mods | modsFromParam(param(p2, 1, 1));
  // rxvt sends Shift with the arrows as lower-case finals.
  if (letterKey(final, m) || rxvtArrow(final, mods | mShift)) return used;
  switch (final) {
    case 'Z':
      key(Key::Tab, m | mShift);
      break;
    case '~':
      if (param(p2, 0, 0) == 27) {  // xterm modifyOtherKeys: 27;mods;code~
        codePoint(static_cast<std::uint32_t>(param(p2, 2, 0)),
                  mods | modsFromParam(param(p2, 1, 1)));
      } else {
        tilde(param(p2, 0, 0), m);
      }
      break;
    case '$':
      tilde(param(p2, 0, 0), mods | mShift);
      break;
    case '^':
      tilde(param(p2, 0, 0), mods | mCtrl);
      break;
    case '@':
      tilde(param(p2, 0, 0), mods | mCtrl | mShift);
      break;
    case 'u':
      codePoint(static_cast<std::uint32_t>(param(p2, 0, 0)), m);
      break;
    case 'M':  // rxvt's 1015 mouse: X10's numbers written in decimal
      if (p2.size() == 3 && mods == 0)
        x10Mouse(param(p2, 0, 0) - 32, param(p2, 1, 0) - 1, param(p2, 2, 0) - 1);
      break;
    default:
      break;  // focus reports, the keypad's 5, anything unknown
  }
  return used;
}

TermInput::Used TermInput::parseSs3(std::string_view s, std::size_t p, unsigned mods, bool flush) {
  if (p >= s.size()) {
    if (!flush) return 0;
    if (mods == 0) byteKey('O', mAlt);  // ESC O alone was Alt+O
    return s.size();
  }
  std::size_t q = p;
  int modParam = 0;
  while (q < s.size() && s[q] >= '0' && s[q] <= '9') {
    modParam = modParam * 10 + (s[q] - '0');
    if (modParam > 99) modParam = 99;
    ++q;
  }
  if (q >= s.size()) return flush ? s.size() : 0;
  const unsigned m = mods | modsFromParam(modParam);
  const char f = s[q];
  // rxvt sends Ctrl with the arrows as lower-case finals.
  if (letterKey(f, m) || rxvtArrow(f, m | mCtrl)) return q + 1;
  switch (f) {
    // The keypad in application mode.
    case 'M':
      key(Key::Enter, m);
      break;
    case 'j':
      charKey('*', m);
      break;
    case 'k':
      charKey('+', m);
      break;
    case 'm':
      charKey('-', m);
      break;
    case 'n':
      charKey('.', m);
      break;
    case 'o':
      charKey('/', m);
      break;
    case 'X':
      charKey('=', m);
      break;
    default:
      if (f >= 'p' && f <= 'y') charKey(static_cast<std::uint8_t>('0' + (f - 'p')), m);
      break;  // anything else is dropped
  }
  return q + 1;
}

// The keys that CSI and SS3 sequences both name by their final letter.
bool TermInput::letterKey(char f, unsigned m) {
  switch (f) {
    case 'A':
      key(Key::Up, m);
      return true;
    case 'B':
      key(Key::Down, m);
      return true;
    case 'C':
      key(Key::Right, m);
      return true;
    case 'D':
      key(Key::Left, m);
      return true;
    case 'H':
      key(Key::Home, m);
      return true;
    case 'F':
      key(Key::End, m);
      return true;
    case 'P':
      key(Key::F1, m);
      return true;
    case 'Q':
      key(Key::F2, m);
      return true;
    case 'R':
      key(Key::F3, m);
      return true;
    case 'S':
      key(Key::F4, m);
      return true;
    default:
      return false;
  }
}

// rxvt's modified arrows: the same letters in lower case.
bool TermInput::rxvtArrow(char f, unsigned m) {
  switch (f) {
    case 'a':
      key(Key::Up, m);
      return true;
    case 'b':
      key(Key::Down, m);
      return true;
    case 'c':
      key(Key::Right, m);
      return true;
    case 'd':
      key(Key::Left, m);
      return true;
    default:
      return false;
  }
}

}  // namespace kit
