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
  int widest = 0;
  for (const ViewerRow& r : rows_) widest = std::max(widest, static_cast<int>(r.text.size()));
  ++drawLock_;
  SetLimit(widest, std::max(rowCount(), 1));
  ScrollTo(0, 0);
  --drawLock_;
  drawFlag_ = false;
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
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

}  // namespace editor
