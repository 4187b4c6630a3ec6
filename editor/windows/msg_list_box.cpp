/*
 * Draws the packet window's message list and turns its keys into session changes or posted
 * application commands. Each row's text is built from its message when the row is drawn. GetText
 * and DrawItemText first check that the packet shown is still the session's current one, so a list
 * that outlives its packet draws blank rows. DrawItemText lets the base list draw the plain line,
 * then paints the from and to names over it, decoded through each message's character set. Most
 * keys post a command and record the focused index as the session's current message before the
 * queued command is handled.
 */
#include "windows/msg_list_box.h"

#include <algorithm>

#include "kit/draw_buffer.h"

#include "commands.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "packet/packet.h"
#include "session/msg_list_model.h"
#include "session/packet_session.h"

namespace editor {

TMsgListBox::TMsgListBox(const kit::TRect& bounds, kit::TScrollBar* vScrollBar,
                         PacketSession& session, const packet::CharsetRule& charsets)
    : kit::TListBox(bounds, 1, vScrollBar), session_(session), charsets_(charsets) {}

void TMsgListBox::SetPacket(const packet::TPacket* pkt) {
  packet_ = pkt;
  // A null packet empties the list; otherwise the range is the message count.
  NewList(pkt ? static_cast<int>(pkt->Messages.size()) : 0);
}

// The whole line whatever maxLen says: the viewer shows what fits.
std::string TMsgListBox::GetText(int item, int /*maxLen*/) {
  // Only the session's current packet is shown: a list left over from a
  // packet that was since closed shows nothing rather than freed messages.
  if (!packet_ || packet_ != session_.packet()) return {};
  if (item < 0 || static_cast<std::size_t>(item) >= packet_->Messages.size()) return {};
  return MsgListLine(*packet_->Messages[static_cast<std::size_t>(item)]);
}

void TMsgListBox::DrawItemText(kit::TDrawBuffer& b, int item, int x, int indent, int room,
                               std::uint8_t color) {
  kit::TListBox::DrawItemText(b, item, x, indent, room, color);
  // Names are painted over the base text only when indent is zero; otherwise the base line stays
  // as drawn.
  if (indent != 0 || !packet_ || packet_ != session_.packet()) return;
  if (item < 0 || static_cast<std::size_t>(item) >= packet_->Messages.size()) return;
  const packet::TPktMsg& msg = *packet_->Messages[static_cast<std::size_t>(item)];
  const packet::Charset& set = packet::CharsetOf(msg, charsets_);
  // Each name over its field, as many of its characters as fit there.
  auto putName = [&](int at, std::string_view name) {
    // The width is the name field or what is left of the row, whichever is less. With room 30 and
    // a field starting at 25, at most 5 columns are drawn when the field is wider.
    const int width = std::min(static_cast<int>(kMsgListNameWidth), room - at);
    if (width <= 0) return;
    // A name ends at its first NUL byte, if it has one.
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    name_.clear();
    int columns = 0;
    for (std::size_t pos = 0; pos < name.size();) {
      const char32_t c = set.next(name, pos);
      const int w = kit::cellWidth(c);
      // Decoding stops at the first character wider than the columns left, so no character is
      // drawn partly.
      if (columns + w > width) break;
      columns += w;
      name_.push_back(c);
    }
    // The whole field is blanked first, so base-line text under it does not show past a short
    // name.
    b.moveChar(x + at, ' ', color, width);
    b.moveText(x + at, name_, color);
  };
  putName(1, msg.fromName());
  // The from field starts at column 1 and the to field two columns past the split.
  putName(static_cast<int>(kMsgListSplit) + 2, msg.toName());
}

void TMsgListBox::postForFocused(std::uint16_t command) {
  if (kit::application) kit::application->PutEvent(kit::TEvent::command(command));
  session_.currentMsg = focused;
}

void TMsgListBox::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evMouseDown && (event.mouse.eventFlags & kit::meDoubleClick)) {
    // A double click on an entry views it, as Enter does.
    const int at = itemAt(MakeLocal(event.mouse.where));
    kit::TListBox::HandleEvent(event);  // focuses the entry, follows the button up
    if (session_.hasMessages() && at >= 0 && at < range) postForFocused(cmViewMsg);
    return;
  }
  if (event.what == kit::evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kit::kbEnter:
        if (session_.hasMessages()) postForFocused(cmViewMsg);
        ClearEvent(event);
        return;
      case kit::kbF4:
        if (session_.hasMessages()) postForFocused(cmEditMsg);
        ClearEvent(event);
        return;
      case kit::kbDel:
        if (session_.hasMessages() && range > 0) {
          session_.currentMsg = focused;
          // Toggles the deleted mark, then steps focus down one unless this is the last entry, so
          // repeated Del presses mark a run of messages.
          session_.toggleDeleted(focused);
          if (focused < range - 1) FocusItem(focused + 1);
          DrawView();
        }
        ClearEvent(event);
        return;
      case kit::kbIns:
        // Unlike the other keys, Ins and Alt+Ins post without checking that the packet has
        // messages.
        postForFocused(cmNewMsg);
        ClearEvent(event);
        return;
      case kit::kbAltIns:
        postForFocused(cmImportMsg);
        ClearEvent(event);
        return;
      case kit::kbAltR:
        if (session_.hasMessages()) postForFocused(cmReplyMsg);
        ClearEvent(event);
        return;
      case kit::kbCtrlF:
        if (session_.hasMessages()) postForFocused(cmFindMsg);
        ClearEvent(event);
        return;
      case kit::kbCtrlL:
        if (session_.hasMessages()) postForFocused(cmFindNext);
        ClearEvent(event);
        return;
      case kit::kbCtrlP:
        if (session_.hasMessages()) postForFocused(cmFindPrev);
        ClearEvent(event);
        return;
      default:
        break;
    }
  }
  kit::TListBox::HandleEvent(event);
}

}  // namespace editor
