/*
 * Implements a framed, selectable window that grows relative to its owner and casts a shadow. It
 * inserts its frame when built and acts on resize, close and zoom commands meant for it. Tab and
 * Shift+Tab move focus among its views. Its window commands are enabled while it is selected and
 * disabled when it is not. SizeLimits never lets it shrink below minWinSize.
 */
#include "kit/window.h"

#include "kit/frame.h"
#include "kit/keys.h"
#include "kit/scroll_bar.h"

namespace kit {

TPoint TWindow::minWinSize{16, 6};

// zoomRect starts as the initial bounds, so the first zoom back from full size returns there.
TWindow::TWindow(const TRect& bounds, std::string_view aTitle, short aNumber)
    : TGroup(bounds), zoomRect(getBounds()), number(aNumber), title(aTitle) {
  state |= sfShadow;
  options |= ofSelectable | ofTopSelect;
  growMode = gfGrowAll | gfGrowRel;
  frame = new TFrame(getExtent());
  Insert(frame);
}

void TWindow::Close() {
  if (Valid(cmClose)) {
    frame = nullptr;
    Destroy(this);
  }
}

std::string TWindow::GetTitle(int) {
  return title;
}

void TWindow::Zoom() {
  TPoint minS, maxS;
  SizeLimits(minS, maxS);
  // This is a toggle. At any size other than the maximum, the current bounds are saved and the
  // window fills the owner from (0,0). At maximum size it goes back to zoomRect.
  if (size != maxS) {
    zoomRect = getBounds();
    Locate(TRect(0, 0, maxS.x, maxS.y));
  } else {
    Locate(zoomRect);
  }
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t aOptions) {
  const TRect r = getExtent();
  // A vertical bar takes the right column without the corner rows. A horizontal bar takes the
  // bottom row, two cells in from each side.
  TRect b = (aOptions & sbVertical) ? TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                    : TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  auto* s = new TScrollBar(b);
  Insert(s);
  if (aOptions & sbHandleKeyboard) s->options |= ofPostProcess;
  return s;
}

const TPalette& TWindow::GetPalette() const {
  static const TPalette blue = TPalette::range(8, 8);
  static const TPalette cyan = TPalette::range(16, 8);
  static const TPalette gray = TPalette::range(24, 8);
  switch (palette) {
    case wpCyanWindow:
      return cyan;
    case wpGrayWindow:
      return gray;
    default:
      return blue;
  }
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand) {
    // A null infoPtr addresses any window that handles the command. Otherwise only the named
    // window acts.
    const bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
    switch (event.message.command) {
      case cmResize:
        if ((flags & (wfMove | wfGrow)) && forMe && owner) {
          TPoint minS, maxS;
          SizeLimits(minS, maxS);
          TEvent e = event;
          // Passing a key event sends DragView into its keyboard branch. The original event is
          // cleared so nothing else acts on it.
          e.what = evKeyDown;  // keyboard dragging
          ClearEvent(event);
          DragView(e, static_cast<std::uint8_t>(dragMode | (flags & (wfMove | wfGrow))),
                   owner->getExtent(), minS, maxS);
        }
        break;
      case cmClose:
        if ((flags & wfClose) && forMe) {
          ClearEvent(event);
          if (!(state & sfModal)) {
            Close();
          } else {
            // A modal window queues cmCancel instead of destroying itself.
            PutEvent(TEvent::command(cmCancel));
          }
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) && forMe) {
          Zoom();
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      FocusNext(false);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      FocusNext(true);
      ClearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
             event.message.infoLong == number && number != wnNoNumber && (options & ofSelectable)) {
    Select();
    ClearEvent(event);
  }
}

void TWindow::SetState(std::uint16_t aState, bool enable) {
  // Selection also toggles sfActive through this same override. The window's command set follows
  // the selection.
  TGroup::SetState(aState, enable);
  if (aState & sfSelected) {
    SetState(sfActive, enable);
    TCommandSet cmds;
    cmds += cmNext;
    cmds += cmPrev;
    if (flags & (wfGrow | wfMove)) cmds += cmResize;
    if (flags & wfClose) cmds += cmClose;
    if (flags & wfZoom) cmds += cmZoom;
    TCommandSet now;
    GetCommands(now);
    if (enable)
      now.enableCmd(cmds);
    else
      now.disableCmd(cmds);
    SetCommands(now);
  }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TView::SizeLimits(min, max);
  // The owner's size stays the maximum. Only the minimum is raised.
  min = minWinSize;
}

}  // namespace kit
