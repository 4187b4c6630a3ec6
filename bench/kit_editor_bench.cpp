// The kit's editor on a 64 KB buffer that starts with 60 KB of message text
// and fills up to 64 KB while the benchmark types. Times, through the
// event loop of a headless 80x25 application, each followed by the redraw
// and the hand-over of the screen:
//   typing a character at the end of the text,
//   typing a character in the middle (the gap moves there first),
//   PgDn through the whole text,
//   Ctrl+End / Ctrl+Home jumps between the two ends.
// Prints the mean time of one keystroke.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "kit/desktop.h"
#include "kit/edit_window.h"
#include "kit/editor.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/program.h"

namespace {

double perKeyUs(kit::HeadlessBackend& backend, kit::TApplication& app, int rounds,
                const std::function<void(int)>& push) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    push(i);
    app.RunPending();
  }
  const auto t1 = std::chrono::steady_clock::now();
  (void)backend;
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / rounds;
}

}  // namespace

int main() {
  using namespace kit;
  HeadlessBackend backend(80, 25);
  TApplication app(backend);
  app.Init();
  auto* w = new TEditWindow(deskTop->getExtent(), "Bench", 1, 64 * 1024);
  deskTop->Insert(w);
  TEditor* ed = w->editor;

  // 60 KB of message-like lines: quotes, blanks, text, CR line ends.
  std::string text;
  for (int i = 0; text.size() < 60 * 1024; ++i)
    text += (i % 5 == 0 ? " AB> quoted line number " : "Plain text of line number ") +
            std::to_string(i) + ", with some words\tand a tab.\r";
  text.resize(60 * 1024);
  ed->InsertBuffer(text, false, false);
  ed->SetCurPtr(0, false);
  app.RunPending();

  const int typeRounds = 4000;  // 4 KB typed: the buffer holds it
  backend.pushKey(kbCtrlEnd);
  app.RunPending();
  const double atEnd = perKeyUs(backend, app, typeRounds / 2, [&](int i) {
    backend.push(TEvent::key(static_cast<std::uint16_t>('a' + i % 26)));
  });
  ed->SetCurPtr(ed->BufLen() / 2, false);
  app.RunPending();
  const double inMiddle = perKeyUs(backend, app, typeRounds / 2, [&](int i) {
    backend.push(TEvent::key(static_cast<std::uint16_t>('a' + i % 26)));
  });

  backend.pushKey(kbCtrlHome);
  app.RunPending();
  const int lines = static_cast<int>(ed->model().lineCount());
  const int pages = lines / (ed->size.y - 1) + 1;
  const int pgRounds = 20 * pages;
  const double pgDn = perKeyUs(backend, app, pgRounds, [&](int i) {
    backend.pushKey(i % pages == pages - 1 ? kbCtrlHome : kbPgDn);
  });
  const double jumps = perKeyUs(
      backend, app, 2000, [&](int i) { backend.pushKey(i % 2 == 0 ? kbCtrlEnd : kbCtrlHome); });

  std::printf("kit editor: %zu-byte buffer, %zu bytes of text in %d lines, 80x25 screen\n",
              ed->BufSize(), ed->BufLen(), lines);
  std::printf("  type a character at the end + redraw:    %7.1f us\n", atEnd);
  std::printf("  type a character in the middle + redraw: %7.1f us\n", inMiddle);
  std::printf("  PgDn + redraw (through the whole text):  %7.1f us\n", pgDn);
  std::printf("  Ctrl+End / Ctrl+Home + redraw:           %7.1f us\n", jumps);
  return 0;
}
