/*
 * A push button draws a face with a shadow, follows the mouse while held, and answers its hotkey,
 * Space while focused, and the cmDefault broadcast by turning a press into its command. Buttons
 * share the default role through cmGrabDefault and cmReleaseDefault broadcasts: a focused button
 * without bfDefault takes the role, and the bfDefault button gives it up until released. Whether
 * the button is disabled follows whether its command is enabled, checked again on each
 * cmCommandSetChanged.
 */
#include "kit/button.h"

#include <cctype>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

TButton::TButton(const TRect& bounds, std::string_view aTitle, std::uint16_t aCommand,
                 std::uint8_t aFlags)
    : TView(bounds),
      title(aTitle),
      command(aCommand),
      flags(aFlags),
      amDefault((aFlags & bfDefault) != 0) {
  // Pre- and post-processing let the button see keys the focused view does not take, which the
  // plain-letter hotkey test in HandleEvent depends on.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
  if (!CommandEnabled(aCommand)) state |= sfDisabled;
}

const TPalette& TButton::GetPalette() const {
  static const TPalette p{10, 11, 12, 13, 14, 14, 14, 15};
  return p;
}

void TButton::Draw() {
  drawState(false);
}

// Every row but the last is the face with a shadow cell at the left. When down, column 1 is shaded
// too, so the face moves right one cell. When up, the last column holds the shadow block. The last
// row is the bottom shadow.
void TButton::drawState(bool down) {
  TAttrPair cButton;
  if (state & sfDisabled) {
    cButton = GetColor(0x0404);
  } else {
    cButton = GetColor(0x0501);
    if (state & sfActive) {
      if (state & sfSelected)
        cButton = GetColor(0x0703);
      else if (amDefault)
        cButton = GetColor(0x0602);
    }
  }
  const std::uint8_t cShadow = MapColor(8);
  const std::uint8_t face = static_cast<std::uint8_t>(cButton);
  const int s = size.x - 1;
  const int titleRow = size.y / 2 - 1;
  TDrawBuffer b;
  for (int y = 0; y <= size.y - 2; ++y) {
    b.moveChar(0, ' ', face, size.x);
    b.putAttribute(0, cShadow);
    int i;
    if (down) {
      b.putAttribute(1, cShadow);
      i = 2;
    } else {
      b.putAttribute(s, cShadow);
      b.putChar(s, y == 0 ? 0xDC : 0xDB);
      i = 1;
    }
    if (y == titleRow && !title.empty()) {
      int l = 1;
      if (!(flags & bfLeftJust)) {
        // The title is centred within the face: with size.x 12 and a title 6 wide, s is 11 and l
        // is (11 - 6 - 1) / 2 = 2, drawn from column i + 2.
        l = (s - cstrLen(title) - 1) / 2;
        if (l < 1) l = 1;
      }
      b.moveCStr(i + l, title, cButton);
    }
    WriteLine(0, y, size.x, 1, b);
  }
  b.moveChar(0, ' ', cShadow, 2);
  b.moveChar(2, 0xDF, cShadow, s - 1);
  WriteLine(0, size.y - 1, size.x, 1, b);
}

void TButton::HandleEvent(TEvent& event) {
  TRect clickRect = getExtent();
  clickRect.a.x++;
  clickRect.b.x--;
  clickRect.b.y--;
  // Clicks on the margin or the shadow do nothing.
  if (event.what == evMouseDown && !clickRect.contains(MakeLocal(event.mouse.where)))
    ClearEvent(event);
  if (flags & bfGrabFocus) TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    if (!(state & sfDisabled)) {
      // This gives back the right column removed above, so while tracking, the pointer over that
      // column still counts as inside.
      clickRect.b.x++;
      bool down = false;
      TEvent e = event;
      do {
        const bool in = clickRect.contains(MakeLocal(e.mouse.where));
        if (down != in) {
          down = in;
          drawState(down);
        }
      } while (MouseEvent(e, evMouseMove));
      // The press counts only when the release happens inside the button, even after the pointer
      // left and came back.
      if (e.what == evMouseUp) down = clickRect.contains(MakeLocal(e.mouse.where));
      if (down) {
        Press();
        drawState(false);
      }
    }
    ClearEvent(event);
    return;
  }
  if (!(flags & bfGrabFocus)) TView::HandleEvent(event);
  switch (event.what) {
    case evKeyDown: {
      const char c = hotKey(title);
      // Alt plus the hotkey works at any time, the bare hotkey only in the owner's post-process
      // phase, and Space only while the button is focused.
      if ((c && event.keyDown.keyCode == getAltCode(c)) ||
          (c && owner && owner->phase == phPostProcess &&
           std::toupper(event.keyDown.charCode) == static_cast<unsigned char>(c)) ||
          ((state & sfFocused) && event.keyDown.charCode == ' ')) {
        if (!(state & sfDisabled)) Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault && !(state & sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if (flags & bfDefault) {
            // Another button's grab takes the default look away from the bfDefault button, and its
            // release gives it back.
            amDefault = event.message.command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged: {
          const bool off = !CommandEnabled(command);
          if (off != ((state & sfDisabled) != 0)) {
            SetState(sfDisabled, off);
            DrawView();
          }
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void TButton::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfSelected | sfActive)) DrawView();
  if (aState & sfFocused) MakeDefault(enable);
}

void TButton::MakeDefault(bool enable) {
  // The bfDefault button never broadcasts itself and only follows the others.
  if (flags & bfDefault) return;
  Message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault = enable;
  DrawView();
}

void TButton::Press() {
  Message(owner, evBroadcast, cmRecordHistory, nullptr);
  if (flags & bfBroadcast) {
    Message(owner, evBroadcast, command, this);
  } else {
    PutEvent(TEvent::command(command, this));
  }
}

}  // namespace kit
