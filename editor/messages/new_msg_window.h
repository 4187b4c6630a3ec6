// TNewMsgWindow: the editor window of a new message. Its first save
// appends the message to the packet; every later one replaces it.
#pragma once

#include "messages/msg_edit_window.h"

namespace editor {

class TNewMsgWindow : public TMsgEditWindow {
 public:
  using TMsgEditWindow::TMsgEditWindow;

  // The first save sends cmAppendMsg and sets app.Appended; later ones
  // send cmStoreMsg. Answers whether the packet took the message.
  bool Save() override;
};

}  // namespace editor
