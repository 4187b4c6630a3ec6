#include "messages/new_msg_window.h"

#include <algorithm>

#include "commands.h"
#include "messages/msg_editor.h"
#include "packet/pkt_msg.h"
#include "session/app_state.h"
#include "session/msg_store.h"

namespace editor {

namespace {

// Bytes of the lines at the start of `text` that begin with Ctrl+A.
std::size_t LeadingKludgeBytes(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == '\x01') {
    const std::size_t cr = text.find('\r', p);
    if (cr == std::string_view::npos) return text.size();
    p = cr + 1;
    if (p < text.size() && text[p] == '\n') ++p;
  }
  return p;
}

}  // namespace

std::size_t CursorAfterReload(std::string_view oldText, std::size_t cursor, std::size_t head,
                              std::size_t newLength) {
  const std::size_t lead = LeadingKludgeBytes(oldText);
  const std::size_t inBody = cursor > lead ? cursor - lead : 0;
  return std::min(head + inBody, newLength);
}

bool TNewMsgWindow::Save() {
  const bool first = !app.Appended;
  app.EditedText = editor->Text();
  const std::string before = app.EditedText;
  const std::size_t cursor = editor->model().cursor();
  if (!sendStore(first ? cmAppendMsg : cmStoreMsg)) return false;
  app.Appended = true;
  app.MsgsModified = true;
  const bool showKludges = app.Config.options & cfShowKludges;
  if (first && showKludges && app.Packet &&
      static_cast<std::size_t>(app.CurrentMsg) < app.Packet->Messages.size()) {
    // With kludges shown, a later save takes the control lines only from
    // the text, and the MSGID, INTL, FMPT, TOPT, PID, SEEN-BY and PATH lines
    // the append generated are not in it: so the text is reloaded from the
    // appended message, and those lines stay in it through every later
    // save. The cursor keeps its place in the body.
    const packet::TPktMsg& msg = *app.Packet->Messages[static_cast<std::size_t>(app.CurrentMsg)];
    const std::string text = EditorTextOf(msg, true, (app.Config.options & cfCrByWords) != 0);
    LoadText(text, CursorAfterReload(before, cursor, msg.head().size(), text.size()));
  }
  return true;
}

}  // namespace editor
