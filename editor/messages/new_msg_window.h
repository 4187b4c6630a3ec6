// TNewMsgWindow: the editor window of a new message. Its first save
// appends the message to the packet; every later one replaces it.
#pragma once

#include "messages/msg_edit_window.h"

namespace editor {

class TNewMsgWindow : public TMsgEditWindow {
 public:
  // A new message for the session's packet; it has no index until the
  // first save appends it.
  TNewMsgWindow(const kit::TRect& bounds, std::string_view title, short number, std::size_t bufSize,
                PacketSession& session, SceneFlags& scene, MessageEdit draft);

  // The first save appends the message; later ones store over it. Answers
  // whether the packet took the message.
  bool Save() override;
  // The message went into the packet (the first save did).
  bool appended() const { return appended_; }

 private:
  bool appended_ = false;
};

}  // namespace editor
