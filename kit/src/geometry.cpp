/*
 * Moves, grows, intersects and unions rectangles in place, returning the rectangle so calls can be
 * chained.
 */
#include "kit/geometry.h"

#include <algorithm>

namespace kit {

TRect& TRect::move(int dx, int dy) {
  a.x += dx;
  a.y += dy;
  b.x += dx;
  b.y += dy;
  return *this;
}

TRect& TRect::grow(int dx, int dy) {
  a.x -= dx;
  a.y -= dy;
  b.x += dx;
  b.y += dy;
  return *this;
}

TRect& TRect::intersect(const TRect& r) {
  a.x = std::max(a.x, r.a.x);
  a.y = std::max(a.y, r.a.y);
  b.x = std::min(b.x, r.b.x);
  b.y = std::min(b.y, r.b.y);
  // A disjoint result becomes the default rectangle instead of keeping crossed corners.
  if (isEmpty()) *this = TRect{};
  return *this;
}

TRect& TRect::Union(const TRect& r) {
  a.x = std::min(a.x, r.a.x);
  a.y = std::min(a.y, r.a.y);
  b.x = std::max(b.x, r.b.x);
  b.y = std::max(b.y, r.b.y);
  return *this;
}

}  // namespace kit
