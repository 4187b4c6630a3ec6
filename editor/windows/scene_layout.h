// Where the windows of the desktop's scenes go: the packet window's two
// panes, and a message's header box above its viewer or editor window.
// Their bounds come from the desktop's size alone, by one rule for each
// window, so a scene looks the same whatever sizes the terminal went
// through to reach the one it has now.
//
// On the 80x23 desktop of an 80x25 screen every window has its classic
// bounds. A larger desktop gives the room to the messages pane, the viewer
// and the editor; the header boxes keep their six rows and only widen. A
// desktop narrower than 80 columns, or too low for a window's smallest
// useful height, leaves that window at its size for the smallest desktop
// it fits (the desktop shows what fits of it); no window ever disappears.
#pragma once

#include <cstdint>

#include "kit/geometry.h"

namespace kit {
class TView;
}  // namespace kit

namespace editor {

enum class ScenePart : std::uint8_t {
  HeaderPane,     // "Header information" of the packet window
  MessagesPane,   // "Messages" below it
  HeaderBox,      // the header box of a viewed, edited or new message
  MessageText,    // the viewer's or the editor's window below the header box
  AttributeList,  // the attribute keys shown below the message header dialog
};

// The desktop of an 80x25 screen, on which every window has its classic
// bounds.
inline constexpr kit::TPoint kClassicDesktop{80, 23};

// The bounds of `part` on a desktop `desk` cells large, in the desktop's
// coordinates.
kit::TRect SceneBounds(ScenePart part, kit::TPoint desk);

// Gives `view` the bounds of `part` on a desktop of `desk` cells and keeps
// it there as the desktop changes size. The view's inner views follow by
// their grow modes: a view built for the 80x23 desktop grows from there.
void PlaceInScene(kit::TView& view, ScenePart part, kit::TPoint desk);

}  // namespace editor
