/*
 * Builds a window that shows a read-only text in a terminal view and keeps the shared
 * close-cascade flag in step with it. HandleEvent clears that flag when a close is aimed at this
 * window, before the base window runs the close, and clears the cmKeysHelpOpen broadcast once the
 * base has seen it.
 */
#include "windows/text_window.h"

#include "commands.h"
#include "kit/commands.h"
#include "kit/scroll_bar.h"

namespace editor {

TTextWindow::TTextWindow(const kit::TRect& bounds, std::string_view title, short number,
                         SceneFlags& scene)
    : kit::TWindow(bounds, title, number), scene_(scene) {}

void TTextWindow::HandleEvent(kit::TEvent& event) {
  // A cmClose with no target or with this window as target closes this window, so the flag is
  // cleared first to keep the close from reaching the other windows.
  if (event.what == kit::evCommand && event.message.command == kit::cmClose &&
      (event.message.infoPtr == nullptr || event.message.infoPtr == this))
    scene_.closeCascade = false;
  kit::TWindow::HandleEvent(event);
  if (event.what == kit::evBroadcast && event.message.command == cmKeysHelpOpen) ClearEvent(event);
}

std::unique_ptr<TTextWindow> MakeTextWindow(const kit::TRect& bounds, std::string_view title,
                                            std::uint8_t flags, const kit::TRect& termBounds,
                                            std::size_t bufSize, std::string_view text,
                                            SceneFlags& scene) {
  auto w = std::make_unique<TTextWindow>(bounds, title, kit::wnNoNumber, scene);
  w->flags = flags;
  kit::TScrollBar* bar = w->StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  // No horizontal bar (nullptr); the vertical bar also takes the keyboard.
  auto term = std::make_unique<kit::TTerminal>(termBounds, nullptr, bar, bufSize);
  term->HideCursor();
  term->write(text);
  // Back to the top after writing, so the text opens at its first line.
  term->ScrollTo(0, 0);
  w->Insert(std::move(term));
  return w;
}

}  // namespace editor
