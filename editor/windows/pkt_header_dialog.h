// TPktHeaderDialog: the "Header information" pane of the packet window. It
// answers the open-pane probe; applies its fields before the header is saved
// (the kit's Save, its "Save" button) and before it closes; and moves between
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

 private:
  bool applyForSave();
};

}  // namespace editor
