/*
 * Tests the terminal input decoder: bytes go into a TermInput with feed, the clock moves with
 * timeout, and key or mouse events come back from getEvent. Each event is turned into one short
 * text line, so a failing case prints the whole sequence it produced. Expected keys are built
 * through the same formatter. Most cases use a fresh decoder that translates Unicode to CP437. The
 * timing, modifier and mouse tests keep one decoder across steps, because escape timing, click
 * counting, motion filtering and auto-repeat depend on earlier input and on time passed.
 */
#include "kit/term_input.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "kit/codepage.h"
#include "kit/keys.h"
#include "kit/modifiers.h"

namespace {

using kit::TermInput;
using kit::TEvent;

// Short aliases for the modifier flags that appear in the expected states. Ctrl+Alt cases are
// written as C | A.
constexpr std::uint16_t S = kit::kbLeftShift, C = kit::kbCtrlShift, A = kit::kbAltShift;

// One event as text, so a failing case shows the whole sequence it made.
std::string describe(const TEvent& e) {
  // Key codes print in hex, so 'a' comes out as "key 1e61". The state is added only when it is
  // nonzero, so a plain key is just "key 1e61".
  std::ostringstream out;
  out << std::hex;
  if (e.what == kit::evKeyDown) {
    out << "key " << e.keyDown.keyCode;
    if (e.keyDown.controlKeyState) out << " state " << e.keyDown.controlKeyState;
  } else {
    // Mouse events switch back to decimal, so a report for column 10, row 5 reads "down 9,4 b1".
    out << std::dec;
    // Any other event kind prints "?", so an unexpected event still shows up in the failure
    // instead of being hidden.
    const char* kind = e.what == kit::evMouseDown    ? "down"
                       : e.what == kit::evMouseUp    ? "up"
                       : e.what == kit::evMouseMove  ? "move"
                       : e.what == kit::evMouseWheel ? "wheel"
                                                     : "?";
    // The int{} wrapping makes the buttons and flags print as numbers, even if they are stored in
    // a char-sized type.
    out << kind << " " << e.mouse.where.x << "," << e.mouse.where.y << " b" << int{e.mouse.buttons};
    if (e.mouse.eventFlags) out << " f" << int{e.mouse.eventFlags};
    if (e.mouse.controlKeyState) out << " state " << e.mouse.controlKeyState;
  }
  // Flags and state appear only when nonzero, so most expected strings stay short, for example "up
  // 9,4 b0".
  return out.str();
}

// Reads events until getEvent returns false, so the queue is empty afterwards and the next step
// starts clean.
std::vector<std::string> drain(TermInput& in) {
  std::vector<std::string> out;
  TEvent e;
  while (in.getEvent(e)) out.push_back(describe(e));
  return out;
}

// Builds the expected text with the same describe used for real events, so both sides share one
// format; key(kit::kbEnter) has no state part.
std::string key(std::uint16_t code, std::uint16_t state = 0) {
  return describe(TEvent::key(code, state));
}

// Feeds the bytes at once, then lets the escape delay pass.
std::vector<std::string> decode(std::string_view bytes, TermInput& in) {
  in.feed(bytes);
  // One full default delay must settle every case. A lone ESC becomes Esc, and a cut sequence is
  // thrown away.
  in.timeout(TermInput::kDefaultEscDelay);
  // Fails the case if any input is still held back after that one delay.
  EXPECT_FALSE(in.waiting()) << "bytes left after the delay";
  return drain(in);
}

// Each call builds a fresh decoder, so no state leaks from one case to the next.
std::vector<std::string> decode(std::string_view bytes) {
  TermInput in;
  const kit::CodePage cp("CP437");
  // Typed Unicode characters are mapped through CP437: in the cases below, U+2502 becomes key
  // 0x00B3 and é becomes 0x0082.
  in.setToOem([&cp](char32_t c) { return cp.fromUnicode(c); });
  return decode(bytes, in);
}

// One table row: a label for the trace, the input bytes, and the exact events expected, in order.
struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> events;
};

// Each case is decoded on its own, and SCOPED_TRACE names the failing row.
void check(const std::vector<KeyCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode(c.bytes), c.events);
  }
}

