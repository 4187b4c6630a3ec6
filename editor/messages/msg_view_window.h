// TMsgViewWindow: the viewer's "Viewing text" window below the header box.
// It holds the message's text view and its scroll bar and takes the
// viewer's keys:
//   Right / Left   the next / previous message (the bell at either end)
//   Del            "Are you sure want to del/undel it?", then mark and step on
//   Alt+V          kludge lines shown or hidden, on the same message
//   Alt+W, F7      where to write the message out
//   Home / End     the first / last line of the text
#pragma once

#include <string_view>

#include "windows/msg_window.h"

namespace kit {
class TScrollBar;
}  // namespace kit

namespace editor {

class TMsgTerminal;

class TMsgViewWindow : public TMsgWindow {
 public:
  // At (-1,6)-(80,24), closing only, the text view inside the frame, its
  // buffer sized for `text` (lines joined by LF), scrolled to its top.
  explicit TMsgViewWindow(std::string_view text);

  void HandleEvent(kit::TEvent& event) override;

  TMsgTerminal* terminal = nullptr;
  kit::TScrollBar* vScrollBar = nullptr;
};

}  // namespace editor
