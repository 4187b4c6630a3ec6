#include "windows/msg_list_dialog.h"

#include "commands.h"
#include "session/app_state.h"
#include "session/msg_list_model.h"
#include "windows/color_text.h"
#include "windows/msg_list_box.h"

namespace editor {

TMsgListDialog::TMsgListDialog(const kit::TRect& bounds, std::string_view title)
    : kit::TDialog(bounds, title) {}

void TMsgListDialog::ShowMessage(int index) {
  if (!app.Packet || index < 0 || static_cast<std::size_t>(index) >= app.Packet->Messages.size())
    return;
  const packet::TPktMsg& msg = *app.Packet->Messages[static_cast<std::size_t>(index)];
  const std::string counter = MsgCounterText(index, app.Packet->Messages.size());
  if (subjectText) subjectText->Text = MsgSubjectText(msg);
  if (areaText) areaText->Text = MsgAreaText(msg);
  if (addressLine) addressLine->Text = MsgAddressLine(msg);
  if (counterText) {
    counterText->Text = counter;
    const int right = 66 + static_cast<int>(counter.size());
    if (counterText->origin.x + counterText->size.x < right)
      counterText->GrowTo(right - counterText->origin.x, counterText->size.y);
  }
  for (kit::TView* v :
       {static_cast<kit::TView*>(subjectText), static_cast<kit::TView*>(areaText),
        static_cast<kit::TView*>(addressLine), static_cast<kit::TView*>(counterText)})
    if (v) v->DrawView();
}

void TMsgListDialog::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evBroadcast && event.message.command == cmMsgPaneOpen) {
    ClearEvent(event);
    return;
  }
  // Keys, and clicks and wheel turns too: the details always name the
  // focused message.
  if (event.what & (kit::evKeyDown | kit::evMouseDown | kit::evMouseWheel)) {
    kit::TDialog::HandleEvent(event);
    if (app.HasMessages && listBox) {
      app.CurrentMsg = listBox->focused;
      ShowMessage(listBox->focused);
    }
    return;
  }
  kit::TDialog::HandleEvent(event);
}

}  // namespace editor