// The low byte of a printable key's code is its character ('a' is the 0x61 in 0x1E61); digits have
// no high byte. NUL, and characters that CP437 lacks, give no event. A broken UTF-8 lead byte is
// dropped and the byte after it still decodes.
TEST(TermInput, PlainBytes) {
  check({
      {"letter", "a", {key(0x1E61)}},
      {"upper-case letter", "X", {key(0x2D58)}},
      {"digit", "7", {key(0x0037)}},
      {"space", " ", {key(0x3920)}},
      {"several", "ab", {key(0x1E61), key(0x3062)}},
      {"Enter", "\r", {key(kit::kbEnter)}},
      {"Ctrl+Enter as LF", "\n", {key(kit::kbCtrlEnter, C)}},
      {"Tab", "\t", {key(kit::kbTab)}},
      {"Backspace DEL", "\x7F", {key(kit::kbBack)}},
      {"Backspace BS", "\x08", {key(kit::kbBack)}},
      {"Ctrl+A", "\x01", {key(kit::kbCtrlA, C)}},
      {"Ctrl+R", "\x12", {key(kit::kbCtrlR, C)}},
      {"Ctrl+Z", "\x1A", {key(kit::kbCtrlZ, C)}},
      {"Ctrl+backslash", "\x1C", {key(0x2B1C, C)}},
      {"Ctrl+Space is dropped", std::string("\0", 1), {}},
      {"UTF-8 box drawing to OEM", "\u2502", {key(0x00B3)}},
      {"UTF-8 e acute to OEM", "\u00E9", {key(0x0082)}},
      {"UTF-8 outside the code page", "\u20ACa", {key(0x1E61)}},
      {"broken UTF-8 leaks nothing", "\xC3(", {key(0x0028)}},
      {"stray continuation byte", "\x80z", {key(0x2C7A)}},
  });
}

// ESC followed by a byte before the delay ends means Alt. ESC O and ESC [, which could start a
// sequence, become Alt+O and Alt+[ once the delay passes with nothing more. Alt with a control
// byte keeps the Ctrl code and sets both flags.
TEST(TermInput, EscapeAndAlt) {
  check({
      {"Esc alone", "\x1B", {key(kit::kbEsc)}},
      {"Esc twice together", "\x1B\x1B", {key(kit::kbEsc), key(kit::kbEsc)}},
      {"Alt+X", "\x1Bx", {key(kit::kbAltX, A)}},
      {"Alt+Shift+X", "\x1BX", {key(kit::kbAltX, A)}},
      {"Alt+1",
       "\x1B"
       "1",
       {key(kit::kbAlt1, A)}},
      {"Alt+0",
       "\x1B"
       "0",
       {key(kit::kbAlt0, A)}},
      {"Alt+Tab", "\x1B\t", {key(kit::kbAltTab, A)}},
      {"Alt+Backspace", "\x1B\x7F", {key(kit::kbAltBack, A)}},
      {"Alt+Enter", "\x1B\r", {key(kit::kbAltEnter, A)}},
      {"Alt+Space", "\x1B ", {key(kit::kbAltSpace, A)}},
      {"Alt+Ctrl+R", "\x1B\x12", {key(kit::kbCtrlR, C | A)}},
      {"Alt+O after the delay", "\x1BO", {key(kit::kbAltO, A)}},
      {"Alt+[ after the delay", "\x1B[", {key(0x005B, A)}},
      {"Alt+comma has no code of its own", "\x1B,", {key(0x002C, A)}},
      {"Alt+UTF-8 character", "\x1B\u00E9", {key(0x0082, A)}},
  });
}

