// The only file of the kit that includes curses.
#include "kit/ncurses_backend.h"

#include "kit/codepage.h"
#include "kit/fatal_signals.h"
#include "kit/modifiers.h"
#include "kit/term_input.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>
// Curses defines these as macros (term.h one for every capability); the
// kit has members of the same names.
#undef timeout
#undef buttons
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace kit {

namespace {

// xterm mouse reporting: any motion (1003) in SGR form (1006).
constexpr char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1003l\x1b[?1006l";
// xterm modifyOtherKeys level 1: keys that would otherwise arrive as their
// unmodified selves (Ctrl+Enter, Ctrl+Backspace, Ctrl+Tab) come as
// CSI 27;m;code~. tmux with extended-keys on forwards them only to programs
// that ask this way. The Linux console would take it for underline and bold.
constexpr char kKeysOn[] = "\x1b[>4;1m";
constexpr char kKeysOff[] = "\x1b[>4;0m";
std::atomic<bool> gKeysAsked{false};

std::atomic<bool> gResized{false};
std::atomic<bool> gActive{false};   // the terminal is in our modes
std::atomic<bool> gMouseOn{false};  // mouse reporting asked for (while active)

void writeAll(const char* s) {
  std::size_t n = std::strlen(s);
  while (n > 0) {
    const ssize_t w = ::write(STDOUT_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void restoreTerminal() {
  if (!gActive.exchange(false)) return;
  writeAll(kMouseOff);
  if (gKeysAsked) writeAll(kKeysOff);
  endwin();
}

void onWinch(int) {
  gResized = true;
}

// Ctrl+Z from the shell's job control (or kill -TSTP): give the terminal back
// whole (mouse reporting too, which curses knows nothing of) before stopping,
// and take it again when continued; the size may have changed meanwhile, so
// the program redraws everything as after a resize.
void onStop(int sig) {
  const bool active = gActive.load();
  if (active) {
    writeAll(kMouseOff);
    if (gKeysAsked) writeAll(kKeysOff);
    endwin();
  }
  struct sigaction dfl {
  }, mine{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(sig);  // stops here until SIGCONT
  sigaction(sig, &mine, nullptr);
  if (active && gActive.load()) {
    reset_prog_mode();
    if (gMouseOn) writeAll(kMouseOn);
    if (gKeysAsked) writeAll(kKeysOn);
    gResized = true;
  }
}

// Outside a UTF-8 locale curses cannot write the box-drawing characters; the
// terminal's line-drawing set stands in for them (double lines as single),
// so frames stay frames. Null for characters it has nothing for.
const cchar_t* lineDrawing(char32_t u) {
  switch (u) {
    case U'\u2500':
    case U'\u2550':
      return WACS_HLINE;
    case U'\u2502':
    case U'\u2551':
      return WACS_VLINE;
    case U'\u250C':
    case U'\u2554':
    case U'\u2552':
    case U'\u2553':
      return WACS_ULCORNER;
    case U'\u2510':
    case U'\u2557':
    case U'\u2555':
    case U'\u2556':
      return WACS_URCORNER;
    case U'\u2514':
    case U'\u255A':
    case U'\u2558':
    case U'\u2559':
      return WACS_LLCORNER;
    case U'\u2518':
    case U'\u255D':
    case U'\u255B':
    case U'\u255C':
      return WACS_LRCORNER;
    case U'\u251C':
    case U'\u2560':
    case U'\u255E':
    case U'\u255F':
      return WACS_LTEE;
    case U'\u2524':
    case U'\u2563':
    case U'\u2561':
    case U'\u2562':
      return WACS_RTEE;
    case U'\u252C':
    case U'\u2566':
    case U'\u2564':
    case U'\u2565':
      return WACS_TTEE;
    case U'\u2534':
    case U'\u2569':
    case U'\u2567':
    case U'\u2568':
      return WACS_BTEE;
    case U'\u253C':
    case U'\u256C':
    case U'\u256A':
    case U'\u256B':
      return WACS_PLUS;
    case U'\u2591':
    case U'\u2592':
    case U'\u2593':
      return WACS_CKBOARD;
    case U'\u2588':
    case U'\u25A0':
    case U'\u2584':
    case U'\u2580':
    case U'\u258C':
    case U'\u2590':
      return WACS_BLOCK;
    case U'\u25B2':
      return WACS_UARROW;
    case U'\u25BC':
      return WACS_DARROW;
    case U'\u25C4':
    case U'\u25C0':
      return WACS_LARROW;
    case U'\u25BA':
    case U'\u25B6':
      return WACS_RARROW;
    case U'\u00B7':
    case U'\u2219':
      return WACS_BULLET;
    case U'\u00B0':
      return WACS_DEGREE;
    case U'\u00B1':
      return WACS_PLMINUS;
    case U'\u2264':
      return WACS_LEQUAL;
    case U'\u2265':
      return WACS_GEQUAL;
    case U'\u03C0':
      return WACS_PI;
    case U'\u00A3':
      return WACS_STERLING;
    case U'\u2666':
      return WACS_DIAMOND;
    default:
      return nullptr;
  }
}

// Continued after a stop the program could not see (SIGSTOP): the shell
// may have changed the terminal modes and written over the screen, so the
// modes come back and the program redraws everything.
void onContinue(int) {
  if (!gActive.load()) return;
  reset_prog_mode();
  if (gMouseOn) writeAll(kMouseOn);
  if (gKeysAsked) writeAll(kKeysOn);
  gResized = true;
}

// A terminal that cannot put the cursor where it is asked (TERM=dumb, a
// printing terminal) could only run the screen's lines together: it is no
// terminal for a full-screen program. Asked of the terminal description
// alone, before anything is written to the screen.
bool canPlaceCursor() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool ok = cup && cup != reinterpret_cast<char*>(-1) && *cup;
  del_curterm(cur_term);
  return ok;
}

// DOS colour number -> curses colour number.
constexpr short kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

struct NcursesBackend::Impl {
  std::shared_ptr<const CodePage> codePage;
  TermInput input;
  bool started = false;
  bool suspended = false;
  bool mouseShown = true;
  bool wideColors = false;  // 16 colours and 256 pairs
  bool utf8 = true;         // the locale writes any character
  std::vector<bool> pairReady;
  Screen last;  // what the terminal shows
  bool fullRedraw = true;
  std::chrono::steady_clock::time_point lastTick = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastInput = lastTick;  // bytes last read

  explicit Impl(std::string_view name) : codePage(std::make_shared<const CodePage>(name)) {}

  int pairFor(std::uint8_t attr, attr_t& extra) {
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
    extra = A_NORMAL;
    int pair, cf, cb;
    if (wideColors) {
      pair = 1 + bg * 16 + fg;
      cf = kDosToCurses[fg & 7] + ((fg & 8) ? 8 : 0);
      cb = kDosToCurses[bg & 7] + ((bg & 8) ? 8 : 0);
    } else {
      // Eight colours: bright foreground as bold, bright background as blink.
      pair = 1 + (bg & 7) * 8 + (fg & 7);
      cf = kDosToCurses[fg & 7];
      cb = kDosToCurses[bg & 7];
      if (fg & 8) extra |= A_BOLD;
      if (bg & 8) extra |= A_BLINK;
    }
    if (pair < static_cast<int>(pairReady.size()) && !pairReady[static_cast<std::size_t>(pair)]) {
#if NCURSES_EXT_COLORS
      init_extended_pair(pair, cf, cb);
#else
      init_pair(static_cast<short>(pair), static_cast<short>(cf), static_cast<short>(cb));
#endif
      pairReady[static_cast<std::size_t>(pair)] = true;
    }
    return pair;
  }

  // Writes a character of the given columns (1, or 2 for a wide one) at x, y. Where the
  // locale cannot write it, a question mark stands in (and a blank for a wide one's
  // right half).
  void putChar(int x, int y, char32_t u, int span, std::uint8_t attr) {
    attr_t extra;
    int pair = pairFor(attr, extra);
    wchar_t wc[CCHARW_MAX + 1] = {static_cast<wchar_t>(u), L'\0'};
    if (!utf8 && u >= 0x80) {
      const cchar_t* line = span == 1 ? lineDrawing(u) : nullptr;
      char mb[MB_LEN_MAX];
      std::mbstate_t state{};
      if (line) {
        attr_t lineAttr = A_NORMAL;
        short linePair = 0;
        getcchar(line, wc, &lineAttr, &linePair, nullptr);
        extra |= lineAttr;
      } else if (span == 2 || std::wcrtomb(mb, static_cast<wchar_t>(u), &state) ==
                                  static_cast<std::size_t>(-1)) {
        wc[0] = L'?';  // the locale has no way to write it
        wc[1] = L'\0';
        if (span == 2) putChar(x + 1, y, U' ', 1, attr);
      }
    }
    cchar_t cc;
    setcchar(&cc, wc, extra, static_cast<short>(pair <= 32767 ? pair : 0), &pair);
    mvadd_wch(y, x, &cc);
  }

  void applyResize() {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      resizeterm(ws.ws_row, ws.ws_col);
    fullRedraw = true;
  }
};

NcursesBackend::NcursesBackend(std::string codePage) : impl_(std::make_unique<Impl>(codePage)) {
  impl_->input.setToOem([this](char32_t c) { return impl_->codePage->fromUnicode(c); });
}

std::shared_ptr<const CodePage> NcursesBackend::codePage() const {
  return impl_->codePage;
}

void NcursesBackend::setAllCharacters(bool on) {
  impl_->input.setAllCharacters(on);
}

NcursesBackend::~NcursesBackend() {
  stop();
}

bool NcursesBackend::start() {
  if (impl_->started) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  impl_->utf8 =
      codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  if (!canPlaceCursor()) return false;
  // Keys typed before the terminal is ours went through the line discipline
  // as it was set for the shell: its ICRNL made Enter a line feed.
  struct termios shellModes {};
  const bool enterWasLineFeed = tcgetattr(STDIN_FILENO, &shellModes) == 0 &&
                                (shellModes.c_iflag & ICRNL) && !(shellModes.c_iflag & IGNCR);
  if (!newterm(nullptr, stdout, stdin)) return false;
  impl_->started = true;
  gActive = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the kit decodes the bytes itself
  intrflush(stdscr, FALSE);
  typeahead(-1);  // input is read by the kit; never cut a screen update short for it
  // Those keys are the first events, with Enter as Enter (not Ctrl+Enter).
  int typed = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &typed) == 0 && typed > 0) {
    std::string bytes(static_cast<std::size_t>(typed), '\0');
    const ssize_t n = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (enterWasLineFeed) std::replace(bytes.begin(), bytes.end(), '\n', '\r');
    impl_->input.feed(bytes);
  }
  if (has_colors()) {
    start_color();
    impl_->wideColors = COLORS >= 16 && COLOR_PAIRS >= 257;
    impl_->pairReady.assign(impl_->wideColors ? 257 : 65, false);
  }
  std::atexit(restoreTerminal);
  struct sigaction sa {};
  sa.sa_handler = onWinch;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = onStop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = onContinue;
  sigaction(SIGCONT, &sa, nullptr);
  // Fatal signals go through the kit's one handler, which calls this first.
  AddTerminalRestorer(restoreTerminal);
  CatchFatalSignals();
  gMouseOn = impl_->mouseShown;
  if (impl_->mouseShown) writeAll(kMouseOn);
  const char* term = std::getenv("TERM");
  gKeysAsked = !(term && std::strncmp(term, "linux", 5) == 0);
  if (gKeysAsked) writeAll(kKeysOn);
  impl_->fullRedraw = true;
  return true;
}

void NcursesBackend::stop() {
  if (!impl_->started) return;
  impl_->started = false;
  if (!impl_->suspended) restoreTerminal();
  impl_->suspended = false;
  gActive = false;
}

TPoint NcursesBackend::size() const {
  if (!impl_->started) return {80, 25};
  return {COLS, LINES};
}

void NcursesBackend::flush(const Screen& s) {
  if (!impl_->started || impl_->suspended) return;
  Impl& m = *impl_;
  const bool all = m.fullRedraw || m.last.width() != s.width() || m.last.height() != s.height();
  const int w = std::min(s.width(), COLS), h = std::min(s.height(), LINES);
  if (all) clearok(curscr, TRUE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TScreenCell c = s.cell(x, y);
      const auto changed = [&](int at) {
        return at >= 0 && at < w && !(m.last.cell(at, y) == s.cell(at, y));
      };
      // The halves of a wide character are drawn together, and a half whose other half
      // changed may now show as a blank.
      const bool dirty = all || changed(x) || (c.wide == cwLead && changed(x + 1)) ||
                         (c.wide == cwTrail && changed(x - 1));
      if (!dirty) continue;
      const Screen::Shown shown = s.shown(x, y);
      if (shown.width == 0) continue;  // drawn with its left half
      if (shown.width == 2 && x + 1 >= w)
        m.putChar(x, y, U' ', 1, static_cast<std::uint8_t>(c.attr));  // no room for it
      else
        m.putChar(x, y, shown.ch, shown.width, static_cast<std::uint8_t>(c.attr));
    }
  m.last = s;
  m.fullRedraw = false;
  if (s.cursorVisible && s.cursor.x < w && s.cursor.y < h) {
    curs_set(s.cursorInsert ? 2 : 1);
    move(s.cursor.y, s.cursor.x);
  } else {
    curs_set(0);
  }
  refresh();
}

bool NcursesBackend::getEvent(TEvent& event, int timeoutMs) {
  Impl& m = *impl_;
  if (!m.started || m.suspended) return false;
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (m.input.getEvent(event)) {
      if ((event.what & evMouse) && !m.mouseShown) continue;
      return true;
    }
    if (gResized) return false;  // the program asks takeResize first
    auto now = clock::now();
    int wait = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
    if (m.input.waiting()) {
      // Sleep until the rest of the sequence or the end of the Esc delay,
      // whichever comes first; the caller's deadline may be past already and
      // must not turn this into a busy loop.
      const auto since =
          std::chrono::duration_cast<std::chrono::milliseconds>(now - m.lastInput).count();
      wait = std::max(1, TermInput::kDefaultEscDelay - static_cast<int>(since));
    }
    struct pollfd p {
      STDIN_FILENO, POLLIN, 0
    };
    const int r = poll(&p, 1, std::max(wait, 0));
    now = clock::now();
    m.input.timeout(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m.lastTick).count()));
    m.lastTick = now;
    if (r > 0 && (p.revents & POLLIN)) {
      char buf[512];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        m.input.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        m.lastInput = now;
      }
    }
    if (m.input.getEvent(event)) {
      if ((event.what & evMouse) && !m.mouseShown) continue;
      return true;
    }
    if (now >= deadline && !m.input.waiting()) {
      // A button held without news repeats, as scroll arrows expect.
      return m.mouseShown && m.input.autoRepeat(event);
    }
  }
}

