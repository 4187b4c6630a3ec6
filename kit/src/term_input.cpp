#include "kit/term_input.h"

#include <vector>

#include "kit/codepage.h"
#include "kit/keys.h"

namespace kit {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// Modifier bits, as xterm numbers them (its parameter is 1 + these bits).
constexpr unsigned mShift = 1, mAlt = 2, mCtrl = 4, mMeta = 8;

// A sequence longer than this without its final byte is garbage.
constexpr std::size_t kMaxSequence = 64;

unsigned modsFromParam(int m) {
  if (m < 2) return 0;
  unsigned bits = static_cast<unsigned>(m - 1);
  if (bits & mMeta) bits = (bits & ~mMeta) | mAlt;  // Meta is Alt here
  return bits & (mShift | mAlt | mCtrl);
}

std::uint16_t stateFrom(unsigned mods) {
  std::uint16_t s = 0;
  if (mods & mShift) s |= kbLeftShift;
  if (mods & mCtrl) s |= kbCtrlShift;
  if (mods & mAlt) s |= kbAltShift;
  return s;
}

bool isLetter(std::uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
std::uint8_t upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c; }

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
  switch (final) {
    case 'A': key(Key::Up, m); break;
    case 'B': key(Key::Down, m); break;
    case 'C': key(Key::Right, m); break;
    case 'D': key(Key::Left, m); break;
    case 'H': key(Key::Home, m); break;
    case 'F': key(Key::End, m); break;
    case 'P': key(Key::F1, m); break;
    case 'Q': key(Key::F2, m); break;
    case 'R': key(Key::F3, m); break;
    case 'S': key(Key::F4, m); break;
    case 'Z': key(Key::Tab, m | mShift); break;
    // rxvt: Shift with the arrows.
    case 'a': key(Key::Up, mods | mShift); break;
    case 'b': key(Key::Down, mods | mShift); break;
    case 'c': key(Key::Right, mods | mShift); break;
    case 'd': key(Key::Left, mods | mShift); break;
    case '~':
      if (param(p2, 0, 0) == 27) {  // xterm modifyOtherKeys: 27;mods;code~
        codePoint(static_cast<std::uint32_t>(param(p2, 2, 0)), mods | modsFromParam(param(p2, 1, 1)));
      } else {
        tilde(param(p2, 0, 0), m);
      }
      break;
    case '$': tilde(param(p2, 0, 0), mods | mShift); break;
    case '^': tilde(param(p2, 0, 0), mods | mCtrl); break;
    case '@': tilde(param(p2, 0, 0), mods | mCtrl | mShift); break;
    case 'u': codePoint(static_cast<std::uint32_t>(param(p2, 0, 0)), m); break;
    case 'M':  // rxvt's 1015 mouse: X10's numbers written in decimal
      if (p2.size() == 3 && mods == 0) x10Mouse(param(p2, 0, 0) - 32, param(p2, 1, 0) - 1, param(p2, 2, 0) - 1);
      break;
    default: break;  // focus reports, the keypad's 5, anything unknown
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
  switch (f) {
    case 'P': key(Key::F1, m); break;
    case 'Q': key(Key::F2, m); break;
    case 'R': key(Key::F3, m); break;
    case 'S': key(Key::F4, m); break;
    case 'A': key(Key::Up, m); break;
    case 'B': key(Key::Down, m); break;
    case 'C': key(Key::Right, m); break;
    case 'D': key(Key::Left, m); break;
    case 'H': key(Key::Home, m); break;
    case 'F': key(Key::End, m); break;
    // rxvt: Ctrl with the arrows.
    case 'a': key(Key::Up, m | mCtrl); break;
    case 'b': key(Key::Down, m | mCtrl); break;
    case 'c': key(Key::Right, m | mCtrl); break;
    case 'd': key(Key::Left, m | mCtrl); break;
    // The keypad in application mode.
    case 'M': key(Key::Enter, m); break;
    case 'j': charKey('*', m); break;
    case 'k': charKey('+', m); break;
    case 'm': charKey('-', m); break;
    case 'n': charKey('.', m); break;
    case 'o': charKey('/', m); break;
    case 'X': charKey('=', m); break;
    default:
      if (f >= 'p' && f <= 'y') charKey(static_cast<std::uint8_t>('0' + (f - 'p')), m);
      break;  // anything else is dropped
  }
  return q + 1;
}

// The numbered keys of ESC [ n ~ (xterm, the Linux console, rxvt, screen).
void TermInput::tilde(int n, unsigned mods) {
  if (mods == 0) mods = probed();
  // The Linux console sends F11 and F12 for Shift+F1 and Shift+F2.
  if ((mods & mShift) && (n == 23 || n == 24) && probe_) {
    key(n == 23 ? Key::F1 : Key::F2, mods);
    return;
  }
  switch (n) {
    case 1: case 7: key(Key::Home, mods); return;
    case 2: key(Key::Ins, mods); return;
    case 3: key(Key::Del, mods); return;
    case 4: case 8: key(Key::End, mods); return;
    case 5: key(Key::PgUp, mods); return;
    case 6: key(Key::PgDn, mods); return;
    case 11: case 12: case 13: case 14: case 15:
      key(static_cast<Key>(static_cast<int>(Key::F1) + (n - 11)), mods);
      return;
    case 17: case 18: case 19: case 20: case 21:
      key(static_cast<Key>(static_cast<int>(Key::F6) + (n - 17)), mods);
      return;
    case 23: key(Key::F11, mods); return;
    case 24: key(Key::F12, mods); return;
    // Shift+F3..F10 of the Linux console and rxvt (their F13..F20).
    case 25: key(Key::F3, mods | mShift); return;
    case 26: key(Key::F4, mods | mShift); return;
    case 28: key(Key::F5, mods | mShift); return;
    case 29: key(Key::F6, mods | mShift); return;
    case 31: key(Key::F7, mods | mShift); return;
    case 32: key(Key::F8, mods | mShift); return;
    case 33: key(Key::F9, mods | mShift); return;
    case 34: key(Key::F10, mods | mShift); return;
    default: return;  // 200~/201~ (paste brackets) and the unknown
  }
}

// A key given by its code point (CSI u, modifyOtherKeys) or a typed character.
void TermInput::codePoint(std::uint32_t code, unsigned mods) {
  switch (code) {
    case 9: key(Key::Tab, mods); return;
    case 13: key(Key::Enter, mods); return;
    case 8: case 127: key(Key::Back, mods); return;
    case 27: key(Key::Esc, mods); return;
    case 32: key(Key::Space, mods); return;
    default: break;
  }
  if (code < 0x20) {
    byteKey(static_cast<std::uint8_t>(code), mods);
    return;
  }
  if (code < 0x80) {
    std::uint8_t c = static_cast<std::uint8_t>(code);
    if ((mods & mCtrl) && isLetter(code)) {
      byteKey(static_cast<std::uint8_t>(upper(c) - '@'), mods & ~mCtrl);
      return;
    }
    if ((mods & mShift) && isLetter(code) && !(mods & (mAlt | mCtrl))) c = upper(c);
    charKey(c, mods);
    return;
  }
  if (code == 0x7F) return;
  if (!utf8_) {
    if (code <= 0xFF) charKey(static_cast<std::uint8_t>(code), mods);
    return;
  }
  if (!toOem_) return;  // no way to say it in OEM bytes
  if (const auto b = toOem_(static_cast<char32_t>(code))) charKey(*b, mods);
}

void TermInput::byteKey(std::uint8_t b, unsigned mods) {
  switch (b) {
    case 0x00: return;  // Ctrl+Space / Ctrl+@: no key code in the PC set
    case 0x08: case 0x7F: key(Key::Back, mods); return;
    case 0x09: key(Key::Tab, mods); return;
    case 0x0A: key(Key::Enter, mods | mCtrl); return;  // Ctrl+Enter (and Ctrl+J)
    case 0x0D: key(Key::Enter, mods); return;
    case 0x1B: key(Key::Esc, mods); return;
    case 0x20: key(Key::Space, mods); return;
    default: break;
  }
  if (b < 0x1B) {  // Ctrl+letter
    const std::uint16_t scan = getAltCode(static_cast<char>('@' + b));
    push(static_cast<std::uint16_t>(scan | b), mods | mCtrl);
    return;
  }
  if (b < 0x20) {  // Ctrl+\ ] ^ _
    static constexpr std::uint16_t kScan[4] = {0x2B00, 0x1B00, 0x0700, 0x0C00};
    push(static_cast<std::uint16_t>(kScan[b - 0x1C] | b), mods | mCtrl);
    return;
  }
  charKey(b, mods);
}

void TermInput::charKey(std::uint8_t c, unsigned mods) {
  if (mods & mAlt) {
    if (const std::uint16_t alt = getAltCode(static_cast<char>(c)); alt != 0 && c < 0x80) {
      push(alt, mods);
      return;
    }
  }
  std::uint16_t scan = 0;
  if (c < 0x80 && isLetter(c)) scan = getAltCode(static_cast<char>(c));
  push(static_cast<std::uint16_t>(scan | c), mods);
}

unsigned TermInput::probed() const {
  if (!probe_) return 0;
  const std::uint16_t held = probe_();
  unsigned mods = 0;
  if (held & kbShift) mods |= mShift;
  if (held & kbCtrlShift) mods |= mCtrl;
  if (held & kbAltShift) mods |= mAlt;
  return mods;
}

void TermInput::key(Key k, unsigned mods) {
  if (mods == 0) mods = probed();  // a key that came without its modifiers
  const bool shift = mods & mShift, ctrl = mods & mCtrl, alt = mods & mAlt;
  // Codes of each key: plain, Shift, Ctrl, Alt. Alt wins over Ctrl, Ctrl
  // over Shift; the state bits still tell every modifier held.
  struct Codes { std::uint16_t plain, shift, ctrl, alt; };
  static constexpr Codes kCodes[] = {
      {kbUp, kbUp, kbCtrlUp, kbAltUp},
      {kbDown, kbDown, kbCtrlDown, kbAltDown},
      {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},
      {kbRight, kbRight, kbCtrlRight, kbAltRight},
      {kbHome, kbHome, kbCtrlHome, kbAltHome},
      {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
      {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},
      {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
      {kbIns, kbShiftIns, kbCtrlIns, kbAltIns},
      {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
      {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},
      {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
      {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},
      {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
      {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},
      {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
      {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},
      {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
      {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},
      {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
      {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
      {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
      {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
      {kbEnter, kbEnter, kbCtrlEnter, kbAltEnter},
      {kbBack, kbShiftBack, kbCtrlBack, kbAltBack},
      {kbEsc, kbEsc, kbEsc, kbAltEsc},
      {0x3920, 0x3920, 0x3920, kbAltSpace},
  };
  const Codes& c = kCodes[static_cast<int>(k)];
  push(alt ? c.alt : ctrl ? c.ctrl : shift ? c.shift : c.plain, mods);
}

void TermInput::push(std::uint16_t keyCode, unsigned mods) {
  events_.push_back(TEvent::key(keyCode, stateFrom(mods)));
}

void TermInput::sgrMouse(int b, int x, int y, bool release) {
  mouseEvent(b, TPoint{x, y}, release);
}

void TermInput::x10Mouse(int b, int x, int y) {
  // X10 reports every release as button 3 without saying which one.
  if ((b & 0x43) == 3 && !(b & 32)) {
    mouseEvent(b, TPoint{x, y}, true);
    return;
  }
  mouseEvent(b, TPoint{x, y}, false);
}

void TermInput::mouseEvent(int b, TPoint where, bool release) {
  if (b < 0 || where.x < 0 || where.y < 0) return;  // outside what a screen can be
  unsigned mods = 0;
  if (b & 4) mods |= mShift;
  if (b & 8) mods |= mAlt;
  if (b & 16) mods |= mCtrl;
  const int button = b & 3;
  static constexpr std::uint8_t kButtons[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  const std::uint8_t mask = kButtons[button];
  TEvent ev;
  ev.mouse.where = where;
  ev.mouse.controlKeyState = stateFrom(mods);

  if (b & 64) {  // the wheel: 64 up, 65 down, 66 left, 67 right
    if (release) return;
    static constexpr std::uint8_t kWheel[4] = {meWheelUp, meWheelDown, meWheelLeft, meWheelRight};
    ev.what = evMouseWheel;
    ev.mouse.eventFlags = kWheel[button];
    ev.mouse.buttons = buttons_;
  } else if (b & 32) {  // motion, with the button held or (any-event mode) none
    buttons_ = mask;
    if (where == lastWhere_) return;  // nothing new for the views
    ev.what = evMouseMove;
    ev.mouse.eventFlags = meMouseMoved;
    ev.mouse.buttons = buttons_;
  } else if (release) {
    // SGR names the button released; X10 does not (mask 0): all are up.
    buttons_ = mask ? static_cast<std::uint8_t>(buttons_ & ~mask) : 0;
    ev.what = evMouseUp;
    ev.mouse.buttons = buttons_;
  } else {
    if (!mask) return;
    buttons_ |= mask;
    const bool again = mask == lastPressButton_ && where == lastPressWhere_ &&
                       now_ - lastPressTime_ <= doubleClickDelay_ && clicks_ > 0;
    clicks_ = again ? clicks_ + 1 : 1;
    if (clicks_ > 3) clicks_ = 1;
    lastPressButton_ = mask;
    lastPressWhere_ = where;
    lastPressTime_ = now_;
    ev.what = evMouseDown;
    ev.mouse.buttons = buttons_;
    ev.mouse.eventFlags = clicks_ == 2 ? meDoubleClick : clicks_ == 3 ? meTripleClick : 0;
  }
  lastWhere_ = where;
  events_.push_back(ev);
}

}  // namespace kit