// After ';' the modifier number gives 2 for Shift, 3 for Alt, 5 for Ctrl, 7 for Ctrl+Alt and 9 for
// Meta, which is read as Alt. The rxvt suffixes '$' and '^' mean Shift and Ctrl, and a leading
// second ESC means Alt.
TEST(TermInput, FunctionKeys) {
  check({
      {"F1 SS3", "\x1BOP", {key(kit::kbF1)}},
      {"F4 SS3", "\x1BOS", {key(kit::kbF4)}},
      {"F1 CSI", "\x1B[11~", {key(kit::kbF1)}},
      {"F3 CSI", "\x1B[13~", {key(kit::kbF3)}},
      {"F5", "\x1B[15~", {key(kit::kbF5)}},
      {"F6", "\x1B[17~", {key(kit::kbF6)}},
      {"F10", "\x1B[21~", {key(kit::kbF10)}},
      {"F11", "\x1B[23~", {key(kit::kbF11)}},
      {"F12", "\x1B[24~", {key(kit::kbF12)}},
      {"F1 Linux console", "\x1B[[A", {key(kit::kbF1)}},
      {"F5 Linux console", "\x1B[[E", {key(kit::kbF5)}},
      {"Shift+F1", "\x1B[1;2P", {key(kit::kbShiftF1, S)}},
      {"Ctrl+F3", "\x1B[1;5R", {key(kit::kbCtrlF3, C)}},
      {"Alt+F3", "\x1B[1;3R", {key(kit::kbAltF3, A)}},
      {"Shift+F9", "\x1B[20;2~", {key(kit::kbShiftF9, S)}},
      {"Ctrl+F5", "\x1B[15;5~", {key(kit::kbCtrlF5, C)}},
      {"Shift+F6", "\x1B[17;2~", {key(kit::kbShiftF6, S)}},
      {"Alt+F12", "\x1B[24;3~", {key(kit::kbAltF12, A)}},
      {"Meta counts as Alt", "\x1B[24;9~", {key(kit::kbAltF12, A)}},
      {"Ctrl+Alt+F1 takes the Alt code", "\x1B[1;7P", {key(kit::kbAltF1, C | A)}},
      {"Shift+F1 old xterm SS3", "\x1BO2P", {key(kit::kbShiftF1, S)}},
      {"Shift+F9 Linux console", "\x1B[33~", {key(kit::kbShiftF9, S)}},
      {"Shift+F3 rxvt", "\x1B[25~", {key(kit::kbShiftF3, S)}},
      {"Shift+F11 rxvt", "\x1B[23$", {key(kit::kbShiftF11, S)}},
      {"Ctrl+F1 rxvt", "\x1B[11^", {key(kit::kbCtrlF1, C)}},
      {"Alt+F1 rxvt", "\x1B\x1B[11~", {key(kit::kbAltF1, A)}},
  });
}

// Shift on an arrow keeps the plain key code and only sets the state. Keypad SS3 finals give
// characters: ESC O k is '+', and ESC O w is '7'.
TEST(TermInput, EditingKeys) {
  check({
      {"Up", "\x1B[A", {key(kit::kbUp)}},
      {"Down SS3", "\x1BOB", {key(kit::kbDown)}},
      {"Right", "\x1B[C", {key(kit::kbRight)}},
      {"Left", "\x1B[D", {key(kit::kbLeft)}},
      {"Home CSI H", "\x1B[H", {key(kit::kbHome)}},
      {"End CSI F", "\x1B[F", {key(kit::kbEnd)}},
      {"Home 1~", "\x1B[1~", {key(kit::kbHome)}},
      {"End 4~", "\x1B[4~", {key(kit::kbEnd)}},
      {"Home rxvt 7~", "\x1B[7~", {key(kit::kbHome)}},
      {"End rxvt 8~", "\x1B[8~", {key(kit::kbEnd)}},
      {"Ins", "\x1B[2~", {key(kit::kbIns)}},
      {"Del", "\x1B[3~", {key(kit::kbDel)}},
      {"PgUp", "\x1B[5~", {key(kit::kbPgUp)}},
      {"PgDn", "\x1B[6~", {key(kit::kbPgDn)}},
      {"Ctrl+Up", "\x1B[1;5A", {key(kit::kbCtrlUp, C)}},
      {"Alt+Down", "\x1B[1;3B", {key(kit::kbAltDown, A)}},
      {"Shift+Left keeps the plain code", "\x1B[1;2D", {key(kit::kbLeft, S)}},
      {"Ctrl+Right", "\x1B[1;5C", {key(kit::kbCtrlRight, C)}},
      {"Ctrl+Home", "\x1B[1;5H", {key(kit::kbCtrlHome, C)}},
      {"Ctrl+End", "\x1B[1;5F", {key(kit::kbCtrlEnd, C)}},
      {"Ctrl+Ins", "\x1B[2;5~", {key(kit::kbCtrlIns, C)}},
      {"Shift+Ins", "\x1B[2;2~", {key(kit::kbShiftIns, S)}},
      {"Alt+Ins", "\x1B[2;3~", {key(kit::kbAltIns, A)}},
      {"Ctrl+Del", "\x1B[3;5~", {key(kit::kbCtrlDel, C)}},
      {"Shift+Del", "\x1B[3;2~", {key(kit::kbShiftDel, S)}},
      {"Alt+Del", "\x1B[3;3~", {key(kit::kbAltDel, A)}},
      {"Ctrl+PgUp", "\x1B[5;5~", {key(kit::kbCtrlPgUp, C)}},
      {"Ctrl+PgDn", "\x1B[6;5~", {key(kit::kbCtrlPgDn, C)}},
      {"Alt+PgDn", "\x1B[6;3~", {key(kit::kbAltPgDn, A)}},
      {"Alt+Ins rxvt", "\x1B\x1B[2~", {key(kit::kbAltIns, A)}},
      {"Alt+Up without parameters", "\x1B\x1B[A", {key(kit::kbAltUp, A)}},
      {"Shift+Up rxvt", "\x1B[a", {key(kit::kbUp, S)}},
      {"Ctrl+Left rxvt", "\x1BOd", {key(kit::kbCtrlLeft, C)}},
      {"Ctrl+Ins rxvt", "\x1B[2^", {key(kit::kbCtrlIns, C)}},
      {"Shift+Tab", "\x1B[Z", {key(kit::kbShiftTab, S)}},
      {"keypad Enter", "\x1BOM", {key(kit::kbEnter)}},
      {"keypad plus", "\x1BOk", {key(0x002B)}},
      {"keypad 7", "\x1BOw", {key(0x0037)}},
  });
}

