#include "windows/scene_layout.h"

#include <algorithm>

#include "kit/view.h"

namespace editor {

namespace {

using kit::TPoint;
using kit::TRect;

// The header boxes and the message lines are laid out for 80 columns.
constexpr int kMinWidth = 80;
// The lowest desktops a window still fits whole: the messages pane needs a
// list row above its four lines of details, a message window one text row.
constexpr int kMinPaneDesk = 15;
constexpr int kMinTextDesk = 8;
// Rows of the header boxes (frame included) and the row the scenes' lower
// windows start on.
constexpr int kHeaderRows = 6;
constexpr int kMessagesTop = 7;

}  // namespace

TRect SceneBounds(ScenePart part, TPoint desk) {
  const int w = std::max(desk.x, kMinWidth);
  switch (part) {
    case ScenePart::HeaderPane:
    case ScenePart::HeaderBox:
      return TRect(0, 0, w, kHeaderRows);
    case ScenePart::MessagesPane:
      // Down to the row above the desktop's last, which stays free.
      return TRect(0, kMessagesTop, w, std::max(desk.y, kMinPaneDesk) - 1);
    case ScenePart::MessageText:
      // The left frame sits one column off the desktop and the bottom frame
      // one row below it, so the text starts in column 0 and its last row is
      // the desktop's.
      return TRect(-1, kHeaderRows, w, std::max(desk.y, kMinTextDesk) + 1);
    case ScenePart::AttributeList:
      // Six lines of keys below the 80-column header dialog, which does not
      // grow either.
      return TRect(0, 8, kMinWidth, 23);
  }
  return TRect(0, 0, w, desk.y);
}

void PlaceInScene(kit::TView& view, ScenePart part, TPoint desk) {
  view.placement = [part](TPoint ownerSize) { return SceneBounds(part, ownerSize); };
  const TRect r = SceneBounds(part, desk);
  if (r != view.getBounds()) view.ChangeBounds(r);
}

}  // namespace editor
