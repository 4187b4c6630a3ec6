// Windows that follow the terminal (tmux): the packet window, the viewer and
// the editor through sequences of terminal sizes, each step checked on the
// screen, and every return to 80x25 giving the very screen the scene first
// had. The mouse on the list and the viewer, too.
#include <filesystem>
#include <string>
#include <vector>

#include "packet/ftn.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::TmuxSession;

namespace {

// The first body line: 79 characters, its last a bar, so a lost last
// column shows.
const std::string kLongLine = "Line 000 " + std::string(69, '=') + "|";

std::string NumberedLine(int i) {
  std::string n = std::to_string(i);
  return "Line " + std::string(n.size() < 3 ? 3 - n.size() : 0, '0') + n;
}

// A packet of a netmail of 80 numbered lines (the first kLongLine) and a
// short second message.
void WritePacket(const fs::path& path) {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100");
  a.dest = packet::ParseFtnAddr("2:5030/200");
  a.when = {2000, 10, 21, 0, 25, 46};
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(a));
  const char* subjects[] = {"Many lines", "Second"};
  std::string body = kLongLine + "\r";
  for (int i = 1; i < 80; ++i) body += NumberedLine(i) + "\r";
  for (int m = 0; m < 2; ++m) {
    packet::MsgFields f{
        .toName = "Vasily Pupkin", .fromName = "Ivan Petrov", .subject = subjects[m]};
    pkt->Messages.push_back(packet::BuildMsg(f, m == 0 ? body : std::string("Short text\r")));
  }
  packet::MemoryStream out;
  ASSERT_TRUE(pkt->Store(out));
  testutil::writeFile(path, out.data());
}

// A screen as rows of cells (code points), so a column is a cell.
std::vector<std::u32string> Cells(const std::string& screen) {
  std::vector<std::u32string> rows(1);
  for (std::size_t i = 0; i < screen.size();) {
    const auto b = static_cast<unsigned char>(screen[i]);
    if (b == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + k < screen.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(screen[i + k]) & 0x3F);
    rows.back().push_back(c);
    i += static_cast<std::size_t>(n);
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

std::u32string U32(const std::string& utf8) {
  const auto rows = Cells(utf8);
  return rows.empty() ? std::u32string() : rows.front();
}

char32_t At(const std::vector<std::u32string>& rows, int x, int y) {
  if (y < 0 || y >= static_cast<int>(rows.size())) return 0;
  const std::u32string& r = rows[static_cast<std::size_t>(y)];
  return x >= 0 && x < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(x)] : U' ';
}

bool RowStartsWith(const std::vector<std::u32string>& rows, int y, const std::string& text) {
  return y >= 0 && y < static_cast<int>(rows.size()) &&
         rows[static_cast<std::size_t>(y)].rfind(U32(text), 0) == 0;
}

// Everything below the top line, which holds the clock.
std::string BelowTheTopLine(const std::string& screen) {
  const auto nl = screen.find('\n');
  return nl == std::string::npos ? std::string() : screen.substr(nl + 1);
}

// A message scene (viewer or editor) on a w x h terminal: the header box on
// rows 1 to 6, the text window's top frame on row 7 and its text from row 8
// in column 0 down to the row above the status line, the scroll bar in the
// last column. A terminal narrower than 80 columns shows the left part of
// the 80-column windows.
bool MessageSceneAt(const std::string& screen, int w, int h) {
  const auto rows = Cells(screen);
  if (static_cast<int>(rows.size()) != h) return false;
  const bool whole = w >= 80;
  const int right = whole ? w - 1 : -1;
  const bool box = At(rows, 0, 1) == U'┌' && At(rows, 0, 6) == U'└' &&
                   (!whole || (At(rows, right, 1) == U'┐' && At(rows, right, 6) == U'┘'));
  const bool window = At(rows, 0, 7) == U'═' && (!whole || At(rows, right, 7) == U'╗');
  const std::string first = kLongLine.substr(0, static_cast<std::size_t>(whole ? 79 : w));
  const bool text = RowStartsWith(rows, 8, first) && RowStartsWith(rows, 9, NumberedLine(1)) &&
                    RowStartsWith(rows, h - 2, NumberedLine(h - 10));
  const bool bar = !whole || (At(rows, right, 8) == U'▲' && At(rows, right, h - 2) == U'▼');
  return box && window && text && bar;
}

// The packet window on a w x h terminal: the header pane on rows 1 to 6, the
// messages pane from row 8 to its bottom frame on row h - 3, its hint line
// above that.
bool PacketWindowAt(const std::string& screen, int w, int h) {
  const auto rows = Cells(screen);
  if (static_cast<int>(rows.size()) != h) return false;
  const int right = w - 1;
  return At(rows, 0, 1) == U'┌' && At(rows, right, 1) == U'┐' && At(rows, 0, 6) == U'└' &&
         At(rows, right, 6) == U'┘' && At(rows, 0, 8) == U'╔' && At(rows, right, 8) == U'╗' &&
         At(rows, 0, h - 3) == U'╚' && At(rows, right, h - 3) == U'╝' &&
         RowStartsWith(rows, h - 4, "║ Enter - View") && RowStartsWith(rows, 9, "║  Ivan Petrov");
}

struct Size {
  int w, h;
};

// Sizes a user might go through, each back to 80x25 now and then.
const Size kSizes[] = {{100, 40}, {80, 25}, {10, 3},   {80, 25},
                       {60, 20},  {80, 25}, {132, 50}, {80, 25}};

}  // namespace

