// TMsgEditor: the text view of the message editor. The kit's editor with
// message text lines (a line ends in CR) and every line coloured by its kind
// as the viewer colours it: quoted text, tear line, origin line, kludges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/editor.h"

namespace editor {

class TMsgEditor : public kit::TEditor {
 public:
  TMsgEditor(const kit::TRect& bounds, kit::TScrollBar* aHScrollBar, kit::TScrollBar* aVScrollBar,
             kit::TIndicator* aIndicator, std::size_t aBufSize);

  // Six entries onto the owner's 6 to 11: normal, selected, tear line,
  // origin, kludges, quoted text.
  const kit::TPalette& GetPalette() const override;
  // Each line is laid out once to learn its kind, then again in its colours.
  void DrawLines(int y, int count, std::size_t linePtr) override;
  // As the kit lays a line out, but selected characters keep the line's own
  // foreground on the selection's background (see SelectionAttr).
  void FormatLine(kit::TDrawBuffer& b, std::size_t linePtr, int width,
                  kit::TAttrPair colors) override;
};

// The attribute of a selected character on a line drawn in `line`, when the
// selection is drawn in `selection`: the selection's background with the
// line's foreground, and a black foreground when the two would be the same
// colour. Selected quoted text stays in the quote's colour.
std::uint8_t SelectionAttr(std::uint8_t line, std::uint8_t selection);

}  // namespace editor
