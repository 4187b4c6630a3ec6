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
#include "session/packet_session.h"

namespace editor {

void TMsgViewWindow::bell() {
  if (settings_.option(cfSound) && kit::application) kit::application->backend().beep();
}

void TMsgViewWindow::review() {
  scene_.stepping = true;
  if (kit::application) kit::application->PutEvent(kit::TEvent::command(cmViewMsg));
}

bool TMsgViewWindow::stepTo(int index) {
  if (index < 0 || index > session_.lastMsgIndex() || !session_.message(index)) return false;
  session_.currentMsg = index;
  review();
  return true;
}

int MsgTextRows(const kit::TView* desk) {
  // The rows from below the top frame to the bottom frame row, which the
  // text covers; fewer when the desktop ends above the window's bottom.
  constexpr int kTop = 6, kBottom = 24;
  int rows = kBottom - kTop - 1;
  if (desk) rows = std::min(rows, desk->size.y - kTop - 1);
  return std::max(rows, 1);
}

TMsgViewWindow::TMsgViewWindow(std::string_view text, PacketSession& session, Settings& settings,
                               SceneFlags& scene)
    : TMsgWindow(kit::TRect(-1, 6, 80, 24), "Viewing text", 0),
      session_(session),
      settings_(settings),
      scene_(scene) {
  flags = kit::wfClose;
  vScrollBar = StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  terminal = new TMsgTerminal(kit::TRect(1, 1, 80, 1 + MsgTextRows(kit::deskTop)), vScrollBar,
                              MsgTerminalBufSize(text.size()));
  terminal->HideCursor();
  Insert(terminal);
  terminal->write(text);
  terminal->ScrollTo(0, 0);
}

void TMsgViewWindow::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kit::kbRight:
        if (stepTo(session_.currentMsg + 1)) {
          ClearEvent(event);
          return;
        }
        bell();
        break;
      case kit::kbLeft:
        if (stepTo(session_.currentMsg - 1)) {
          ClearEvent(event);
          return;
        }
        bell();
        break;
      case kit::kbAltW:
      case kit::kbF7:
        ClearEvent(event);
        if (const std::uint16_t command =
                WriteOutCommand(RunWriteTargetDialog(settings_.printer.isOpen())))
          kit::application->PutEvent(kit::TEvent::command(command));
        return;
      case kit::kbDel:
        ClearEvent(event);
        if (kit::MessageBox("\x03"
                            "Are you sure want to del/undel it?",
                            kit::mfConfirmation | kit::mfYesButton | kit::mfNoButton) ==
            kit::cmYes) {
          session_.toggleDeleted(session_.currentMsg);
          stepTo(session_.currentMsg + 1);
        }
        return;
      case kit::kbAltV:
        ClearEvent(event);
        settings_.config.options ^= cfShowKludges;
        review();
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
