#include "messages/new_msg_window.h"

#include <algorithm>

#include "commands.h"
#include "messages/msg_editor.h"
#include "packet/pkt_msg.h"
#include "session/app_state.h"
#include "session/msg_store.h"

namespace editor {

bool TNewMsgWindow::Save() {
  const bool first = !app.Appended;
  app.EditedText = editor->Text();
  const std::string saved = app.EditedText;
  const std::size_t cursor = editor->model().cursor();
  if (!sendStore(first ? cmAppendMsg : cmStoreMsg)) return false;
  app.Appended = true;
  app.MsgsModified = true;
  const bool showKludges = kludgesShown;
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
