// TMsgViewWindow: the viewer's "Viewing text" window below the header box.
// It holds the message's text view and its scroll bar and takes the
// viewer's keys:
//   Right / Left   the next / previous message (the bell at either end)
//   Del            "Are you sure want to del/undel it?", then mark and step on
//   Alt+V          kludge lines shown or hidden, on the same message
//   Alt+W, F7      where to write the message out
//   Home / End     the first / last line of the text
// Stepping shows the other message in place: the text view takes its rows
// and the header box its values (broadcast cmShowMsgHeader); no window is
// built again.
#pragma once

#include <cstddef>

#include "messages/msg_header_box.h"
#include "packet/msg_search.h"
#include "packet/pkt_msg.h"
#include "session/msg_header_data.h"
#include "windows/msg_window.h"

namespace kit {
class TScrollBar;
}  // namespace kit

namespace editor {

class PacketSession;
struct Settings;
class TMsgTextView;

class TMsgViewWindow : public TMsgWindow {
 public:
  // At (-1,6)-(80,24), closing only, the text view inside the frame; it
  // shows the session's current message.
  TMsgViewWindow(PacketSession& session, Settings& settings);

  void HandleEvent(kit::TEvent& event) override;

  // The session's current message laid out in the text view (with its
  // kludges when the settings say so), scrolled to its top.
  void showText();
  // Steps to message `index` and marks the first place in its text where
  // `hit` (a match of a search in `msg`) shows, scrolled into view; a match
  // in a field of the header, or in a kludge hidden from the text, marks
  // nothing.
  void showFound(int index, const packet::TPktMsg& msg, const packet::MsgHit& hit);

  TMsgTextView* text = nullptr;
  kit::TScrollBar* vScrollBar = nullptr;

 private:
  void bell();
  // Makes message `index` the current one and shows it: text and header box.
  bool stepTo(int index);
  // Shows the current message again (the kludges were turned on or off).
  void review();

  PacketSession& session_;
  Settings& settings_;
  // The set of the message shown.
  const packet::Charset* set_ = nullptr;
};

// The header box of the viewer for message `index` of `count`, its names, subject and area
// in `set` (null: as the program's own text).
MsgHeaderBoxValues ViewerHeaderBoxValues(const packet::TPktMsg& msg, int index, std::size_t count,
                                         const packet::Charset* set = nullptr);

}  // namespace editor
