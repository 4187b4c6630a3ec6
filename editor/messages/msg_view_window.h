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
#include "windows/scene.h"

namespace kit {
class TScrollBar;
class TView;
}  // namespace kit

namespace editor {

class PacketSession;
struct Settings;
class TMsgTerminal;

// The rows of the text view: the window's rows below its top frame, its
// bottom frame row included (17), cut to what the desktop shows (16 on a
// 25-row screen, whose desktop ends on the row above the window's bottom
// frame). A text view no taller than what shows pages by what is seen
// (PgDn skips no line) and End brings the last line into sight.
int MsgTextRows(const kit::TView* desk);

class TMsgViewWindow : public TMsgWindow {
 public:
  // At (-1,6)-(80,24), closing only, the text view (from (1,1), MsgTextRows
  // high) sized for `text` (lines joined by LF) and scrolled to its top.
  // It shows the session's current message.
  TMsgViewWindow(std::string_view text, PacketSession& session, Settings& settings,
                 SceneFlags& scene);

  void HandleEvent(kit::TEvent& event) override;

  TMsgTerminal* terminal = nullptr;
  kit::TScrollBar* vScrollBar = nullptr;

 private:
  void bell();
  // Shows the current message again in a new viewer (after a step).
  void review();
  bool stepTo(int index);

  PacketSession& session_;
  Settings& settings_;
  SceneFlags& scene_;
};

}  // namespace editor
