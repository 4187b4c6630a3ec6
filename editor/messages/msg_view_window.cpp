/*
 * Viewer window that shows the session's current message and steps through the packet in place.
 * stepTo checks the index and makes it current, and review then fills the text view through
 * showText and broadcasts cmShowMsgHeader with fresh header values to the owner. showFound steps
 * to a search hit and marks it. Keys either step, toggle the kludges, post application commands or
 * are rewritten for the scroller. The message's set is kept in set_ so that the text and the
 * header box use the same one.
 */
#include "messages/msg_view_window.h"

#include <algorithm>

#include "commands.h"
#include "exchange/write_target.h"
#include "kit/desktop.h"
#include "kit/draw_buffer.h"
#include "kit/keys.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "messages/msg_text_view.h"
#include "session/packet_session.h"
#include "session/viewer_text.h"

namespace editor {

MsgHeaderBoxValues ViewerHeaderBoxValues(const packet::TPktMsg& msg, int index, std::size_t count,
                                         const packet::Charset* set) {
  // The title counts from 1: index 2 of 10 gives "Message #3/10".
  MsgHeaderBoxValues v =
      HeaderBoxValuesOf(FillMsgHeaderData(msg, kMsgSubjectMax),
                        "Message #" + std::to_string(index + 1) + "/" + std::to_string(count));
  v.attrText = packet::MsgAttrText(msg);
  // The date text is cut to the width of the date field.
  v.date = msg.dateText().substr(0, packet::kDateField);
  v.deleted = msg.deleted();
  v.set = set;
  return v;
}

void TMsgViewWindow::bell() {
  // Beeps only when sound is enabled in the settings and an application is running.
  if (settings_.option(cfSound) && kit::application) kit::application->backend().beep();
}

void TMsgViewWindow::showText() {
  const packet::TPktMsg* msg = session_.current();
  if (!msg) return;
  // The set is chosen from the message and the configured charsets, then used for both the row
  // layout and the drawing.
  set_ = &packet::CharsetOf(*msg, settings_.charsets);
  text->setRows(ViewerRows(*msg, settings_.option(cfShowKludges), settings_.option(cfCrByWords),
                           *set_, kit::cellWidth),
                *set_);
}

void TMsgViewWindow::review() {
  const packet::TPktMsg* msg = session_.current();
  if (!msg) return;
  // The owner is locked so that the text view and the header box are redrawn together.
  if (owner) owner->Lock();
  showText();
  const MsgHeaderBoxValues values =
      ViewerHeaderBoxValues(*msg, session_.currentMsg, session_.messageCount(), set_);
  // `values` lives only until review returns, so every receiver must use it during the broadcast.
  if (owner)
    kit::Message(owner, kit::evBroadcast, cmShowMsgHeader,
                 const_cast<MsgHeaderBoxValues*>(&values));
  if (owner) owner->Unlock();
}

void TMsgViewWindow::showFound(int index, const packet::TPktMsg& msg, const packet::MsgHit& hit) {
  // An index that cannot be stepped to leaves the current message and the marks unchanged.
  if (!stepTo(index)) return;
  std::string_view part;
  switch (hit.part) {
    case packet::MsgPart::Head:
      part = msg.head();
      break;
    case packet::MsgPart::Body:
      part = msg.body();
      break;
    case packet::MsgPart::Tail:
      part = msg.tail();
      break;
    default:
      return;  // the header box shows the field
  }
  // The view holds the message's rows as just laid out, each with the bytes it shows.
  text->highlight(ViewerRunsOf(text->rows(), hit.part, part, hit.offset, hit.length));
}

bool TMsgViewWindow::stepTo(int index) {
  // Refuses an index outside the packet, and also a slot for which the session gives no message.
  if (index < 0 || index > session_.lastMsgIndex() || !session_.message(index)) return false;
  session_.currentMsg = index;
  review();
  return true;
}

TMsgViewWindow::TMsgViewWindow(PacketSession& session, Settings& settings)
    : TMsgWindow(kit::TRect(-1, 6, 80, 24), "Viewing text", 0),
      session_(session),
      settings_(settings) {
  flags = kit::wfClose;
  vScrollBar = StandardScrollBar(kit::sbVertical | kit::sbHandleKeyboard);
  // The text fills the window inside its frame: the scene places the
  // window so that its bottom frame row lies below the desktop's last row,
  // and the text shows whole.
  kit::TRect inside = getExtent();
  // The text view takes the window's interior, one cell inside the frame on every side.
  inside.grow(-1, -1);
  text = Insert(std::make_unique<TMsgTextView>(inside, vScrollBar));
  showText();
}

void TMsgViewWindow::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kit::kbRight:
        if (stepTo(session_.currentMsg + 1)) {
          ClearEvent(event);
          return;
        }
        // At either end the key is not cleared: after the bell it goes on to
        // TMsgWindow::HandleEvent.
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
        // A command of 0 from WriteOutCommand posts nothing.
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
          // The message is marked or unmarked, then the viewer steps to the next one.
          session_.toggleDeleted(session_.currentMsg);
          stepTo(session_.currentMsg + 1);
        }
        return;
      case kit::kbAltR:
      case kit::kbCtrlF:
      case kit::kbCtrlL:
      case kit::kbCtrlP: {
        const std::uint16_t code = event.keyDown.keyCode;
        ClearEvent(event);
        // The application handles reply and search, so the key becomes a posted command.
        kit::application->PutEvent(kit::TEvent::command(code == kit::kbAltR    ? cmReplyMsg
                                                        : code == kit::kbCtrlF ? cmFindMsg
                                                        : code == kit::kbCtrlL ? cmFindNext
                                                                               : cmFindPrev));
        return;
      }
      case kit::kbAltV:
        ClearEvent(event);
        // The option in the shared settings is flipped, so it carries over to later messages.
        settings_.config.options ^= cfShowKludges;
        review();
        return;
      case kit::kbHome:
        // Home and End become Ctrl+PgUp and Ctrl+PgDn with the same shift state and pass on to the
        // base handler, which moves to the first or last line.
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
