// The header box shown above the viewer and the message editor, and the
// "Process" window shown while a message is read into either.
#pragma once

#include <optional>
#include <string>

#include "kit/dialog.h"
#include "kit/window.h"
#include "session/msg_header_data.h"

namespace editor {

struct MsgHeaderBoxValues {
  std::string title;  // "Message #3/10", "New Message"
  std::string from, origAddr, to, destAddr, subject;
  std::string area;      // shown on the bottom frame line when not empty
  std::string attrText;  // the attribute names
  // The date field: shown beside the attribute names (the viewer's box).
  // Without it the attribute names take the whole width (the editor's).
  std::optional<std::string> date;
  bool deleted = false;  // " *Deleted*" on the top frame line
};

// The values the message header record gives (names, addresses, subject,
// area) under `title`; the attribute names, date and mark are the caller's.
MsgHeaderBoxValues HeaderBoxValuesOf(const TMsgHeaderData& h, std::string title);

// A dialog at (0,0)-(80,6) that only shows the values; not inserted.
kit::TDialog* MakeMsgHeaderBox(const MsgHeaderBoxValues& v);

// The window "Process" at (0,20)-(80,23) saying "Reading message. Please
// wait..."; not inserted.
kit::TWindow* MakeProgressWindow();

}  // namespace editor
