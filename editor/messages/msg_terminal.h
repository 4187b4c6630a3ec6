// TMsgTerminal: the viewer's text view. It holds the displayed lines of a
// message and draws each in the colour of its kind (quoted text, tear line,
// origin line, kludges, normal text).
#pragma once

#include <cstddef>

#include "kit/terminal.h"

namespace editor {

// The least the view holds; a longer message gets a buffer of its size, so
// every one of its lines can be scrolled to.
inline constexpr std::size_t kMsgTerminalBufSize = 20480;

class TMsgTerminal : public kit::TTerminal {
 public:
  TMsgTerminal(const kit::TRect& bounds, kit::TScrollBar* aVScrollBar, std::size_t aBufSize);

  // The six entries of a message text view (normal, selected, tear line,
  // origin, kludges, quoted), mapped onto the owner's entries 6 to 11.
  const kit::TPalette& GetPalette() const override;
  // Each row in the colour of its line's kind; a kludge line's colour runs to
  // the right edge, other rows end in blanks of normal text.
  void Draw() override;
};

// The buffer size that holds `text` whole (never less than the classic
// 20480 bytes).
std::size_t MsgTerminalBufSize(std::size_t textSize);

}  // namespace editor