bool NcursesBackend::takeResize() {
  if (!gResized.exchange(false)) return false;
  if (impl_->started && !impl_->suspended) impl_->applyResize();
  return true;
}

void NcursesBackend::suspend() {
  if (!impl_->started || impl_->suspended) return;
  impl_->suspended = true;
  restoreTerminal();
}

void NcursesBackend::resume() {
  if (!impl_->started || !impl_->suspended) return;
  impl_->suspended = false;
  gActive = true;
  reset_prog_mode();
  gMouseOn = impl_->mouseShown;
  if (impl_->mouseShown) writeAll(kMouseOn);
  if (gKeysAsked) writeAll(kKeysOn);
  impl_->applyResize();
  refresh();
}

void NcursesBackend::beep() {
  if (impl_->started && !impl_->suspended) ::beep();
}

std::uint16_t NcursesBackend::modifiers() {
  return heldModifiers(STDIN_FILENO);
}

void NcursesBackend::showMouse(bool on) {
  impl_->mouseShown = on;
  gMouseOn = on;
  if (impl_->started && !impl_->suspended) writeAll(on ? kMouseOn : kMouseOff);
}

bool NcursesBackend::setClipboard(std::string_view utf8) {
  if (!impl_->started || impl_->suspended) return false;
  // The Linux console would print the sequence's text on the screen.
  const char* term = std::getenv("TERM");
  if (term == nullptr || std::strncmp(term, "linux", 5) == 0 || std::strcmp(term, "dumb") == 0)
    return false;
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string seq = "\x1b]52;c;";
  seq.reserve(seq.size() + (utf8.size() + 2) / 3 * 4 + 1);
  for (std::size_t i = 0; i < utf8.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, utf8.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = v << 8 | (k < n ? static_cast<std::uint8_t>(utf8[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) seq += k <= n ? kDigits[(v >> (18 - 6 * k)) & 0x3F] : '=';
  }
  seq += '\a';
  writeAll(seq.c_str());
  return true;
}

}  // namespace kit
