// TMsgListBox: the message list of the packet window. Its items are the
// packet's messages (it does not own them); each line is made only when the
// row is drawn. Del marks the focused message through the session; Enter,
// F4, Ins and Alt+Ins ask the application to view, edit, write or import a
// message; a double click on an entry views it.
#pragma once

#include "kit/list_viewer.h"
#include "packet/charset.h"

namespace packet {
class TPacket;
}

namespace editor {

class PacketSession;

class TMsgListBox : public kit::TListBox {
 public:
  // The names are shown in each message's own set, as `charsets` chooses it.
  TMsgListBox(const kit::TRect& bounds, kit::TScrollBar* vScrollBar, PacketSession& session,
              const packet::CharsetRule& charsets);

  // Shows the messages of `pkt` (nullptr: none).
  void SetPacket(const packet::TPacket* pkt);

  std::string GetText(int item, int maxLen) override;
  // GetText's line, its names drawn as characters of the message's set.
  void DrawItemText(kit::TDrawBuffer& b, int item, int x, int indent, int room,
                    std::uint8_t color) override;
  void HandleEvent(kit::TEvent& event) override;

 private:
  // Posts a command to the application and makes the focused message current.
  void postForFocused(std::uint16_t command);
  PacketSession& session_;
  const packet::CharsetRule& charsets_;
  const packet::TPacket* packet_ = nullptr;
  std::u32string name_;  // the name being drawn
};

}  // namespace editor
