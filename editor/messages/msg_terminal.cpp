/*
 * Draws the message lines held by a TTerminal, each row coloured by the kind of line it shows.
 * KindColor maps a line kind to an entry of the message text palette, and Draw classifies only the
 * part of each line that is visible after horizontal scrolling. MsgTerminalBufSize picks a buffer
 * size large enough for the whole text.
 */
#include "messages/msg_terminal.h"

#include <algorithm>
#include <string>

#include "kit/draw_buffer.h"
#include "packet/line_kind.h"
#include "windows/msg_window.h"

namespace editor {

namespace {

// Quote, tear and origin lines have their own colours; any other control line is drawn as a
// kludge, and everything else as normal text.
std::uint8_t KindColor(packet::LineKind kind) {
  switch (kind) {
    case packet::LineKind::Quote:
      return mcQuote;
    case packet::LineKind::Tear:
      return mcTearLine;
    case packet::LineKind::Origin:
      return mcOrigin;
    default:
      return packet::IsControlLine(kind) ? mcKludge : mcNormal;
  }
}

}  // namespace

std::size_t MsgTerminalBufSize(std::size_t textSize) {
  // One byte more than the text: the terminal keeps what fits in full.
  return std::max(kMsgTerminalBufSize, textSize + 1);
}

TMsgTerminal::TMsgTerminal(const kit::TRect& bounds, kit::TScrollBar* aVScrollBar,
                           std::size_t aBufSize)
    : kit::TTerminal(bounds, nullptr, aVScrollBar, aBufSize) {}

const kit::TPalette& TMsgTerminal::GetPalette() const {
  return MsgTextPalette();
}

void TMsgTerminal::Draw() {
  const std::uint8_t normal = MapColor(mcNormal);
  kit::TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    const int index = delta.y + y;
    b.moveChar(0, ' ', normal, size.x);
    if (index < LineCount()) {
      // Lines past the end of the buffer stay as the blank row of normal text.
      const std::string line = LineText(index);
      // Scrolled past the end of the line, nothing of it shows, and the row classifies as an empty
      // line.
      const std::string_view shown =
          static_cast<int>(line.size()) > delta.x
              ? std::string_view(line).substr(static_cast<std::size_t>(delta.x))
              : std::string_view();
      const packet::LineKind kind = packet::ShownLineKind(shown);
      const std::uint8_t color = MapColor(KindColor(kind));
      // A control line's colour fills the whole row before its text is written over it.
      if (packet::IsControlLine(kind)) b.moveChar(0, ' ', color, size.x);
      b.moveStr(0, shown, color);
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

}  // namespace editor
