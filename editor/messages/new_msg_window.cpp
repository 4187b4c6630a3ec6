#include "messages/new_msg_window.h"

#include <algorithm>

#include "commands.h"
#include "messages/msg_editor.h"
#include "packet/pkt_msg.h"
#include "session/msg_store.h"

namespace editor {

TNewMsgWindow::TNewMsgWindow(const kit::TRect& bounds, std::string_view title, short number,
                             std::size_t bufSize, PacketSession& session, SceneFlags& scene,
                             MessageEdit draft)
    : TMsgEditWindow(bounds, title, number, bufSize, session, scene, std::move(draft), -1) {}

bool TNewMsgWindow::Save() {
  const bool first = !appended_;
  const MessageEdit edit = edited();
  const std::string& saved = edit.text;
  const std::size_t cursor = editor->model().cursor();
  const StoreResult result =
      first ? session_.appendMessage(edit) : session_.storeMessage(index_, edit);
  if (!result.stored()) {
    reportNotStored();
    return false;
  }
  index_ = static_cast<int>(result.index);
  appended_ = true;
  const bool showKludges = kludgesShown();
  if (first && showKludges) {
    // With kludges shown, a later save takes the control lines only from
    // the text, and the MSGID, INTL, FMPT, TOPT, PID, SEEN-BY and PATH lines
    // the append generated are not in it: so the text is reloaded from the
    // appended message, and those lines stay in it through every later
    // save. The cursor keeps its place in the body.
    reloadStored(saved, cursor, true, true);
  } else if (!showKludges && HoldsControlLine(saved)) {
    // As in the editor window: control lines typed into the text went into
    // the hidden head or tail, and must not be added again by a later save.
    reloadStored(saved, cursor, false, first);
  }
  return true;
}

}  // namespace editor
