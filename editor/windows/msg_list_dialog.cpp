/*
 * Keeps the Messages pane's detail lines in step with the list's focus. Keys, mouse clicks and
 * wheel turns go to the dialog first. The focused index then becomes the session's current
 * message, and ShowMessage refills the subject, area, address and counter from it and redraws
 * them. The pane also answers its open-pane broadcast, so other code can find it on the desktop.
 */
#include "windows/msg_list_dialog.h"

#include <algorithm>

#include "commands.h"
#include "session/msg_list_model.h"
#include "session/packet_session.h"
#include "windows/color_text.h"
#include "windows/msg_list_box.h"

namespace editor {

TMsgListDialog::TMsgListDialog(const kit::TRect& bounds, std::string_view title,
                               PacketSession& session, const packet::CharsetRule& charsets)
    : kit::TDialog(bounds, title), session_(session), charsets_(charsets) {}

void TMsgListDialog::ShowMessage(int index) {
  const packet::TPktMsg* found = session_.message(index);
  // An index the session has no message for leaves the details as they were.
  if (!found) return;
  const packet::TPktMsg& msg = *found;
  const std::string counter = MsgCounterText(index, session_.messageCount());
  const packet::Charset& set = packet::CharsetOf(msg, charsets_);
  if (subjectText) {
    subjectText->Text = MsgSubjectText(msg);
    subjectText->set = &set;
  }
  if (areaText) {
    areaText->Text = MsgAreaText(msg);
    areaText->set = &set;
  }
  if (addressLine) addressLine->Text = MsgAddressLine(msg);
  if (counterText) {
    counterText->Text = counter;
    // Widened as the text grows, never narrowed.
    const CounterColumns at = MsgCounterColumns(counter.size(), size.x);
    // Example: a counter needing columns 60 to 75 while the view spans 62 to 74 is moved to 60 to
    // 75, and a later, shorter counter keeps 60 to 75.
    const int left = std::min(counterText->origin.x, at.left);
    const int right = std::max(counterText->origin.x + counterText->size.x, at.right);
    if (left != counterText->origin.x || right != counterText->origin.x + counterText->size.x)
      counterText->Locate(kit::TRect(left, counterText->origin.y, right,
                                     counterText->origin.y + counterText->size.y));
  }
  for (kit::TView* v :
       {static_cast<kit::TView*>(subjectText), static_cast<kit::TView*>(areaText),
        static_cast<kit::TView*>(addressLine), static_cast<kit::TView*>(counterText)})
    if (v) v->DrawView();
}

void TMsgListDialog::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evBroadcast && event.message.command == cmMsgPaneOpen) {
    // Clearing the broadcast answers it, so the sender's Message call gets this pane back.
    ClearEvent(event);
    return;
  }
  // Keys, and clicks and wheel turns too: the details always name the
  // focused message.
  if (event.what & (kit::evKeyDown | kit::evMouseDown | kit::evMouseWheel)) {
    kit::TDialog::HandleEvent(event);
    if (session_.hasMessages() && listBox) {
      session_.currentMsg = listBox->focused;
      ShowMessage(listBox->focused);
    }
    return;
  }
  kit::TDialog::HandleEvent(event);
}

}  // namespace editor
