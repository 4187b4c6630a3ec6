// Turning decoded terminal keys into PC key codes.
#include "kit/term_input.h"

#include "kit/keys.h"
#include "term_input_detail.h"

namespace kit {

using namespace term_input_detail;

// The numbered keys of ESC [ n ~ (xterm, the Linux console, rxvt, screen).
void TermInput::tilde(int n, unsigned mods) {
  // A sequence that carried no modifiers takes whatever the probe reports as held.
  if (mods == 0) mods = probed();
  // The Linux console sends F11 and F12 for Shift+F1 and Shift+F2.
  if ((mods & mShift) && (n == 23 || n == 24) && probe_) {
    key(n == 23 ? Key::F1 : Key::F2, mods);
    return;
  }
  switch (n) {
    case 1:
    case 7:
      key(Key::Home, mods);
      return;
    case 2:
      key(Key::Ins, mods);
      return;
    case 3:
      key(Key::Del, mods);
      return;
    case 4:
    case 8:
      key(Key::End, mods);
      return;
    case 5:
      key(Key::PgUp, mods);
      return;
    case 6:
      key(Key::PgDn, mods);
      return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // 11..15 map by offset onto F1..F5, so 13 gives F3; this relies on those keys being
      // consecutive in Key.
      key(static_cast<Key>(static_cast<int>(Key::F1) + (n - 11)), mods);
      return;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // 17..21 map by offset onto F6..F10, so 19 gives F8; 16 and 22 name no key.
      key(static_cast<Key>(static_cast<int>(Key::F6) + (n - 17)), mods);
      return;
    case 23:
      key(Key::F11, mods);
      return;
    case 24:
      key(Key::F12, mods);
      return;
    // Shift+F3..F10 of the Linux console and rxvt (their F13..F20).
    case 25:
      key(Key::F3, mods | mShift);
      return;
    case 26:
      key(Key::F4, mods | mShift);
      return;
    // Numbers 27 and 30 are skipped in this run.
    case 28:
      key(Key::F5, mods | mShift);
      return;
    case 29:
      key(Key::F6, mods | mShift);
      return;
    case 31:
      key(Key::F7, mods | mShift);
      return;
    case 32:
      key(Key::F8, mods | mShift);
      return;
    case 33:
      key(Key::F9, mods | mShift);
      return;
    case 34:
      key(Key::F10, mods | mShift);
      return;
    default:
      return;  // 200~/201~ (paste brackets) and the unknown
  }
}

// A key given by its code point (CSI u, modifyOtherKeys) or a typed character.
void TermInput::codePoint(std::uint32_t code, unsigned mods) {
  // Codes with a key of their own are taken first, before the range checks below.
  switch (code) {
    case 9:
      key(Key::Tab, mods);
      return;
    case 13:
      key(Key::Enter, mods);
      return;
    case 8:
    case 127:
      key(Key::Back, mods);
      return;
    case 27:
      key(Key::Esc, mods);
      return;
    case 32:
      key(Key::Space, mods);
      return;
    default:
      break;
  }
  if (code < 0x20) {
    byteKey(static_cast<std::uint8_t>(code), mods);
    return;
  }
  if (code < 0x80) {
    std::uint8_t c = static_cast<std::uint8_t>(code);
    // Ctrl+letter becomes its control byte, for example Ctrl+a gives 'A' - '@' = 1; byteKey adds
    // Ctrl back for that range.
    if ((mods & mCtrl) && isLetter(code)) {
      byteKey(static_cast<std::uint8_t>(upper(c) - '@'), mods & ~mCtrl);
      return;
    }
    // Shift upper-cases a letter only when neither Alt nor Ctrl is held, so Shift+a gives 'A'.
    if ((mods & mShift) && isLetter(code) && !(mods & (mAlt | mCtrl))) c = upper(c);
    charKey(c, mods);
    return;
  }
  if (code == 0x7F) return;
  // Without UTF-8, code points up to 0xFF pass through as bytes and higher ones are dropped.
  if (!utf8_) {
    if (code <= 0xFF) charKey(static_cast<std::uint8_t>(code), mods);
    return;
  }
  const auto text = static_cast<char32_t>(code);
  // With a toOem_ mapping, the OEM byte goes out with the original character kept as text.
  // Otherwise, with allCharacters_ set, an event with key code 0 carries only the text; if neither
  // applies, the character is dropped.
  if (const auto b = toOem_ ? toOem_(text) : std::nullopt)
    charKey(*b, mods, text);
  else if (allCharacters_)
    push(0, mods, text);  // no way to say it in OEM bytes
}

void TermInput::byteKey(std::uint8_t b, unsigned mods) {
  switch (b) {
    case 0x00:
      return;  // Ctrl+Space / Ctrl+@: no key code in the PC set
    case 0x08:
    case 0x7F:
      key(Key::Back, mods);
      return;
    case 0x09:
      key(Key::Tab, mods);
      return;
    case 0x0A:
      // LF is reported as Ctrl+Enter, whatever modifiers came with it.
      key(Key::Enter, mods | mCtrl);
      return;  // Ctrl+Enter (and Ctrl+J)
    case 0x0D:
      key(Key::Enter, mods);
      return;
    case 0x1B:
      key(Key::Esc, mods);
      return;
    case 0x20:
      key(Key::Space, mods);
      return;
    default:
      break;
  }
  // For bytes 0x01..0x1A, the scan code comes from the matching letter's Alt code, so 0x01 uses
  // 'A', and the low byte is the control code.
  if (b < 0x1B) {  // Ctrl+letter
    const std::uint16_t scan = getAltCode(static_cast<char>('@' + b));
    push(static_cast<std::uint16_t>(scan | b), mods | mCtrl);
    return;
  }
  // 0x1B is taken above as Esc, so only 0x1C..0x1F index this table.
  if (b < 0x20) {  // Ctrl+\ ] ^ _
    static constexpr std::uint16_t kScan[4] = {0x2B00, 0x1B00, 0x0700, 0x0C00};
    push(static_cast<std::uint16_t>(kScan[b - 0x1C] | b), mods | mCtrl);
    return;
  }
  charKey(b, mods);
}

void TermInput::charKey(std::uint8_t c, unsigned mods, char32_t text) {
  // Alt with an ASCII character that has an Alt code pushes that code alone, with no character
  // byte.
  if (mods & mAlt) {
    if (const std::uint16_t alt = getAltCode(static_cast<char>(c)); alt != 0 && c < 0x80) {
      push(alt, mods);
      return;
    }
  }
  std::uint16_t scan = 0;
  // Only ASCII letters get a scan code; every other byte goes out with scan 0.
  if (c < 0x80 && isLetter(c)) scan = getAltCode(static_cast<char>(c));
  push(static_cast<std::uint16_t>(scan | c), mods, text);
}

// Returns the held modifiers as mShift, mCtrl and mAlt bits, or 0 without a probe.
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
  struct Codes {
    std::uint16_t plain, shift, ctrl, alt;
  };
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
  // The row is chosen by k's value, so the rows must stay in Key's order.
  const Codes& c = kCodes[static_cast<int>(k)];
  // Ctrl+Alt+F1, for example, gives kbAltF1, while the state bits still show both Ctrl and Alt.
  push(alt ? c.alt : ctrl ? c.ctrl : shift ? c.shift : c.plain, mods);
}

void TermInput::push(std::uint16_t keyCode, unsigned mods, char32_t text) {
  TEvent e = TEvent::key(keyCode, stateFrom(mods));
  // Text is attached only when there is some; 0 leaves the event's text as TEvent::key made it.
  if (text != 0) e.keyDown.text = text;
  events_.push_back(e);
}

}  // namespace kit
