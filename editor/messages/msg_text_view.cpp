/*
 * Holds a message's display rows and draws them in a TScroller. setRows replaces the rows and the
 * set and resets the scroll range, position and marks. highlight turns byte runs into column marks
 * and scrolls the first one into view, and Draw paints each row in the colour of its kind with the
 * marks overlaid. All widths are measured in screen columns of the set, so a UTF-8 character can
 * take more than one byte per column.
 */
#include "messages/msg_text_view.h"

#include <algorithm>

#include "kit/codepage.h"
#include "kit/draw_buffer.h"
#include "windows/msg_window.h"

namespace editor {

namespace {

// Quote, tear and origin rows have their own colours; any other control line is drawn as a kludge,
// and everything else as normal text.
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
    : kit::TScroller(bounds, nullptr, aVScrollBar), set_(packet::CharsetByName("CP437")) {
  growMode = kit::gfGrowHiX | kit::gfGrowHiY;
  // The vertical limit is never below one row, even before any rows are set.
  SetLimit(0, 1);
}

void TMsgTextView::setRows(ViewerLayout rows, const packet::Charset& set) {
  rows_ = std::move(rows);
  set_ = &set;
  marks_.clear();
  int widest = 0;
  for (const ViewerRow& r : rows_)
    widest = std::max(widest, TextColumns(r.text, set, kit::cellWidth));
  // drawLock_ is held while the limit and position change, and drawFlag_ is cleared afterwards, so
  // the single DrawView below paints the new rows.
  ++drawLock_;
  SetLimit(widest, std::max(rowCount(), 1));
  ScrollTo(0, 0);
  --drawLock_;
  drawFlag_ = false;
  DrawView();
}

void TMsgTextView::highlight(const std::vector<ViewerRun>& runs) {
  marks_.clear();
  if (!set_) return;
  for (const ViewerRun& run : runs) {
    if (run.row < 0 || run.row >= rowCount()) continue;
    const std::string_view bytes = rows_[static_cast<std::size_t>(run.row)].text;
    if (run.offset > bytes.size()) continue;
    // A run that reaches past the row's end is cut at the end; a run whose row or offset lies
    // outside is dropped.
    const std::size_t length = std::min(run.length, bytes.size() - run.offset);
    marks_.push_back({run.row, TextColumns(bytes.substr(0, run.offset), *set_, kit::cellWidth),
                      TextColumns(bytes.substr(run.offset, length), *set_, kit::cellWidth)});
  }
  // With no marks left, redrawing is still needed to clear the previous ones.
  if (marks_.empty()) {
    DrawView();
    return;
  }
  // The first run's row a third down the view when it was out of sight, its columns
  // within the width.
  const Mark& first = marks_.front();
  int y = delta.y;
  // Example: a view 16 rows high and a match on row 40 gives 40 - 16/3 = 35 as the top row.
  if (first.row < delta.y || first.row >= delta.y + size.y) y = std::max(0, first.row - size.y / 3);
  int x = delta.x;
  if (first.column < delta.x || first.column + first.length > delta.x + size.x)
    x = std::max(0, first.column + first.length - size.x + 1);
  if (first.column < x) x = first.column;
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
      // The bytes from the first column in sight (in UTF-8 the character that starts there
      // or before it, drawn from its own column).
      std::size_t from = 0;
      int column = 0;
      const std::string_view text = row.text;
      // Outside UTF-8, one byte is one column, so the first visible byte is just delta.x.
      if (!set_->isUtf8()) {
        from = std::min(text.size(), static_cast<std::size_t>(delta.x));
        column = static_cast<int>(from);
      } else {
        // Adds up the characters' widths until the first visible column is reached. With delta.x 3
        // and narrow characters, from and column both end at 3, and the text is drawn from x 0.
        while (from < text.size() && column < delta.x) {
          std::size_t next = from;
          set_->next(text, next);
          column += TextColumns(text.substr(from, next - from), *set_, kit::cellWidth);
          from = next;
        }
      }
      const std::string_view shown = text.substr(from);
      // The kind is the whole line's; scrolled sideways, what shows decides.
      const packet::LineKind kind = delta.x == 0 ? row.kind : packet::ShownLineKind(shown);
      const std::uint8_t color = MapColor(KindColor(kind));
      if (packet::IsControlLine(kind)) b.moveChar(0, ' ', color, size.x);
      shown_.clear();
      // The visible bytes are decoded into code points in a buffer that is reused for each row.
      for (std::size_t pos = 0; pos < shown.size();) shown_.push_back(set_->next(shown, pos));
      b.moveText(column - delta.x, shown_, color);
      // Marks only change the colour of cells already written, and only those between 0 and the
      // view's width.
      for (const Mark& mark : marks_) {
        if (mark.row != index) continue;
        const std::uint8_t selected = MapColor(mcSelected);
        for (int i = 0; i < mark.length; ++i) {
          const int x = mark.column + i - delta.x;
          if (x >= 0 && x < size.x) b.putAttribute(x, selected);
        }
      }
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

}  // namespace editor
