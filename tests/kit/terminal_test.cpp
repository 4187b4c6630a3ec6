// Terminal view: the circular buffer keeps the newest whole lines, text is
// written like a file (CR dropped, LF ends a line) and the view follows the
// end through its scroll bar.
#include <string>

#include "kit/keys.h"
#include "kit/scroll_bar.h"
#include "kit/terminal.h"
#include "kit/window.h"
#include "kit_fixture.h"

using namespace kit;
using kittest::KitTest;

TEST(Terminal, BufferDropsOldestLinesToMakeRoom) {
  struct Case {
    const char* name;
    std::size_t bufSize;
    std::vector<std::string> writes;
    std::string text;  // what remains, lines joined by LF
  };
  const Case cases[] = {
      {"fits exactly", 20, {"one\ntwo\nthree\nfour\nx"}, "one\ntwo\nthree\nfour\nx"},
      {"oldest line goes", 20, {"one\ntwo\nthree\nfour\n", "five\n"}, "two\nthree\nfour\nfive\n"},
      {"two lines go", 20, {"one\ntwo\nthree\nfour\n", "fivesix\n"}, "three\nfour\nfivesix\n"},
      {"CR dropped", 50, {"a\r\nb\r", "\rc"}, "a\nbc"},
      {"text longer than the buffer keeps its end",
       10,
       {"old\n", "0123456789abcdef"},
       "6789abcdef"},
      {"one growing line loses its front", 10, {"abcdefgh", "ijkl"}, "cdefghijkl"},
      {"wraps many times",
       16,
       {"l1\n", "l2\n", "l3\n", "l4\n", "l5\n", "l6\n", "l7\n", "l8\n"},
       "l4\nl5\nl6\nl7\nl8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Four rows of 20 columns, with no scroll bars and a buffer of bufSize bytes.
    TTerminal t(TRect(0, 0, 20, 5), nullptr, nullptr, c.bufSize);
    // "two lines go": 19 bytes plus 8 would be 27. Dropping "one\n" leaves 23, still too many, so
    // "two\n" goes too, leaving 19.
    for (const auto& w : c.writes) t.write(w);
    EXPECT_EQ(t.Text(), c.text);
    // Whatever was written, the buffer never holds more than its size.
    EXPECT_LE(t.BytesUsed(), c.bufSize);
  }
}

TEST(Terminal, LinesByIndexEndWithTheOpenLine) {
  TTerminal t(TRect(0, 0, 20, 5), nullptr, nullptr, 100);
  TTextStream out(t);
  out << "x=" << 5 << "\r\n"
      << "tail";
  ASSERT_EQ(t.LineCount(), 2);
  EXPECT_EQ(t.LineText(0), "x=5");
  EXPECT_EQ(t.LineText(1), "tail");
  // An index past the last line gives an empty string rather than failing.
  EXPECT_EQ(t.LineText(2), "");
  out << '\n';
  EXPECT_EQ(t.LineCount(), 3);
  // A final LF opens a new empty line, so the count rises to 3.
  EXPECT_EQ(t.LineText(2), "");
  t.Clear();
  // Clear still leaves one empty, open line.
  EXPECT_EQ(t.LineCount(), 1);
  EXPECT_EQ(t.Text(), "");
}

class TerminalView : public KitTest {
 protected:
  // A window (0,0)-(30,6) with its standard vertical bar and a terminal of
  // four rows at (1,1)-(29,5).
  TTerminal* make(std::size_t bufSize, bool withBar = true) {
    // start() and run() come from the fixture. The terminal gets the window's vertical bar, which
    // also takes the window's keys.
    start();
    auto* w = new TWindow(TRect(0, 0, 30, 6), "T", wnNoNumber);
    bar = withBar ? w->StandardScrollBar(sbVertical | sbHandleKeyboard) : nullptr;
    auto* t = new TTerminal(TRect(1, 1, 29, 5), nullptr, bar, bufSize);
    w->Insert(t);
    deskTop->Insert(w);
    run();
    return t;
  }
  // Reads row i of the terminal from the screen, at screen row 2+i and columns 1 to 29.
  std::string termRow(int i) const { return row(2 + i, 1, 29); }
  // Pads to 28 characters, the terminal's width, to match a full screen row.
  static std::string line(const std::string& s) { return s + std::string(28 - s.size(), ' '); }
  TScrollBar* bar = nullptr;
};

TEST_F(TerminalView, FollowsTheEndAndScrollsBack) {
  TTerminal* t = make(1000);
  TTextStream out(*t);
  for (int i = 0; i < 10; ++i) out << "line " << i << "\r\n";
  run();
  // Eleven lines (the last one empty): the bar runs 0..7 and shows the end.
  EXPECT_EQ(bar->maxVal, 7);
  EXPECT_EQ(bar->value, 7);
  EXPECT_EQ(termRow(0), line("line 7"));
  EXPECT_EQ(termRow(2), line("line 9"));
  EXPECT_EQ(termRow(3), line(""));
  EXPECT_EQ(attr(1, 2), app->AppColor(13));  // blue window text
  t->ScrollTo(0, 0);
  run();
  EXPECT_EQ(bar->value, 0);
  EXPECT_EQ(termRow(0), line("line 0"));
  EXPECT_EQ(termRow(3), line("line 3"));
  backend.pushKey(kbPgDn);  // the bar handles the keys of the window
  run();
  // PgDn moved from 0 to 3, one less than the four visible rows.
  EXPECT_EQ(t->delta.y, 3);
  EXPECT_EQ(termRow(0), line("line 3"));
}

TEST_F(TerminalView, DroppedLinesLeaveTheView) {
  TTerminal* t = make(24);
  TTextStream out(*t);
  // The 24-byte buffer keeps three 7-byte lines, 21 bytes; a fourth would need 28.
  for (int i = 0; i < 10; ++i) out << "line " << i << "\n";  // 7 bytes a line
  run();
  EXPECT_EQ(t->Text(), "line 7\nline 8\nline 9\n");
  // Three lines plus the open empty one fill exactly four rows, so there is nothing to scroll.
  EXPECT_EQ(bar->maxVal, 0);
  EXPECT_EQ(termRow(0), line("line 7"));
  EXPECT_EQ(termRow(3), line(""));
}

TEST_F(TerminalView, WithoutScrollBarKeepsItsOffset) {
  start();
  auto* w = new TWindow(TRect(0, 20, 80, 23), "Status", wnNoNumber);
  auto* t = new TTerminal(TRect(2, 1, 70, 2), nullptr, nullptr, 512);
  t->HideCursor();
  w->Insert(t);
  deskTop->Insert(w);
  TTextStream(*t) << "Loading packet. Please wait...\r\n";
  run();
  EXPECT_EQ(row(22, 2, 32), "Loading packet. Please wait...");
  EXPECT_FALSE(backend.shown().cursorVisible);
  t->ScrollTo(0, 1);  // an explicit scroll moves it
  run();
  // The one-row view now shows the empty open line, so the row is blank.
  EXPECT_EQ(row(22, 2, 32), std::string(30, ' '));
}

TEST_F(TerminalView, SubclassDrawsFromTheLines) {
  // What a program's own terminal does: colour rows by their text.
  class Marked : public TTerminal {
   public:
    using TTerminal::TTerminal;
    void Draw() override {
      TDrawBuffer b;
      for (int y = 0; y < size.y; ++y) {
        // Reads the lines under the current scroll offset, so the colouring follows scrolling.
        const std::string s = LineText(delta.y + y);
        // Rows starting with '>' use palette entry 2, and other rows entry 1, which the test sees
        // as app colours 14 and 13.
        const std::uint8_t c = MapColor(!s.empty() && s[0] == '>' ? 2 : 1);
        b.moveChar(0, ' ', c, size.x);
        b.moveStr(0, s, c);
        WriteLine(0, y, size.x, 1, b);
      }
    }
  };
  start();
  auto* w = new TWindow(TRect(0, 0, 30, 6), "T", wnNoNumber);
  auto* t = new Marked(TRect(1, 1, 29, 5), nullptr, nullptr, 100);
  w->Insert(t);
  deskTop->Insert(w);
  t->write("plain\n> quoted\n");
  run();
  EXPECT_EQ(attr(1, 2), app->AppColor(13));
  EXPECT_EQ(attr(1, 3), app->AppColor(14));
  EXPECT_EQ(row(3, 1, 9), "> quoted");
}

TEST_F(TerminalView, HorizontalBarScrollsWideLines) {
  start();
  auto* w = new TWindow(TRect(0, 0, 30, 6), "T", wnNoNumber);
  auto* h = w->StandardScrollBar(sbHorizontal);
  auto* t = new TTerminal(TRect(1, 1, 29, 5), h, nullptr, 1000);
  w->Insert(t);
  deskTop->Insert(w);
  t->write("0123456789abcdefghijklmnopqrstuvwxyz\nshort\n");
  run();
  // The longest line is 36 characters in a 28-column view, so the bar's maximum is 8.
  EXPECT_EQ(h->maxVal, 36 - 28);
  EXPECT_EQ(termRow(0), "0123456789abcdefghijklmnopqr");
  t->ScrollTo(5, 0);
  run();
  EXPECT_EQ(termRow(0), "56789abcdefghijklmnopqrstuvw");
  EXPECT_EQ(termRow(1), line(""));
  t->ScrollTo(100, 0);  // the bar keeps it in range
  run();
  // The bar clamps the request for 100 to its maximum of 8.
  EXPECT_EQ(t->delta.x, 8);
}
