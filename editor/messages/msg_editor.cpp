#include "messages/msg_editor.h"

#include <algorithm>
#include <string>

#include "kit/draw_buffer.h"
#include "packet/line_kind.h"
#include "windows/msg_window.h"

namespace editor {

namespace {

// The pair of palette indices (text, selection) a line of `kind` is drawn in.
std::uint16_t LineColors(packet::LineKind kind) {
  std::uint8_t text = mcNormal;
  switch (kind) {
    case packet::LineKind::Quote:
      text = mcQuote;
      break;
    case packet::LineKind::Tear:
      text = mcTearLine;
      break;
    case packet::LineKind::Origin:
      text = mcOrigin;
      break;
    default:
      if (packet::IsControlLine(kind)) text = mcKludge;
      break;
  }
  return static_cast<std::uint16_t>(mcSelected << 8 | text);
}

}  // namespace

std::uint8_t SelectionAttr(std::uint8_t line, std::uint8_t selection) {
  const std::uint8_t back = selection & 0xF0;
  std::uint8_t fore = line & 0x0F;
  if (fore == (back >> 4 & 0x0F)) fore = 0;
  return static_cast<std::uint8_t>(back | fore);
}

TMsgEditor::TMsgEditor(const kit::TRect& bounds, kit::TScrollBar* aHScrollBar,
                       kit::TScrollBar* aVScrollBar, kit::TIndicator* aIndicator,
                       std::size_t aBufSize)
    : kit::TEditor(bounds, aHScrollBar, aVScrollBar, aIndicator, aBufSize) {
  // Message text lines end in a bare CR, also where Enter starts a new one.
  model().lineEnding = "\r";
  SetAutoIndent(true);
}

const kit::TPalette& TMsgEditor::GetPalette() const {
  return MsgTextPalette();
}

void TMsgEditor::DrawLines(int y, int count, std::size_t linePtr) {
  const int width = std::min(delta.x + size.x, kit::maxViewWidth);
  kit::TDrawBuffer b;
  std::string shown;
  for (; count > 0; --count, ++y) {
    // The kind is told by the characters as laid out from the line's first
    // column, whatever part of the line the view is scrolled to.
    FormatLine(b, linePtr, width, GetColor(LineColors(packet::LineKind::Text)));
    shown.clear();
    for (int x = 0; x < width; ++x) shown += static_cast<char>(b[x].ch);
    const packet::LineKind kind = packet::ShownLineKind(shown);
    if (kind != packet::LineKind::Text) FormatLine(b, linePtr, width, GetColor(LineColors(kind)));
    WriteBuf(0, y, std::min(size.x, width - delta.x), 1, &b[delta.x]);
    linePtr = model().buffer().nextLine(linePtr);
  }
}

void TMsgEditor::FormatLine(kit::TDrawBuffer& b, std::size_t linePtr, int width,
                            kit::TAttrPair colors) {
  const auto text = static_cast<std::uint8_t>(colors & 0xFF);
  const auto selection = static_cast<std::uint8_t>(colors >> 8);
  const auto pair = static_cast<kit::TAttrPair>(SelectionAttr(text, selection) << 8 | text);
  kit::TEditor::FormatLine(b, linePtr, width, pair);
}

}  // namespace editor
