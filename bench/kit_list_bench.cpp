// Scrolling a 100,000-item list box in the headless backend: each step is one
// key event handled, the list redrawn, and the 80x25 screen shown (copied to
// the backend), as the program does for every key. Prints the time per step.
// Also times writing lines into a shown 20480-byte terminal view (each line
// scrolls to the end and redraws) once the buffer has started to drop lines.
// Usage: kit_list_bench [steps]   (default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/list_viewer.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/terminal.h"
#include "kit/window.h"

namespace {

// Rows built like the message list: 74 columns with a divider in the middle.
class BigList : public kit::TListBox {
 public:
  using kit::TListBox::TListBox;
  std::string GetText(int item, int) override {
    ++calls;
    std::string s(74, ' ');
    const std::string from = "Sender " + std::to_string(item);
    const std::string to = "Receiver " + std::to_string(item * 7 % 100000);
    s.replace(1, from.size(), from);
    s[37] = '\xB3';
    s.replace(39, to.size(), to);
    return s;
  }
  long calls = 0;
};

struct Run {
  const char* name;
  std::uint16_t forward;
  std::uint16_t back;
};

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int items = 100000;
  kit::HeadlessBackend backend(80, 25);
  kit::TApplication app(backend);
  app.Init();
  auto* d = new kit::TDialog(kit::TRect(0, 7, 80, 22), "Messages");
  auto* bar = new kit::TScrollBar(kit::TRect(78, 1, 79, 10));
  d->Insert(bar);
  auto* list = new BigList(kit::TRect(1, 1, 78, 10), 1, bar);
  d->Insert(list);
  list->NewList(items);
  kit::deskTop->Insert(d);
  d->SelectNext(false);
  app.RedrawAll();
  app.RunPending();

  const Run runs[] = {
      {"Down", kit::kbDown, kit::kbUp},
      {"PgDn", kit::kbPgDn, kit::kbPgUp},
      {"Ctrl+PgDn/Ctrl+PgUp", kit::kbCtrlPgDn, kit::kbCtrlPgUp},
  };
  std::printf("list of %d items, %d steps each, one redraw and screen flush per step\n", items,
              steps);
  for (const Run& r : runs) {
    list->FocusItemNum(0);
    app.RunPending();
    list->calls = 0;
    const int flushesBefore = backend.flushes();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
      // Forward until the end, then back: every step moves the focus.
      const bool atEnd = list->focused == items - 1;
      const bool atStart = list->focused == 0;
      static bool forward = true;
      if (atEnd) forward = false;
      if (atStart) forward = true;
      backend.pushKey(forward ? r.forward : r.back);
      app.RunPending();
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    std::printf("%-22s %8.2f us/step  (%ld texts asked, %.1f per step; %d flushes; focus now %d)\n",
                r.name, us / steps, list->calls, static_cast<double>(list->calls) / steps,
                backend.flushes() - flushesBefore, list->focused);
  }
  // A full redraw of the whole screen, for comparison.
  const int redraws = std::max(steps / 10, 1);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < redraws; ++i) app.RedrawAll();
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("%-22s %8.2f us/redraw\n", "full-screen redraw",
              std::chrono::duration<double, std::micro>(t1 - t0).count() / redraws);

  // Terminal: a window like a message viewer, lines of 72 characters.
  auto* w = new kit::TWindow(kit::TRect(0, 5, 80, 23), "Viewing text", kit::wnNoNumber);
  auto* vbar = w->StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  auto* term = new kit::TTerminal(kit::TRect(1, 1, 79, 17), nullptr, vbar, 20480);
  w->Insert(term);
  kit::deskTop->Insert(w);
  const std::string text(72, 'x');
  for (int i = 0; i < 1000; ++i) term->write(text + "\r\n");  // fill and start dropping
  const int lines = steps;
  const auto t2 = std::chrono::steady_clock::now();
  for (int i = 0; i < lines; ++i) term->write(text + "\r\n");
  const auto t3 = std::chrono::steady_clock::now();
  std::printf("%-22s %8.2f us/line  (%d lines held, %zu bytes)\n", "terminal write+redraw",
              std::chrono::duration<double, std::micro>(t3 - t2).count() / lines, term->LineCount(),
              term->BytesUsed());
  app.Done();
  return 0;
}
