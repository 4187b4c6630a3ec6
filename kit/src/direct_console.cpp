#include "kit/direct_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string_view>

#include "kit/fatal_signals.h"

namespace kit {

namespace {

// Second screen and hidden cursor; any mouse action reported (SGR form).
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kLeave = "\x1b[?1003l\x1b[?1006l\x1b[0m\x1b[?25h\x1b[?1049l";

void writeAll(std::string_view s) {
  while (!s.empty()) {
    const ssize_t w = ::write(STDOUT_FILENO, s.data(), s.size());
    if (w <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(w));
  }
}

// What Open found, for Close and for a fatal signal while the console is
// open (the kit's handler calls restoreConsole).
std::atomic<bool> gOpen{false};
termios gSaved{};

void restoreConsole() {
  if (!gOpen.exchange(false)) return;
  writeAll(kLeave);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
}

// DOS colour number -> ANSI colour number.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendSgr(std::string& out, std::uint8_t attr) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  out += "\x1b[0;";
  out += std::to_string((fg & 8 ? 90 : 30) + kAnsi[fg & 7]);
  out += ';';
  out += std::to_string(40 + kAnsi[bg]);
  out += 'm';
}

}  // namespace

TerminalConsole::~TerminalConsole() {
  Close();
}

bool TerminalConsole::Open() {
  if (open_) return true;
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return false;
  if (::tcgetattr(STDIN_FILENO, &gSaved) != 0) return false;
  // Every key arrives at once and means only itself: Ctrl+C, Ctrl+Z and
  // Ctrl+S are keys like any other.
  termios raw = gSaved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  AddTerminalRestorer(restoreConsole);
  gOpen = true;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  writeAll(kEnter);
  open_ = true;
  return true;
}

void TerminalConsole::Close() {
  if (!open_) return;
  open_ = false;
  restoreConsole();
}

TPoint TerminalConsole::Size() const {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {80, 25};
}

std::string TerminalConsole::FrameBytes(const std::vector<ConsoleText>& texts,
                                        std::uint8_t background, TPoint size) {
  std::string out;
  appendSgr(out, background);
  out += "\x1b[H\x1b[2J";
  for (const ConsoleText& t : texts) {
    if (t.at.y < 0 || t.at.y >= size.y || t.at.x < 0 || t.at.x >= size.x) continue;
    const std::size_t room = static_cast<std::size_t>(size.x - t.at.x);
    out += "\x1b[" + std::to_string(t.at.y + 1) + ';' + std::to_string(t.at.x + 1) + 'H';
    appendSgr(out, t.attr);
    // The bottom right cell is left alone: writing there scrolls some terminals.
    std::size_t n = t.text.size() < room ? t.text.size() : room;
    if (t.at.y == size.y - 1 && t.at.x + static_cast<int>(n) >= size.x) n = n > 0 ? n - 1 : 0;
    out.append(t.text, 0, n);
  }
  return out;
}

void TerminalConsole::ShowFrame(const std::vector<ConsoleText>& texts, std::uint8_t background) {
  if (open_) writeAll(FrameBytes(texts, background, Size()));
}

bool TerminalConsole::WaitInput(int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

void TerminalConsole::DrainInput() {
  // The rest of an escape sequence may still be on its way: read until the
  // input has been quiet for a moment.
  char buf[256];
  while (WaitInput(30)) {
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
  }
}

}  // namespace kit
