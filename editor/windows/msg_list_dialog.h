// TMsgListDialog: the "Messages" pane of the packet window. After every key
// the counter, subject, area and address lines follow the list's focus; the
// counter's view only ever widens, so a shorter count leaves no gap.
#pragma once

#include "kit/dialog.h"
#include "packet/charset.h"

namespace editor {

class PacketSession;
class TColorText;
class TMsgListBox;

class TMsgListDialog : public kit::TDialog {
 public:
  // The subject and area show in each message's own set, as `charsets` chooses it.
  TMsgListDialog(const kit::TRect& bounds, std::string_view title, PacketSession& session,
                 const packet::CharsetRule& charsets);
  void HandleEvent(kit::TEvent& event) override;

  // Sets the four detail texts from message `index` of the open packet.
  void ShowMessage(int index);

  TColorText* subjectText = nullptr;
  TColorText* areaText = nullptr;  // absent for an empty packet
  TColorText* counterText = nullptr;
  TColorText* addressLine = nullptr;
  TMsgListBox* listBox = nullptr;

 private:
  PacketSession& session_;
  const packet::CharsetRule& charsets_;
};

}  // namespace editor
