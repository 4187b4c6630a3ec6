// TTextWindow: a window that shows a read-only text in a kit terminal view.
// Closing it leaves the other windows where they are (it clears the
// application's close-cascade flag), and it answers the broadcast
// cmKeysHelpOpen, so only one keys help window is ever open.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "kit/terminal.h"
#include "kit/window.h"
#include "windows/scene.h"

namespace editor {

class TTextWindow : public kit::TWindow {
 public:
  TTextWindow(const kit::TRect& bounds, std::string_view title, short number, SceneFlags& scene);
  void HandleEvent(kit::TEvent& event) override;

 private:
  SceneFlags& scene_;
};

// A TTextWindow at `bounds` with the window flags `flags`, holding a
// terminal of `bufSize` bytes at `termBounds` (inside the window) bound to
// the window's standard vertical scroll bar, cursor hidden, with `text`
// written into it and scrolled back to its top. Not inserted anywhere.
std::unique_ptr<TTextWindow> MakeTextWindow(const kit::TRect& bounds, std::string_view title,
                                            std::uint8_t flags, const kit::TRect& termBounds,
                                            std::size_t bufSize, std::string_view text,
                                            SceneFlags& scene);

}  // namespace editor
