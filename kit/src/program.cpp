#include "kit/program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/msgbox.h"
#include "kit/status_line.h"

namespace kit {

TProgram* application = nullptr;
TDeskTop* deskTop = nullptr;
TMenuBar* menuBar = nullptr;
TStatusLine* statusLine = nullptr;

int TProgram::appPalette = apColor;

bool EventSourceExhausted() {
  return application && application->backend().exhausted();
}

TProgram::TProgram(Backend& backend)
    : TGroup(TRect(0, 0, std::max(backend.size().x, 1), std::max(backend.size().y, 1))),
      backend_(backend) {
  ownScreen_.setCodePage(backend.codePage());
  ownScreen_.resize(size.x, size.y);
  TView::screen_ = &ownScreen_;
  state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
  options = 0;
  application = this;
}

TProgram::~TProgram() {
  Done();
  // Subviews go first, while the globals still name them; then forget them.
  Lock();
  while (!views().empty()) {
    TView* v = views().front();
    Remove(v);
    v->Done();
    delete v;
  }
  deskTop = nullptr;
  menuBar = nullptr;
  statusLine = nullptr;
  if (application == this) application = nullptr;
}

void TProgram::Init() {
  if (initialized_) return;
  initialized_ = true;
  InitDeskTop();
  InitStatusLine();
  InitMenuBar();
  Lock();
  if (deskTop) Insert(deskTop);
  if (statusLine) Insert(statusLine);
  if (menuBar) Insert(menuBar);
  Unlock();
  if (deskTop) SetCurrent(deskTop, SelectMode::normalSelect);
}

void TProgram::InitDeskTop() {
  TRect r = getExtent();
  r.a.y++;
  r.b.y--;
  if (r.b.y < r.a.y) r.b.y = r.a.y;
  deskTop = new TDeskTop(r);
}

void TProgram::InitMenuBar() {
  TRect r = getExtent();
  r.b.y = r.a.y + 1;
  menuBar = new TMenuBar(r, TMenu{});
}

void TProgram::InitStatusLine() {
  TRect r = getExtent();
  r.a.y = r.b.y - 1;
  statusLine = new TStatusLine(r, {TStatusDef(0, 0xFFFF, TStatusLine::StdStatusKeys())});
}

void TProgram::Run() {
  Init();
  RedrawAll();
  Execute();
  FlushScreen();
}

void TProgram::RunPending() {
  Init();
  for (;;) {
    if (pending_.empty() && backend_.exhausted()) break;
    TEvent e;
    GetEvent(e);
    if (e.what == evNothing) {
      if (pending_.empty() && backend_.exhausted()) break;
      continue;
    }
    HandleEvent(e);
    if (endState) break;
  }
  Idle();
  FlushScreen();
}

void TProgram::Done() {
  if (done_) return;
  done_ = true;
  backend_.suspend();
}

void TProgram::GetEvent(TEvent& event) {
  if (pending_.empty()) {
    if (backend_.takeResize()) SetScreenSize(backend_.size().x, backend_.size().y);
    // An idle pass before each read, not only when the user pauses: what
    // it does (the menu that opens on an empty desktop, the status line,
    // menus and buttons following the command set) must be done before the
    // next key is taken, or a key typed ahead meets the screen as it was
    // before the last one. What the pass posts comes first; then the
    // terminal is read, whatever the pass would post again.
    if (!idleDone_) {
      Idle();
      idleDone_ = true;
    }
  }
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else {
    // Menus, status items and buttons follow the command set before the
    // screen is shown and the next key is read (also after what the idle
    // pass posted): a key typed at once after a change (a menu hot key,
    // say) must meet the commands as they now are.
    if (statusLine) statusLine->Update();
    if (TakeCommandSetChanged()) Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    FlushScreen();
    if (!backend_.getEvent(event, backend_.exhausted() ? 0 : 50)) event = TEvent{};
    idleDone_ = false;
  }
  if (statusLine) {
    if ((event.what & evKeyDown) || ((event.what & evMouseDown) && FirstThat([&](TView* v) {
                                                                     return v->ContainsMouse(event);
                                                                   }) == statusLine))
      statusLine->HandleEvent(event);
  }
}

void TProgram::PutEvent(const TEvent& event) {
  pending_.push_back(event);
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    const char c = getAltChar(event.keyDown.keyCode);
    if (c >= '1' && c <= '9' && deskTop) {
      TEvent e = TEvent::broadcast(cmSelectWindowNum);
      e.message.infoLong = c - '0';
      deskTop->HandleEvent(e);
      if (e.what == evNothing) ClearEvent(event);
    }
  }
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (statusLine) statusLine->Update();
  if (TakeCommandSetChanged()) Message(this, evBroadcast, cmCommandSetChanged, nullptr);
}

const TPalette& TProgram::GetPalette() const {
  return standardAppPalette(appPalette);
}

