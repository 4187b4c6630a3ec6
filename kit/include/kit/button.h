// TButton: a push button with a shadow. Pressing it posts its command (or
// broadcasts it with bfBroadcast); it is disabled while its command is.
#pragma once

#include <string>
#include <string_view>

#include "kit/view.h"

namespace kit {

enum : std::uint8_t {
  bfNormal = 0x00,
  bfDefault = 0x01,  // pressed by Enter anywhere in the dialog
  bfLeftJust = 0x02,
  bfBroadcast = 0x04,
  bfGrabFocus = 0x08,
};

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  virtual void Press();
  void MakeDefault(bool enable);

  std::string title;
  std::uint16_t command;
  std::uint8_t flags;
  bool amDefault;

 private:
  void drawState(bool down);
};

}  // namespace kit
