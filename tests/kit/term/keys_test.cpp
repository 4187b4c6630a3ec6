// Keys on a real terminal: what tmux sends for its key names, and the raw
// sequences of other terminals, must reach the views as the PC key codes.
#include <string>

#include "demo_session.h"

namespace {

using kitterm::bytes;
using kitterm::KitTermTest;

struct KeyCase {
  const char* send;      // a tmux key name, or (raw) the bytes to write
  const char* expected;  // as the demo shows it
};

constexpr KeyCase kTmuxKeys[] = {
    {"F1", "key 0x3B00 F1"},
    {"F12", "key 0x8600 F12"},
    {"S-F3", "key 0x5600 ShiftF3"},
    {"C-F5", "key 0x6200 CtrlF5"},
    {"M-F10", "key 0x7100 AltF10"},
    {"C-F12", "key 0x8A00 CtrlF12"},
    {"M-q", "key 0x1000 AltQ"},
    {"M-z", "key 0x2C00 AltZ"},
    {"C-r", "key 0x1312 CtrlR"},
    {"Up", "key 0x4800 Up"},
    {"Down", "key 0x5000 Down"},
    {"Left", "key 0x4B00 Left"},
    {"Right", "key 0x4D00 Right"},
    {"Home", "key 0x4700 Home"},
    {"End", "key 0x4F00 End"},
    {"PPage", "key 0x4900 PgUp"},
    {"NPage", "key 0x5100 PgDn"},
    {"IC", "key 0x5200 Ins"},
    {"DC", "key 0x5300 Del"},
    {"C-IC", "key 0x0400 CtrlIns"},
    {"M-IC", "key 0xA200 AltIns"},
    {"S-IC", "key 0x0500 ShiftIns"},
    {"S-DC", "key 0x0700 ShiftDel"},
    {"C-PPage", "key 0x8400 CtrlPgUp"},
    {"C-NPage", "key 0x7600 CtrlPgDn"},
    {"C-Left", "key 0x7300 CtrlLeft"},
    {"M-Up", "key 0x9800 AltUp"},
    {"C-Home", "key 0x7700 CtrlHome"},
    {"C-Up", "key 0x8D00 CtrlUp"},
    {"C-DC", "key 0x0600 CtrlDel"},
    {"M-DC", "key 0xA300 AltDel"},
    {"S-F12", "key 0x8800 ShiftF12"},
    {"M-BSpace", "key 0x0E00 AltBack"},
    {"M-Enter", "key 0x1C00 AltEnter"},
    {"M-Tab", "key 0xA500 AltTab"},
    {"BSpace", "key 0x0E08 Back"},
    {"BTab", "key 0x0F00 ShiftTab"},
};

TEST_F(KitTermTest, TmuxKeyNamesDecodeToPcKeyCodes) {
  start();
  for (const KeyCase& k : kTmuxKeys)
    EXPECT_TRUE(decodes([&] { tmux->key(k.send); }, k.expected)) << k.send;
}

constexpr KeyCase kRawKeys[] = {
    {"\x1b[15;5~", "key 0x6200 CtrlF5"},  // xterm
    {"\x1b[2;3~", "key 0xA200 AltIns"},
    {"\x1b[2;5~", "key 0x0400 CtrlIns"},
    {"\x1b[5;5~", "key 0x8400 CtrlPgUp"},
    {"\x1b[6;5~", "key 0x7600 CtrlPgDn"},
    {"\x1b[1;2P", "key 0x5400 ShiftF1"},
    {"\x1b[24;3~", "key 0x8C00 AltF12"},
    {"\x1b[1;3H", "key 0x9700 AltHome"},
    {"\x1b[1;5F", "key 0x7500 CtrlEnd"},
    {"\x1bOP", "key 0x3B00 F1"},
    {"\x1bOA", "key 0x4800 Up"},             // cursor keys in application mode
    {"\x1b[13;5u", "key 0x1C0A CtrlEnter"},  // CSI u (kitty, foot, WezTerm)
    {"\x1b[127;5u", "key 0x0E7F CtrlBack"},
    {"\x1b[9;5u", "key 0x9400 CtrlTab"},
    {"\x1b[27;5;13~", "key 0x1C0A CtrlEnter"},  // xterm modifyOtherKeys
    {"\x1b[27;3;127~", "key 0x0E00 AltBack"},
    {"\x1b[27;5;9~", "key 0x9400 CtrlTab"},
    {"\x1b\x1b[A", "key 0x9800 AltUp"},  // rxvt: ESC before the sequence
    {"\x1b[2^", "key 0x0400 CtrlIns"},
    {"\x1b[[A", "key 0x3B00 F1"},  // the Linux console
    {"\x1b[25~", "key 0x5600 ShiftF3"},
};

TEST_F(KitTermTest, RawTerminalSequencesDecodeToPcKeyCodes) {
  start();
  for (const KeyCase& k : kRawKeys)
    EXPECT_TRUE(decodes([&] { tmux->hex(bytes(k.send)); }, k.expected))
        << kitterm::printable(k.send);
}

// tmux with extended-keys on sends Ctrl+Enter, Ctrl+Backspace and Ctrl+Tab
// only to a program that asked for modified keys, and the kit asks. On exit
// it takes the request back: the shell gets nothing for Ctrl+Enter again.
TEST_F(KitTermTest, CtrlEnterBackspaceTabArriveThroughTmuxExtendedKeys) {
  tmux = std::make_unique<testsupport::TmuxSession>("read go; " +
                                                    testsupport::shellQuote(kitterm::demoPath()) +
                                                    "; stty raw -echo; exec od -An -c");
  tmux->tmux("set-option -s extended-keys on");
  tmux->key("Enter");
  ASSERT_TRUE(tmux->waitForText("Screen 80x25")) << tmux->screen();
  EXPECT_TRUE(decodes([&] { tmux->key("C-Enter"); }, "key 0x1C0A CtrlEnter"));
  EXPECT_TRUE(decodes([&] { tmux->key("C-BSpace"); }, "key 0x0E7F CtrlBack"));
  EXPECT_TRUE(decodes([&] { tmux->key("C-Tab"); }, "key 0x9400 CtrlTab"));
  EXPECT_TRUE(decodes([&] { tmux->key("C-i"); }, "key 0x0F09 Tab"));
  tmux->key("M-x");
  ASSERT_TRUE(tmux->waitFor([&](const std::string& s) {
    return s.find("Screen 80x25") == std::string::npos;
  })) << tmux->screen();
  tmux->key("C-Enter");
  tmux->text("xxxxxxxxxxxxxxxx");  // od shows a line per 16 bytes
  ASSERT_TRUE(tmux->waitForText("x   x   x")) << tmux->screen();
  EXPECT_EQ(tmux->screen().find("033"), std::string::npos) << tmux->screen();
}

TEST_F(KitTermTest, EscAloneIsEscOnceItsDelayPassed) {
  start();
  EXPECT_TRUE(decodes([&] { tmux->key("Escape"); }, "key 0x011B Esc"));
  // And an Esc followed at once by a letter is Alt+letter.
  EXPECT_TRUE(decodes([&] { tmux->hex(bytes("\x1bq")); }, "key 0x1000 AltQ"));
}

// Sequences cut short or out of range are dropped whole, and what follows
// them decodes as usual.
TEST_F(KitTermTest, BrokenSequencesAreDroppedAndTheNextKeyDecodes) {
  start();
  for (const char* junk : {"\x1b[1;5", "\x1b[<0;1;", "\x1b[99999999999999999999~", "\x1b[?1;2c"}) {
    const long n = lastNumber();
    tmux->hex(bytes(junk));
    EXPECT_TRUE(decodes([&] { tmux->key("F3"); }, "key 0x3D00 F3")) << kitterm::printable(junk);
    EXPECT_EQ(lastNumber(), n + 1) << kitterm::printable(junk);
  }
}

TEST_F(KitTermTest, Utf8TypingBecomesCodePageBytesAndShowsAsUnicode) {
  start();
  EXPECT_TRUE(decodes([&] { tmux->text("\xc3\xbc"); }, "key 0x0081 char 81"));  // ü, CP437 0x81
  tmux->text(
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x94\x80");  // "Grüße ─" into the input line
  EXPECT_TRUE(
      tmux->waitForText("\xc3\xbcGr\xc3\xbc\xc3\x9f"
                        "e \xe2\x94\x80"))
      << tmux->screen();
  // Text longer than the line scrolls it; the arrow on the left is CP437's 0x11.
  tmux->text("abcdefghijklmnopqrstuvwxyz");
  EXPECT_TRUE(tmux->waitForText("uvwxyz")) << tmux->screen();
  EXPECT_TRUE(tmux->waitForText("Name   \xe2\x97\x84")) << tmux->screen();
}

TEST_F(KitTermTest, AltXEndsTheProgram) {
  start();
  tmux->key("M-x");
  ASSERT_TRUE(tmux->waitExit()) << tmux->screen();
  EXPECT_EQ(tmux->exitStatus(), 0);
}

}  // namespace