// CSI u and the 27;mod;code~ form carry a character number. 114 is 'r', so "114;5u" is Ctrl+R.
// Kitty colon sub-parameters after the first value are ignored, so "97:65;5u" is Ctrl+A. 233 (é)
// goes to OEM 0x82, and a number with no OEM byte gives nothing.
TEST(TermInput, ModifiedKeyEncodings) {
  check({
      {"Ctrl+Enter modifyOtherKeys", "\x1B[27;5;13~", {key(kit::kbCtrlEnter, C)}},
      {"Ctrl+Enter CSI u", "\x1B[13;5u", {key(kit::kbCtrlEnter, C)}},
      {"Alt+Enter CSI u", "\x1B[13;3u", {key(kit::kbAltEnter, A)}},
      {"Ctrl+Backspace CSI u", "\x1B[127;5u", {key(kit::kbCtrlBack, C)}},
      {"Ctrl+Backspace modifyOtherKeys", "\x1B[27;5;127~", {key(kit::kbCtrlBack, C)}},
      {"Ctrl+Backspace as BS code", "\x1B[27;5;8~", {key(kit::kbCtrlBack, C)}},
      {"Alt+Backspace CSI u", "\x1B[127;3u", {key(kit::kbAltBack, A)}},
      {"Alt+Backspace modifyOtherKeys", "\x1B[27;3;127~", {key(kit::kbAltBack, A)}},
      {"Ctrl+Tab CSI u", "\x1B[9;5u", {key(kit::kbCtrlTab, C)}},
      {"Alt+Tab CSI u", "\x1B[9;3u", {key(kit::kbAltTab, A)}},
      {"Shift+Tab CSI u", "\x1B[9;2u", {key(kit::kbShiftTab, S)}},
      {"Ctrl+R CSI u", "\x1B[114;5u", {key(kit::kbCtrlR, C)}},
      {"Alt+X CSI u", "\x1B[120;3u", {key(kit::kbAltX, A)}},
      {"Shift+a CSI u", "\x1B[97;2u", {key(0x1E41, S)}},
      {"kitty sub-parameters", "\x1B[97:65;5u", {key(kit::kbCtrlA, C)}},
      {"Esc CSI u", "\x1B[27u", {key(kit::kbEsc)}},
      {"Alt+Esc CSI u", "\x1B[27;3u", {key(kit::kbAltEsc, A)}},
      {"Ctrl+Alt+Esc: Alt wins", "\x1B[27;7u", {key(kit::kbAltEsc, C | A)}},
      {"non-ASCII CSI u to OEM", "\x1B[233u", {key(0x0082)}},
      {"kitty functional key outside the code page", "\x1B[57399u", {}},
  });
}

