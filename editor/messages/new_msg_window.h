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

// Where the cursor goes when a text whose cursor stood at `cursor` in
// `oldText` is replaced by the appended message's editor text `newText`
// holding `head` bytes of kludge lines in front: the same place in the
// body. Lines at the start of the old text that began with Ctrl+A went
// into the head, so they count as part of it.
std::size_t CursorAfterReload(std::string_view oldText, std::size_t cursor, std::size_t head,
                              std::size_t newLength);

}  // namespace editor
