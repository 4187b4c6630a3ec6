// TPktHeaderDialog: the "Header information" pane of the packet window. It
// answers the open-pane probe, asks the application to save the header on
// the kit's Save, to apply its fields before it closes, and moves between
// its fields with Up and Down as with Shift+Tab and Tab.
#pragma once

#include "kit/dialog.h"

namespace editor {

class TPktHeaderDialog : public kit::TDialog {
 public:
  TPktHeaderDialog(const kit::TRect& bounds, std::string_view title);
  void HandleEvent(kit::TEvent& event) override;
  // Forgets the application's references to the pane and its product line.
  void Done() override;
};

}  // namespace editor