std::uint8_t TProgram::AppColor(std::uint8_t n) const {
  const TPalette& p = GetPalette();
  if (n == 0 || n > p.size()) return errorAttr;
  return p[n];
}

namespace {

std::string exceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "Not enough memory: the last action was not done.";
  } catch (const std::exception& e) {
    return std::string("The last action failed: ") + e.what();
  } catch (...) {
    return "The last action failed.";
  }
}

}  // namespace

void TProgram::ExceptionCaught(std::exception_ptr error) {
  static bool reporting = false;
  if (reporting) return;  // the box itself failed: nothing more to try
  reporting = true;
  try {
    MessageBox("\x03" + exceptionText(error), mfError | mfOKButton);
  } catch (...) {
  }
  reporting = false;
}

TView* TProgram::ValidView(TView* p) {
  if (!p) return nullptr;
  if (!p->Valid(cmValid)) {
    Destroy(p);
    return nullptr;
  }
  return p;
}

std::uint16_t TProgram::ExecuteDialog(TDialog* d, void* data) {
  std::uint16_t c = cmCancel;
  if (TView* p = ValidView(d)) {
    if (data) p->SetData(data);
    c = deskTop ? deskTop->ExecView(p) : ExecView(p);
    if (c != cmCancel && data) p->GetData(data);
    Destroy(p);
  }
  return c;
}

TWindow* TProgram::InsertWindow(TWindow* w) {
  if (ValidView(w)) {
    if (!deskTop || deskTop->Valid(cmReleasedFocus)) {
      if (deskTop) deskTop->Insert(w);
      return w;
    }
    Destroy(w);
  }
  return nullptr;
}

void TProgram::SetPaletteMode(int mode) {
  appPalette = (mode >= apColor && mode <= apMonochrome) ? mode : apColor;
  RedrawAll();
}

void TProgram::Suspend() {
  backend_.suspend();
}

void TProgram::Resume() {
  backend_.resume();
  if (backend_.size() != size) SetScreenSize(backend_.size().x, backend_.size().y);
  RedrawAll();
}

void TProgram::DosShell() {
  Suspend();
  if (isatty(STDOUT_FILENO)) {
    std::fputs("Type EXIT to return...\n", stdout);
    std::fflush(stdout);
  }
  const char* sh = std::getenv("SHELL");
  if (!sh || !*sh) sh = "/bin/sh";
  // The shell owns the terminal while it runs; its Ctrl+C must not end us.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    execl(sh, sh, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  Resume();
}

void TProgram::SetScreenSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  ownScreen_.resize(width, height);
  Lock();
  ChangeBounds(TRect(0, 0, width, height));
  // The main views keep their places whatever the sizes went through: the
  // menu bar on the top line, the status line on the bottom one, the desktop
  // between them.
  if (menuBar && menuBar->owner == this) menuBar->ChangeBounds(TRect(0, 0, width, 1));
  if (statusLine && statusLine->owner == this)
    statusLine->ChangeBounds(TRect(0, height - 1, width, height));
  if (deskTop && deskTop->owner == this) {
    const int top = menuBar ? 1 : 0;
    const int bottom = std::max(top, statusLine ? height - 1 : height);
    deskTop->ChangeBounds(TRect(0, top, width, bottom));
  }
  Unlock();
  RedrawAll();
}

void TProgram::RedrawAll() {
  ownScreen_.fill(TScreenCell{' ', 0x07});
  Lock();
  Unlock();  // one full redraw
  FlushScreen();
}

void TProgram::placeCursor() {
  ownScreen_.cursorVisible = false;
  TView* v = this;
  while (auto* g = dynamic_cast<TGroup*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  if (v == this || !(v->state & sfCursorVis) || !(v->state & sfFocused)) return;
  TPoint p = v->cursor;
  if (!v->getExtent().contains(p)) return;
  for (TView* w = v; w->owner; w = w->owner) {
    if (!(w->state & sfVisible)) return;
    TGroup* o = w->owner;
    p += w->origin;
    if (!o->getExtent().contains(p)) return;
    for (TView* s : o->views()) {
      if (s == w) break;
      if ((s->state & sfVisible) && s->getBounds().contains(p)) return;
    }
  }
  ownScreen_.cursor = p + origin;
  ownScreen_.cursorVisible = true;
  ownScreen_.cursorInsert = (v->state & sfCursorIns) != 0;
}

void TProgram::FlushScreen() {
  placeCursor();
  backend_.flush(ownScreen_);
}

void TApplication::HandleEvent(TEvent& event) {
  TProgram::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmDosShell:
      DosShell();
      break;
    case cmTile:
      Tile();
      break;
    case cmCascade:
      Cascade();
      break;
    default:
      return;
  }
  ClearEvent(event);
}

void TApplication::Tile() {
  if (deskTop) deskTop->Tile(deskTop->getExtent());
}

void TApplication::Cascade() {
  if (deskTop) deskTop->Cascade(deskTop->getExtent());
}

}  // namespace kit
