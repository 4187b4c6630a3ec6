// TMsgWindow: the window type of the viewer and the message editor. Its
// palette has the eight blue-window entries followed by three of QUAVERN's
// own application entries, so the text views inside can colour origin
// lines, kludges and quoted text:
//   1-8  frame passive, frame active, frame icons, scroll bar page, scroll
//        bar icons, normal text, selected text, tear line
//   9    origin line   (application entry 130)
//   10   kludges       (131)
//   11   quoted text   (132)
// The text views map their six entries (normal, selected, tear line,
// origin, kludges, quoted) onto entries 6 to 11 of this palette.
#pragma once

#include <string_view>

#include "kit/window.h"

namespace editor {

class TMsgWindow : public kit::TWindow {
 public:
  using kit::TWindow::TWindow;
  const kit::TPalette& GetPalette() const override;
};

// The six entries of a message text view, as indices into the view's own
// palette (which maps them onto its TMsgWindow's entries 6 to 11).
enum MsgTextColor : std::uint8_t {
  mcNormal = 1,
  mcSelected = 2,
  mcTearLine = 3,
  mcOrigin = 4,
  mcKludge = 5,
  mcQuote = 6,
};
const kit::TPalette& MsgTextPalette();

}  // namespace editor
