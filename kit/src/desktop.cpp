/*
 * Provides the desktop group, which starts with a background view that fills it with one pattern
 * character and grows with it. The desktop acts on the commands next, previous, tile and cascade
 * after its subviews have seen the event. Tile and Cascade place the visible subviews that have
 * ofTileable set, in the group's view order, inside the given rectangle, between Lock and Unlock.
 */
#include "kit/desktop.h"

#include <algorithm>
#include <cmath>

#include "kit/window.h"

namespace kit {

std::uint8_t TDeskTop::defaultBkgrnd = 0xB0;

TBackground::TBackground(const TRect& bounds, std::uint8_t aPattern)
    : TView(bounds), pattern(aPattern) {
  growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b;
  // Only one row is built; WriteLine repeats it over every row of the view.
  b.moveChar(0, pattern, MapColor(1), std::min(size.x, maxViewWidth));
  WriteLine(0, 0, size.x, size.y, b);
}

const TPalette& TBackground::GetPalette() const {
  static const TPalette p{1};
  return p;
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  background = new TBackground(getExtent(), defaultBkgrnd);
  Insert(background);
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmNext:
      // Valid(cmReleasedFocus) lets the current view refuse to lose the focus, in which case
      // nothing moves.
      if (Valid(cmReleasedFocus)) SelectNext(false);
      break;
    case cmPrev:
      if (Valid(cmReleasedFocus) && current && background) current->PutInFrontOf(background);
      break;
    case cmTile:
      Tile(getExtent());
      break;
    case cmCascade:
      Cascade(getExtent());
      break;
    default:
      return;
  }
  ClearEvent(event);
}

namespace {

std::vector<TView*> tileable(TGroup& g) {
  std::vector<TView*> out;
  for (TView* v : g.views())
    if ((v->options & ofTileable) && (v->state & sfVisible)) out.push_back(v);
  return out;
}

}  // namespace

void TDeskTop::Tile(const TRect& r) {
  const auto ws = tileable(*this);
  if (ws.empty()) return;
  const int n = static_cast<int>(ws.size());
  // Columns are ceil(sqrt(n)) and rows ceil(n / cols): for 5 windows that is 3 columns and 2 rows.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  int rows = (n + cols - 1) / cols;
  Lock();
  // Front window first, left to right, top to bottom.
  for (int i = 0; i < n; ++i) {
    const int c = i % cols, rw = i / cols;
    // Only the last row may be short, and its windows share the full width: with 5 windows the
    // bottom row has 2, each half as wide.
    const int inRow = (rw == rows - 1) ? n - rw * cols : cols;
    // Integer division of width by count makes each edge the next one's start, so tiles neither
    // overlap nor leave gaps; width 80 in 3 columns gives 0, 26, 53, 80.
    const int x1 = r.a.x + r.width() * c / inRow, x2 = r.a.x + r.width() * (c + 1) / inRow;
    const int y1 = r.a.y + r.height() * rw / rows, y2 = r.a.y + r.height() * (rw + 1) / rows;
    ws[static_cast<std::size_t>(i)]->Locate(TRect(x1, y1, x2, y2));
  }
  Unlock();
}

void TDeskTop::Cascade(const TRect& r) {
  auto ws = tileable(*this);
  if (ws.empty()) return;
  Lock();
  // Backmost window at the top left, each one in front a step further in.
  const int n = static_cast<int>(ws.size());
  for (int i = 0; i < n; ++i) {
    // Read from the list's end, so the backmost window gets offset 0 and each one in front moves
    // one cell right and down, all sharing the bottom right corner r.b.
    TView* v = ws[static_cast<std::size_t>(n - 1 - i)];
    v->Locate(TRect(r.a.x + i, r.a.y + i, r.b.x, r.b.y));
  }
  Unlock();
}

}  // namespace kit
