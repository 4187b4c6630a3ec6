// TWindow: a framed group with title, number and the window commands.
#pragma once

#include <string>
#include <string_view>

#include "kit/group.h"

namespace kit {

// Declares TWindow, a TGroup with a title, a number, a zoom rectangle and a frame, whose flags
// choose which of the move, grow, close and zoom commands apply, plus StandardScrollBar to add
// scroll bars.
class TFrame;
class TScrollBar;

// TWindow::flags.
enum : std::uint8_t {
  wfMove = 0x01,
  wfGrow = 0x02,
  wfClose = 0x04,
  wfZoom = 0x08,
};

inline constexpr short wnNoNumber = 0;

// TWindow::StandardScrollBar options.
enum : std::uint16_t {
  // sbHorizontal is zero, so a horizontal bar is asked for by leaving sbVertical unset, and
  // sbHandleKeyboard is ORed onto either.
  sbHorizontal = 0x0000,
  sbVertical = 0x0001,
  sbHandleKeyboard = 0x0002,
};

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string_view title, short number);

  virtual void Close();
  virtual std::string GetTitle(int maxSize);
  virtual void Zoom();
  TScrollBar* StandardScrollBar(std::uint16_t aOptions);

  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;

  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect zoomRect;
  short number = wnNoNumber;
  int palette = wpBlueWindow;
  TFrame* frame = nullptr;
  std::string title;

  static TPoint minWinSize;
};

}  // namespace kit
