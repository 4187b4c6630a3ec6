// The header box shown above the viewer and the message editor, and the
// "Process" window shown while a message is read into either.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/dialog.h"
#include "kit/static_text.h"
#include "kit/window.h"
#include "packet/charset.h"
#include "session/msg_header_data.h"

namespace editor {

class TPaletteText;
class TMsgDataText;

struct MsgHeaderBoxValues {
  std::string title;  // "Message #3/10", "New Message"
  std::string from, origAddr, to, destAddr, subject;
  std::string area;      // shown on the bottom frame line when not empty
  std::string attrText;  // the attribute names
  // The date field: shown beside the attribute names (the viewer's box).
  // Without it the attribute names take the whole width (the editor's).
  std::optional<std::string> date;
  bool deleted = false;  // " *Deleted*" on the top frame line
  // The set the names, subject and area are written in; null: shown as the program's own
  // text.
  const packet::Charset* set = nullptr;
};

// The values the message header record gives (names, addresses, subject,
// area) under `title`; the attribute names, date and mark are the caller's.
MsgHeaderBoxValues HeaderBoxValuesOf(const TMsgHeaderData& h, std::string title);

// A dialog at (0,0)-(80,6) that only shows the values. It answers the
// broadcast cmShowMsgHeader by showing the values it carries, as a box
// built anew on them would show them, so the viewer steps to another
// message without building its windows again.
class TMsgHeaderBox : public kit::TDialog {
 public:
  // With a date line when `v.date` is given (the viewer's box); the other
  // boxes keep the layout they were built with.
  explicit TMsgHeaderBox(const MsgHeaderBoxValues& v);
  void HandleEvent(kit::TEvent& event) override;
  void show(const MsgHeaderBoxValues& v);

 private:
  TMsgDataText* from_;
  kit::TStaticText* origAddr_;
  TMsgDataText* to_;
  kit::TStaticText* destAddr_;
  TMsgDataText* subject_;
  TMsgDataText* area_;
  TPaletteText* attrText_;
  TPaletteText* date_ = nullptr;
  TPaletteText* deleted_;
};

// The window "Process" at (0,20)-(80,23) saying "Reading message. Please
// wait..."; not inserted.
std::unique_ptr<kit::TWindow> MakeProgressWindow();

}  // namespace editor
