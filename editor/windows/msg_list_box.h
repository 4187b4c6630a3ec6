// TMsgListBox: the message list of the packet window. Its items are the
// packet's messages (it does not own them); each line is made only when the
// row is drawn. Del marks the focused message through the session; Enter,
// F4, Ins and Alt+Ins ask the application to view, edit, write or import a
// message; a double click on an entry views it.
#pragma once

#include "kit/list_viewer.h"

namespace packet {
class TPacket;
}

namespace editor {

class PacketSession;

class TMsgListBox : public kit::TListBox {
 public:
  TMsgListBox(const kit::TRect& bounds, kit::TScrollBar* vScrollBar, PacketSession& session);

  // Shows the messages of `pkt` (nullptr: none).
  void SetPacket(const packet::TPacket* pkt);

  std::string GetText(int item, int maxLen) override;
  void HandleEvent(kit::TEvent& event) override;

 private:
  // Posts a command to the application and makes the focused message current.
  void postForFocused(std::uint16_t command);
  PacketSession& session_;
  const packet::TPacket* packet_ = nullptr;
};

}  // namespace editor
