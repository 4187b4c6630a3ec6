// TDialog: a window for controls. Esc cancels, Enter presses the default
// button, and a modal dialog ends on cmOK, cmCancel, cmYes or cmNo.
#pragma once

#include "kit/window.h"

namespace kit {

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;
};

}  // namespace kit
