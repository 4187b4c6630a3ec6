// Decoder of what a terminal sends (xterm, tmux/screen, the Linux console,
// rxvt) into key and mouse events with Turbo Vision key codes.
//
// It is a plain object: bytes go in through feed(), time through timeout().
// Nothing here reads the terminal or a clock, so every decision can be
// replayed in a test.
//
//   kit::TermInput in;
//   in.setToOem([&cp](char32_t c) { return cp.fromUnicode(c); });
//   in.feed(bytesRead);            // after each read
//   in.timeout(msSinceLastCall);   // whenever time passed, input or not
//   kit::TEvent ev;
//   while (in.getEvent(ev)) queue.push(ev);
//
// Time: the decoder's clock is the sum of the timeout() calls. A lone ESC is
// the Esc key once escDelay milliseconds have passed without the rest of a
// sequence; bytes that arrive before that make it Alt+key or a sequence.
// Sequences cut short by the delay are dropped whole.
//
// Double clicks are detected here: a press of the same button on the same
// cell within doubleClickDelay milliseconds of the previous press carries
// meDoubleClick (a third one meTripleClick).
//
// A mouse button held down without news repeats: autoRepeat() gives an
// evMouseAuto at the pointer repeatDelay milliseconds after the press and
// every repeatInterval milliseconds after that, so a click that takes its
// time to come up (on a scroll arrow, say) still counts once.
//
// Held modifiers: where the platform can tell which modifiers are down (the
// Linux console, see modifiers.h), a probe set with setModifierProbe() adds
// them to named keys that arrive without modifier information, so the
// console's plain CR with Ctrl held becomes Ctrl+Enter, its "ESC [ 23 ~" with
// Shift held Shift+F1, and so on.
//
// Characters: with UTF-8 on (the default), multi-byte characters are turned
// into OEM bytes by the toOem callback; characters it cannot map are dropped.
// With UTF-8 off, bytes from 0x80 up are taken as OEM bytes already.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/event.h"

namespace kit {

class TermInput {
 public:
  using ToOem = std::function<std::optional<std::uint8_t>(char32_t)>;
  // Returns kbShift/kbCtrlShift/kbAltShift bits held now.
  using ModifierProbe = std::function<std::uint16_t()>;

  static constexpr int kDefaultEscDelay = 100;
  static constexpr int kDefaultDoubleClickDelay = 400;
  static constexpr int kRepeatDelay = 400;
  static constexpr int kRepeatInterval = 50;

  TermInput() = default;

  void setToOem(ToOem toOem) { toOem_ = std::move(toOem); }
  // Characters toOem cannot map come as key events with only KeyDownEvent::text (else they
  // are dropped).
  void setAllCharacters(bool on) { allCharacters_ = on; }
  void setUtf8(bool on) { utf8_ = on; }
  void setModifierProbe(ModifierProbe probe) { probe_ = std::move(probe); }
  void setEscDelay(int ms) { escDelay_ = ms; }
  void setDoubleClickDelay(int ms) { doubleClickDelay_ = ms; }

  void feed(std::uint8_t byte);
  void feed(std::string_view bytes);
  // ms milliseconds have passed. Resolves a pending ESC or partial sequence
  // once it has waited escDelay.
  void timeout(int ms);

  // True while bytes wait for the rest of a sequence: the caller should come
  // back through timeout() within escDelay even if no input arrives.
  bool waiting() const { return !buf_.empty(); }

  bool getEvent(TEvent& ev);
  bool hasEvent() const { return !events_.empty(); }
  // For a caller that found no event: the repeat of a held mouse button
  // when one is due (see above).
  bool autoRepeat(TEvent& ev);

 private:
  enum class Key : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Tab,
    Enter,
    Back,
    Esc,
    Space,
  };

  // How much of the buffer a parse step used; 0 means it needs more bytes.
  using Used = std::size_t;

  void drain(bool flush);
  Used parseOne(std::string_view s, bool flush);
  Used parseEscape(std::string_view s, bool flush);
  Used parseCsi(std::string_view s, std::size_t p, unsigned mods, bool flush);
  Used parseSs3(std::string_view s, std::size_t p, unsigned mods, bool flush);
  Used parseUtf8(std::string_view s, std::size_t p, unsigned mods, bool flush);
  void tilde(int n, unsigned mods);
  bool letterKey(char f, unsigned mods);
  bool rxvtArrow(char f, unsigned mods);
  void codePoint(std::uint32_t code, unsigned mods);
  void sgrMouse(int b, int x, int y, bool release);
  void x10Mouse(int b, int x, int y);
  void mouseEvent(int b, TPoint where, bool release);

  void key(Key k, unsigned mods);
  void byteKey(std::uint8_t b, unsigned mods);
  void charKey(std::uint8_t c, unsigned mods, char32_t text = 0);
  void push(std::uint16_t keyCode, unsigned mods, char32_t text = 0);
  unsigned probed() const;

  ToOem toOem_;
  bool allCharacters_ = false;
  ModifierProbe probe_;
  bool utf8_ = true;
  int escDelay_ = kDefaultEscDelay;
  int doubleClickDelay_ = kDefaultDoubleClickDelay;

  std::string buf_;
  long long waited_ = 0;
  long long now_ = 0;
  std::deque<TEvent> events_;

  // Mouse state: buttons held, the last position reported, the last press.
  std::uint8_t buttons_ = 0;
  TPoint lastWhere_{-1, -1};
  std::uint8_t lastPressButton_ = 0;
  TPoint lastPressWhere_{-1, -1};
  long long lastPressTime_ = 0;
  long long lastRepeat_ = 0;
  int clicks_ = 0;
};

}  // namespace kit
