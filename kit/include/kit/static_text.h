// TStaticText: text that wraps at blanks; a line starting with byte 3 is
// centred, and CR, LF or CR LF break lines.
#pragma once

#include <string>
#include <string_view>

#include "kit/view.h"

namespace kit {

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string_view text);
  void Draw() override;
  const TPalette& GetPalette() const override;
  virtual std::string GetText();

  std::string text;
};

// TLabel: a one-line text naming another view (its link). The ~hotkey~ (with
// Alt, or alone after the focused view passed on the key) and a click focus
// the link; the label lights up while the link is focused.
class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string_view text, TView* link);
  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;

  TView* link;
  bool light = false;

 private:
  void focusLink(TEvent& event);
};

}  // namespace kit
