#include "messages/msg_text_view.h"

#include <algorithm>

#include "kit/draw_buffer.h"
#include "windows/msg_window.h"

namespace editor {

namespace {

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

TMsgTextView::TMsgTextView(const kit::TRect& bounds, kit::TScrollBar* aVScrollBar)
    : kit::TScroller(bounds, nullptr, aVScrollBar) {
  growMode = kit::gfGrowHiX | kit::gfGrowHiY;
  SetLimit(0, 1);
}

void TMsgTextView::setRows(std::vector<ViewerRow> rows) {
  rows_ = std::move(rows);
  mark_ = {};
  int widest = 0;
  for (const ViewerRow& r : rows_) widest = std::max(widest, static_cast<int>(r.text.size()));
  ++drawLock_;
  SetLimit(widest, std::max(rowCount(), 1));
  ScrollTo(0, 0);
  --drawLock_;
  drawFlag_ = false;
  DrawView();
}

void TMsgTextView::highlight(int row, int column, int length) {
  mark_ = {row, column, length};
  // The row a third down the view when it was out of sight, the match's
  // columns within the width.
  int y = delta.y;
  if (row < delta.y || row >= delta.y + size.y) y = std::max(0, row - size.y / 3);
  int x = delta.x;
  if (column < delta.x || column + length > delta.x + size.x)
    x = std::max(0, column + length - size.x + 1);
  if (column < x) x = column;
  ScrollTo(x, y);
  DrawView();
}

const kit::TPalette& TMsgTextView::GetPalette() const {
  return MsgTextPalette();
}

void TMsgTextView::Draw() {
  const std::uint8_t normal = MapColor(mcNormal);
  kit::TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    const int index = delta.y + y;
    b.moveChar(0, ' ', normal, size.x);
    if (index < rowCount()) {
      const ViewerRow& row = rows_[static_cast<std::size_t>(index)];
      const std::string_view shown =
          static_cast<int>(row.text.size()) > delta.x
              ? std::string_view(row.text).substr(static_cast<std::size_t>(delta.x))
              : std::string_view();
      // The kind is the whole line's; scrolled sideways, what shows decides.
      const packet::LineKind kind = delta.x == 0 ? row.kind : packet::ShownLineKind(shown);
      const std::uint8_t color = MapColor(KindColor(kind));
      if (packet::IsControlLine(kind)) b.moveChar(0, ' ', color, size.x);
      b.moveStr(0, shown, color);
      if (index == mark_.row) {
        const std::uint8_t selected = MapColor(mcSelected);
        for (int i = 0; i < mark_.length; ++i) {
          const int x = mark_.column + i - delta.x;
          if (x >= 0 && x < size.x) b.putAttribute(x, selected);
        }
      }
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

}  // namespace editor