class ResizeTerm : public QuavernTerm {
 protected:
  std::unique_ptr<TmuxSession> openPacket() {
    WritePacket(dir / "resize.pkt");
    auto t = start("resize.pkt");
    EXPECT_TRUE(t->waitForText(" 1/2 ")) << t->screen();
    return t;
  }
  static void resize(TmuxSession& t, Size s) {
    t.tmux("resize-window -t t -x " + std::to_string(s.w) + " -y " + std::to_string(s.h));
  }
  // Takes the scene through kSizes: `at` tells whether the screen shows it
  // rightly for a size; each return to 80x25 must give `classic` again.
  static void followTheSizes(TmuxSession& t, const std::string& classic,
                             bool (*at)(const std::string&, int, int)) {
    for (const Size s : kSizes) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      resize(t, s);
      if (s.w == 80 && s.h == 25) {
        ASSERT_TRUE(t.waitFor([&](const std::string& now) {
          return BelowTheTopLine(now) == classic;
        })) << "expected:\n"
            << classic;
      } else if (s.w < 20) {
        // Too small to show much: the clock at the right end of the top line
        // says the program has taken the size.
        ASSERT_TRUE(t.waitFor([&](const std::string& now) {
          const auto rows = Cells(now);
          if (static_cast<int>(rows.size()) != s.h) return false;
          const std::u32string& top = rows.front();
          return static_cast<int>(top.size()) == s.w - 1 && top[top.size() - 3] == U':' &&
                 top[top.size() - 6] == U':';
        })) << t.screen();
      } else {
        ASSERT_TRUE(t.waitFor([&](const std::string& now) { return at(now, s.w, s.h); }))
            << t.screen();
      }
    }
  }
};

TEST_F(ResizeTerm, ThePacketWindowFollowsTheTerminal) {
  auto t = openPacket();
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return PacketWindowAt(s, 80, 25); }));
  const std::string classic = BelowTheTopLine(t->screen());
  followTheSizes(*t, classic, [](const std::string& s, int w, int h) {
    return w < 80 || PacketWindowAt(s, w, h);
  });
}

TEST_F(ResizeTerm, TheViewerFollowsTheTerminal) {
  auto t = openPacket();
  // Opened at 100x40, shrunk to 80x25: the classic screen.
  resize(*t, {100, 40});
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return PacketWindowAt(s, 100, 40); }));
  t->key("Enter");
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return MessageSceneAt(s, 100, 40); }))
      << t->screen();
  resize(*t, {80, 25});
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return MessageSceneAt(s, 80, 25); }))
      << t->screen();
  const std::string classic = BelowTheTopLine(t->screen());
  // The same as a viewer opened at 80x25.
  t->key("Escape");
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return PacketWindowAt(s, 80, 25); }));
  t->key("Enter");
  ASSERT_TRUE(t->waitFor([&](const std::string& s) { return BelowTheTopLine(s) == classic; }))
      << t->screen();
  followTheSizes(*t, classic, MessageSceneAt);
}

TEST_F(ResizeTerm, TheEditorFollowsTheTerminal) {
  auto t = openPacket();
  t->key("F4");
  ASSERT_TRUE(t->waitForText("Attributes")) << t->screen();
  t->key("Enter");  // OK in the header dialog
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return MessageSceneAt(s, 80, 25); }))
      << t->screen();
  const std::string classic = BelowTheTopLine(t->screen());
  followTheSizes(*t, classic, MessageSceneAt);
  // The editor still edits, at the size it has.
  resize(*t, {100, 40});
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return MessageSceneAt(s, 100, 40); }));
  t->text("New ");
  EXPECT_TRUE(t->waitForText("New Line 000 ")) << t->screen();
}

TEST_F(ResizeTerm, TheMouseOnTheListAndTheViewer) {
  auto t = openPacket();
  // A double click on the second entry views it.
  std::vector<unsigned char> twice;
  for (bool release : {false, true, false, true}) {
    const std::string r = std::string("\x1b[<0;10;11") + (release ? "m" : "M");
    twice.insert(twice.end(), r.begin(), r.end());
  }
  t->hex(twice);
  ASSERT_TRUE(t->waitForText("Message #2/2")) << t->screen();
  EXPECT_TRUE(t->waitForText("Short text"));
  // Left to the first, then the wheel over the text: three lines a notch.
  t->key("Left");
  ASSERT_TRUE(t->waitFor([](const std::string& s) { return MessageSceneAt(s, 80, 25); }))
      << t->screen();
  const std::string down = "\x1b[<65;21;13M";
  t->hex({down.begin(), down.end()});
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return RowStartsWith(Cells(s), 8, NumberedLine(3));
  })) << t->screen();
  // One click on the scroll bar's down arrow: one line.
  const std::string click = "\x1b[<0;80;24M\x1b[<0;80;24m";
  t->hex({click.begin(), click.end()});
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return RowStartsWith(Cells(s), 8, NumberedLine(4));
  })) << t->screen();
  // The wheel up: back three.
  const std::string up = "\x1b[<64;21;13M";
  t->hex({up.begin(), up.end()});
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return RowStartsWith(Cells(s), 8, NumberedLine(1));
  })) << t->screen();
}
