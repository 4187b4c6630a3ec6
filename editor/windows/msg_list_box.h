// TMsgListBox: the message list of the packet window. Its items are the
// packet's messages (it does not own them); each line is made only when the
// row is drawn. Enter, F4, Del, Ins and Alt+Ins ask the application to view,
// edit, mark, write or import a message; a double click on an entry views it.
#pragma once

#include "kit/list_viewer.h"

namespace packet {
class TPacket;
}

namespace editor {

class TMsgListBox : public kit::TListBox {
 public:
  TMsgListBox(const kit::TRect& bounds, kit::TScrollBar* vScrollBar);

  // Shows the messages of `pkt` (nullptr: none).
  void SetPacket(const packet::TPacket* pkt);

  std::string GetText(int item, int maxLen) override;
  void HandleEvent(kit::TEvent& event) override;

 private:
  // Posts a command to the application and makes the focused message current.
  void postForFocused(std::uint16_t command);
  const packet::TPacket* packet_ = nullptr;
};

}  // namespace editor
