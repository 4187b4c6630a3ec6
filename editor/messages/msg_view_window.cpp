#include "messages/msg_view_window.h"

#include <algorithm>

#include "commands.h"
#include "exchange/write_target.h"
#include "kit/desktop.h"
#include "kit/keys.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "messages/msg_terminal.h"
#include "session/app_state.h"

namespace editor {

namespace {

void Bell() {
  if ((app.Config.options & cfSound) && kit::application) kit::application->backend().beep();
}

// Shows message CurrentMsg again in a new viewer (after the step).
void Review() {
  app.Stepping = true;
  if (kit::application) kit::application->PutEvent(kit::TEvent::command(cmViewMsg));
}

bool StepTo(int index) {
  if (!app.Packet || index < 0 || index > app.LastMsgIndex ||
      static_cast<std::size_t>(index) >= app.Packet->Messages.size())
    return false;
  app.CurrentMsg = index;
  Review();
  return true;
}

}  // namespace

TMsgViewWindow::TMsgViewWindow(std::string_view text)
    : TMsgWindow(kit::TRect(-1, 6, 80, 24), "Viewing text", 0) {
  flags = kit::wfClose;
  vScrollBar = StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  // The text fills the window inside its frame: the scene places the
  // window so that its bottom frame row lies below the desktop's last row,
  // and the text shows whole.
  kit::TRect inside = getExtent();
  inside.grow(-1, -1);
  terminal = new TMsgTerminal(inside, vScrollBar, MsgTerminalBufSize(text.size()));
  terminal->HideCursor();
  Insert(terminal);
  terminal->write(text);
  terminal->ScrollTo(0, 0);
}

void TMsgViewWindow::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kit::kbRight:
        if (StepTo(app.CurrentMsg + 1)) {
          ClearEvent(event);
          return;
        }
        Bell();
        break;
      case kit::kbLeft:
        if (StepTo(app.CurrentMsg - 1)) {
          ClearEvent(event);
          return;
        }
        Bell();
        break;
      case kit::kbAltW:
      case kit::kbF7:
        ClearEvent(event);
        RunWriteTargetDialog();
        return;
      case kit::kbDel:
        ClearEvent(event);
        if (kit::MessageBox("\x03"
                            "Are you sure want to del/undel it?",
                            kit::mfConfirmation | kit::mfYesButton | kit::mfNoButton) ==
            kit::cmYes) {
          kit::Message(kit::application, kit::evCommand, cmDelUndel, nullptr);
          StepTo(app.CurrentMsg + 1);
        }
        return;
      case kit::kbAltV:
        ClearEvent(event);
        app.Config.options ^= cfShowKludges;
        Review();
        return;
      case kit::kbHome:
        event = kit::TEvent::key(kit::kbCtrlPgUp, event.keyDown.controlKeyState);
        break;
      case kit::kbEnd:
        event = kit::TEvent::key(kit::kbCtrlPgDn, event.keyDown.controlKeyState);
        break;
      default:
        break;
    }
  }
  TMsgWindow::HandleEvent(event);
}

}  // namespace editor
