#include "windows/text_window.h"

#include "commands.h"
#include "kit/commands.h"
#include "kit/scroll_bar.h"
#include "session/app_state.h"

namespace editor {

void TTextWindow::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evCommand && event.message.command == kit::cmClose &&
      (event.message.infoPtr == nullptr || event.message.infoPtr == this))
    app.CloseCascade = false;
  kit::TWindow::HandleEvent(event);
  if (event.what == kit::evBroadcast && event.message.command == cmKeysHelpOpen) ClearEvent(event);
}

TTextWindow* MakeTextWindow(const kit::TRect& bounds, std::string_view title, std::uint8_t flags,
                            const kit::TRect& termBounds, std::size_t bufSize,
                            std::string_view text) {
  auto* w = new TTextWindow(bounds, title, kit::wnNoNumber);
  w->flags = flags;
  kit::TScrollBar* bar = w->StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  auto* term = new kit::TTerminal(termBounds, nullptr, bar, bufSize);
  term->HideCursor();
  term->write(text);
  term->ScrollTo(0, 0);
  w->Insert(term);
  return w;
}

}  // namespace editor
