// Times full redraws of an 80x25 screen: desktop, menu bar, status line and a
// few overlapping windows and dialogs with shadows, in the headless backend.
// Prints the mean time of one redraw (drawing every view and handing the
// screen to the backend).
#include <chrono>
#include <cstdio>
#include <string>

#include "kit/button.h"
#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/headless_backend.h"
#include "kit/input_line.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "kit/window.h"

int main() {
  using namespace kit;
  HeadlessBackend backend(80, 25);
  TApplication app(backend);
  app.Init();
  for (int i = 0; i < 4; ++i) {
    auto* w = new TWindow(TRect(i * 6, i * 3, 50 + i * 6, 14 + i * 3),
                          "Window " + std::to_string(i + 1), static_cast<short>(i + 1));
    for (int y = 1; y < 10; ++y)
      w->Insert(
          new TStaticText(TRect(1, y, 49, y + 1), std::string(40, static_cast<char>('a' + y))));
    deskTop->Insert(w);
  }
  auto* d = new TDialog(TRect(20, 5, 70, 18), "Dialog");
  for (int y = 0; y < 4; ++y) d->Insert(new TInputLine(TRect(12, 2 + y * 2, 45, 3 + y * 2), 60));
  d->Insert(new TButton(TRect(10, 10, 20, 12), "O~K~", cmOK, bfDefault));
  d->Insert(new TButton(TRect(25, 10, 35, 12), "Cancel", cmCancel, bfNormal));
  deskTop->Insert(d);

  const int rounds = 2000;
  app.RedrawAll();  // warm up
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) app.RedrawAll();
  const auto t1 = std::chrono::steady_clock::now();
  const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / rounds;
  std::printf(
      "kit: full 80x25 redraw (desktop, 4 windows, 1 dialog, menu bar, status line): %.1f us\n",
      us);
  return 0;
}