// Focus reports, terminal replies and unknown finals vanish. The paste brackets go, but the text
// between them stays. After the delay a cut sequence gives nothing. A control byte inside a
// sequence ends it and is decoded as itself, and a new ESC starts over.
TEST(TermInput, UnknownAndIgnoredSequencesLeakNothing) {
  check({
      {"focus in", "\x1B[I", {}},
      {"focus out", "\x1B[O", {}},
      {"paste brackets", "\x1B[200~hi\x1B[201~", {key(0x2368), key(0x1769)}},
      {"unknown final", "\x1B[5z", {}},
      {"unknown private reply", "\x1B[?1;2c", {}},
      {"unknown tilde number", "\x1B[99~", {}},
      {"keypad 5", "\x1B[E", {}},
      {"unknown SS3", "\x1BO~", {}},
      {"unknown console F-key", "\x1B[[Z", {}},
      {"cut sequence at the delay", "\x1B[1;5", {}},
      {"cut SS3 with digits", "\x1BO5", {}},
      {"cut rxvt Alt sequence", "\x1B\x1B[2", {}},
      {"a control byte breaks a sequence", "\x1B[1;\x01", {key(kit::kbCtrlA, C)}},
      {"ESC restarts a sequence", "\x1B[1\x1B[A", {key(kit::kbUp)}},
      {"text after", "\x1B[5zq", {key(0x1071)}},
      {"cut UTF-8 at the delay", "\xE2\x94", {}},
  });
  // An endless parameter run is thrown away, not kept for ever.
  TermInput in;
  // 200 parameter digits: the decoder gives up on the sequence by itself, without any timeout.
  in.feed("\x1B[" + std::string(200, '1'));
  EXPECT_FALSE(in.waiting());
  // The next byte after that decodes as a normal key, so nothing of the long run is left behind.
  EXPECT_EQ(decode("x", in), std::vector<std::string>{key(0x2D78)});
}

TEST(TermInput, EscapeDelayDecidesBetweenEscAndAlt) {
  TermInput in;
  in.feed("\x1B");
  // One millisecond short of the delay, the ESC is still held and no event exists yet.
  in.timeout(TermInput::kDefaultEscDelay - 1);
  EXPECT_TRUE(in.waiting());
  EXPECT_FALSE(in.hasEvent());
  in.feed("x");  // arrived in time: Alt+X
  // The drain shows one combined Alt+X key, not an Esc followed by an x.
  EXPECT_EQ(drain(in), std::vector<std::string>{key(kit::kbAltX, A)});

  in.feed("\x1B");
  in.timeout(TermInput::kDefaultEscDelay / 2);
  // The second half-wait brings the total to the delay, so the held ESC is released as Esc.
  in.timeout(TermInput::kDefaultEscDelay / 2);  // waits add up
  EXPECT_FALSE(in.waiting());
  in.feed("x");  // too late: Esc, then x
  EXPECT_EQ(drain(in), (std::vector<std::string>{key(kit::kbEsc), key(0x2D78)}));

  // A sequence that arrives in pieces within the delay is still one key.
  in.setEscDelay(30);
  // The waits total 40 ms against a 30 ms delay, yet this gives one Ctrl+Up. So the delay counts
  // from the latest byte, not from the ESC.
  in.feed("\x1B[");
  in.timeout(20);
  in.feed("1;5");
  in.timeout(20);
  in.feed("A");
  EXPECT_EQ(drain(in), std::vector<std::string>{key(kit::kbCtrlUp, C)});

  // Byte by byte gives the same as all at once.
  const std::string seq = "\x1B[15;2~\x1BOP\x1B[<0;5;6M";
  TermInput whole, piecewise;
  whole.feed(seq);
  // The single-byte feed overload splits the run at every byte, even inside sequences.
  for (char ch : seq) piecewise.feed(static_cast<std::uint8_t>(ch));
  EXPECT_EQ(drain(whole), drain(piecewise));
}

