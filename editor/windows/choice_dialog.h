// TChoiceDialog: a small dialog of one column of buttons, one per choice.
// Down and Up move the focus like Tab and Shift+Tab, so the arrows walk the
// column.
#pragma once

#include <string_view>

#include "kit/dialog.h"

namespace editor {

class TChoiceDialog : public kit::TDialog {
 public:
  TChoiceDialog(const kit::TRect& bounds, std::string_view title);
  void HandleEvent(kit::TEvent& event) override;
};

}  // namespace editor