// The probe reports which modifiers are held, and it is asked about keys whose bytes carry no
// modifiers. A held Shift turns F11 and F12 into Shift+F1 and Shift+F2. Modifiers written in the
// sequence override the probe, and printable characters never take the probed modifiers.
TEST(TermInput, HeldModifiersCompleteBareKeys) {
  std::uint16_t held = 0;
  TermInput in;
  in.setModifierProbe([&held] { return held; });
  const struct {
    const char* what;
    std::uint16_t held;
    std::string bytes;
    std::string event;
  } cases[] = {
      {"Ctrl+Enter", C, "\r", key(kit::kbCtrlEnter, C)},
      {"Ctrl+Backspace", C, "\x7F", key(kit::kbCtrlBack, C)},
      {"Shift+Tab", S, "\t", key(kit::kbShiftTab, S)},
      {"Ctrl+Ins", C, "\x1B[2~", key(kit::kbCtrlIns, C)},
      {"Ctrl+PgUp", C, "\x1B[5~", key(kit::kbCtrlPgUp, C)},
      {"Ctrl+Up", C, "\x1B[A", key(kit::kbCtrlUp, C)},
      {"Ctrl+F1", C, "\x1B[[A", key(kit::kbCtrlF1, C)},
      {"Shift+F1 arrives as F11", S, "\x1B[23~", key(kit::kbShiftF1, S)},
      {"Shift+F2 arrives as F12", S, "\x1B[24~", key(kit::kbShiftF2, S)},
      {"Shift+F3", S, "\x1B[25~", key(kit::kbShiftF3, S)},
      {"F11 itself", 0, "\x1B[23~", key(kit::kbF11)},
      {"Enter", 0, "\r", key(kit::kbEnter)},
      // What the sequence says wins over the probe.
      {"sequence modifiers", C, "\x1B[1;3A", key(kit::kbAltUp, A)},
      // Typed characters are left alone.
      {"letter", C, "a", key(0x1E61)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The probe reads held on every call, so setting it here changes what the shared decoder sees
    // in this case.
    held = c.held;
    EXPECT_EQ(decode(c.bytes, in), std::vector<std::string>{c.event});
  }
}

TEST(TermInput, RawEightBitInput) {
  TermInput in;
  // With UTF-8 off, each high byte is taken directly as an OEM character, alone or after an Alt
  // ESC.
  in.setUtf8(false);
  EXPECT_EQ(decode("\xB3\x82", in), (std::vector<std::string>{key(0x00B3), key(0x0082)}));
  EXPECT_EQ(decode("\x1B\xB3", in), std::vector<std::string>{key(0x00B3, A)});
  // UTF-8 without a code page: non-ASCII characters cannot be typed.
  TermInput noTable;
  // Without setToOem, any non-ASCII character is dropped and the following 'a' survives.
  EXPECT_EQ(decode("\u2502a", noTable), std::vector<std::string>{key(0x1E61)});
}

// Besides the key code, each typed key carries its Unicode character in text. Enter and Ctrl+A
// carry 0.
TEST(TermInput, TypedCharactersCarryTheirUnicode) {
  TermInput in;
  const kit::CodePage cp("CP437");
  in.setToOem([&cp](char32_t c) { return cp.fromUnicode(c); });
  const auto typed = [&](std::string_view bytes) {
    std::vector<std::pair<std::uint16_t, char32_t>> out;
    in.feed(bytes);
    in.timeout(TermInput::kDefaultEscDelay);
    // Advances the clock past the escape delay, then collects each event's key code and text pair.
    for (TEvent e; in.getEvent(e);) out.emplace_back(e.keyDown.keyCode, e.keyDown.text);
    return out;
  };
  using Typed = std::vector<std::pair<std::uint16_t, char32_t>>;
  // ASCII, a letter CP437 holds (ü, 0x81), and keys that type nothing.
  EXPECT_EQ(typed("a\xC3\xBC\r\x01"),
            (Typed{{0x1E61, U'a'}, {0x0081, U'ü'}, {kit::kbEnter, 0}, {kit::kbCtrlA, 0}}));
  // Cyrillic, which CP437 lacks: dropped, unless every character is asked for.
  EXPECT_EQ(typed("\xD0\x96"), Typed{});
  // With all characters on, a character with no OEM byte arrives with key code 0 and its Unicode
  // text, instead of being dropped.
  in.setAllCharacters(true);
  EXPECT_EQ(typed("\xD0\x96\xE6\x97\xA5x"), (Typed{{0, U'Ж'}, {0, U'日'}, {0x2D78, U'x'}}));
}

// SGR reports are 1-based and events are 0-based (10;5 gives 9,4). Button 0 maps to b1, 2 to b2
// and 1 to b4, and adding 32 marks motion (f1). 64 and 65 are the wheel (f16, f32), and 20 is
// 16+4, Ctrl plus Shift. Buttons add up, so left then right gives b3. The decoder is shared, so a
// repeated motion report for the same cell is dropped.
TEST(TermInput, SgrMouse) {
  TermInput in;
  EXPECT_EQ(decode("\x1B[<0;10;5M\x1B[<0;10;5m", in),
            (std::vector<std::string>{"down 9,4 b1", "up 9,4 b0"}));
  EXPECT_EQ(decode("\x1B[<2;1;1M\x1B[<2;1;1m", in),
            (std::vector<std::string>{"down 0,0 b2", "up 0,0 b0"}));
  EXPECT_EQ(decode("\x1B[<1;3;3M\x1B[<1;3;3m", in),
            (std::vector<std::string>{"down 2,2 b4", "up 2,2 b0"}));
  // Drag: motion with the left button held.
  EXPECT_EQ(
      decode("\x1B[<0;1;1M\x1B[<32;2;1M\x1B[<32;3;1M\x1B[<0;3;1m", in),
      (std::vector<std::string>{"down 0,0 b1", "move 1,0 b1 f1", "move 2,0 b1 f1", "up 2,0 b0"}));
  // Any-event motion without buttons reaches the top right corner.
  EXPECT_EQ(decode("\x1B[<35;80;1M", in), std::vector<std::string>{"move 79,0 b0 f1"});
  // A motion report for the same cell again says nothing new.
  EXPECT_EQ(decode("\x1B[<35;80;1M", in), std::vector<std::string>{});
  // Wheel.
  EXPECT_EQ(decode("\x1B[<64;4;4M\x1B[<65;4;4M", in),
            (std::vector<std::string>{"wheel 3,3 b0 f16", "wheel 3,3 b0 f32"}));
  // Modifiers: Shift 4, Alt 8, Ctrl 16.
  EXPECT_EQ(decode("\x1B[<20;9;9M\x1B[<20;9;9m", in),
            (std::vector<std::string>{"down 8,8 b1 state 6", "up 8,8 b0 state 6"}));
  // Two buttons at once.
  EXPECT_EQ(decode("\x1B[<0;7;7M\x1B[<2;7;7M\x1B[<0;7;7m\x1B[<2;7;7m", in),
            (std::vector<std::string>{"down 6,6 b1", "down 6,6 b3", "up 6,6 b2", "up 6,6 b0"}));
  // Coordinates beyond 223, which X10 cannot tell.
  EXPECT_EQ(decode("\x1B[<0;300;2M", in), std::vector<std::string>{"down 299,1 b1"});
  // Malformed reports are dropped.
  EXPECT_EQ(decode("\x1B[<0;0;0M\x1B[<0;5M", in), std::vector<std::string>{});
}

// 0x2A minus 33 is 9, and 0x25 minus 33 is 4, giving 9,4. Button 0x23 minus 32 is 3, a release.
// 0x60 minus 32 is 64, the wheel, and 0x43 minus 32 is 35, motion with no button.
TEST(TermInput, X10Mouse) {
  TermInput in;
  // ESC [ M, then button+32, column+33, row+33.
  EXPECT_EQ(decode("\x1B[M\x20\x2A\x25\x1B[M\x23\x2A\x25", in),
            (std::vector<std::string>{"down 9,4 b1", "up 9,4 b0"}));
  EXPECT_EQ(decode("\x1B[M\x60\x21\x21\x1B[M\x61\x21\x21", in),
            (std::vector<std::string>{"wheel 0,0 b0 f16", "wheel 0,0 b0 f32"}));
  EXPECT_EQ(decode("\x1B[M\x43\x30\x21", in), std::vector<std::string>{"move 15,0 b0 f1"});
  // rxvt's decimal form of the same reports.
  EXPECT_EQ(decode("\x1B[32;30;2M\x1B[35;30;2M", in),
            (std::vector<std::string>{"down 29,1 b1", "up 29,1 b0"}));
  // A report cut short is dropped whole.
  EXPECT_EQ(decode("\x1B[M\x20", in), std::vector<std::string>{});
}

// A press counts as a repeat click only within the delay, on the same cell and with the same
// button. The second press gets f2 and the third f4, and the fourth starts over. A gap of exactly
// 300 ms still counts, 301 does not.
TEST(TermInput, DoubleClick) {
  TermInput in;
  in.setDoubleClickDelay(300);
  const std::string click = "\x1B[<0;5;5M\x1B[<0;5;5m";
  const std::string clickElsewhere = "\x1B[<0;6;5M\x1B[<0;6;5m";
  const std::string rightClick = "\x1B[<2;5;5M\x1B[<2;5;5m";
  auto press = [&](const std::string& bytes, int msBefore) {
    in.timeout(msBefore);
    in.feed(bytes);
    // front() keeps only the press event; the release is discarded.
    return drain(in).front();
  };
  EXPECT_EQ(press(click, 1000), "down 4,4 b1");
  EXPECT_EQ(press(click, 100), "down 4,4 b1 f2");       // double
  EXPECT_EQ(press(click, 100), "down 4,4 b1 f4");       // triple
  EXPECT_EQ(press(click, 100), "down 4,4 b1");          // and round again
  EXPECT_EQ(press(click, 300), "down 4,4 b1 f2");       // just in time
  EXPECT_EQ(press(click, 301), "down 4,4 b1");          // too late
  EXPECT_EQ(press(clickElsewhere, 10), "down 5,4 b1");  // another cell
  EXPECT_EQ(press(rightClick, 10), "down 4,4 b2");      // another button
  EXPECT_EQ(press(click, 10), "down 4,4 b1");
}

// The repeat delay is 400 ms from the press (50+200+149 gives nothing, one more gives a repeat),
// then one repeat each 50 ms. Repeats follow the pointer when it is dragged, stop when the button
// is released, and a new press waits the full delay again.
TEST(TermInput, AHeldButtonRepeatsOnlyAfterTheRepeatDelay) {
  TermInput in;
  // After `ms` more milliseconds: the repeat then due, or "" for none.
  auto after = [&](int ms) {
    in.timeout(ms);
    TEvent e;
    if (!in.autoRepeat(e)) return std::string();
    EXPECT_EQ(e.what, kit::evMouseAuto);
    return std::to_string(e.mouse.where.x) + "," + std::to_string(e.mouse.where.y) + " b" +
           std::to_string(e.mouse.buttons);
  };
  in.feed("\x1B[<0;5;5M");
  drain(in);
  // A click that takes its time to come up is one click.
  EXPECT_EQ(after(50), "");
  EXPECT_EQ(after(200), "");
  EXPECT_EQ(after(149), "");
  // Held on: repeats at the pointer, then every interval.
  EXPECT_EQ(after(1), "4,4 b1");
  EXPECT_EQ(after(49), "");
  EXPECT_EQ(after(1), "4,4 b1");
  in.feed("\x1B[<32;6;5M");  // dragged along
  drain(in);
  EXPECT_EQ(after(50), "5,4 b1");
  in.feed("\x1B[<0;6;5m");
  drain(in);
  EXPECT_EQ(after(1000), "");
  // A new press waits the whole delay again.
  in.feed("\x1B[<0;5;5M");
  drain(in);
  EXPECT_EQ(after(399), "");
  EXPECT_EQ(after(1), "4,4 b1");
}

// Bit 0x01 is Shift, 0x10 and 0x20 say left or right, 0x04 is Ctrl, and both 0x08 and 0x02 (AltGr)
// map to Alt. Bit 0x40 adds nothing, so 0x44 is plain Ctrl.
TEST(HeldModifiers, ConsoleShiftState) {
  const struct {
    std::uint8_t state;
    std::uint16_t held;
  } cases[] = {
      {0x00, 0},
      {0x01, kit::kbLeftShift},                      // Shift, side unknown
      {0x11, kit::kbLeftShift},                      // left Shift
      {0x21, kit::kbRightShift},                     // right Shift
      {0x31, kit::kbLeftShift | kit::kbRightShift},  // both
      {0x04, kit::kbCtrlShift},
      {0x44, kit::kbCtrlShift},
      {0x08, kit::kbAltShift},
      {0x02, kit::kbAltShift},  // AltGr
      {0x0D, kit::kbLeftShift | kit::kbCtrlShift | kit::kbAltShift},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.state});
    EXPECT_EQ(kit::modifiersFromConsoleState(c.state), c.held);
  }
}

TEST(HeldModifiers, NoneOutsideTheLinuxConsole) {
  int fds[2];
  // A pipe is not a console, so heldModifiers has no state to read and reports none, as it also
  // does for -1.
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(kit::heldModifiers(fds[0]), 0);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(kit::heldModifiers(-1), 0);
}

}  // namespace
