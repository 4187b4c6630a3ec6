// Points and rectangles in screen cells. A rectangle runs from a (inclusive)
// to b (exclusive), so its width is b.x - a.x.
#pragma once

namespace kit {

struct TPoint {
  int x = 0;
  int y = 0;

  TPoint& operator+=(const TPoint& p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  TPoint& operator-=(const TPoint& p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  friend TPoint operator+(TPoint l, const TPoint& r) { return l += r; }
  friend TPoint operator-(TPoint l, const TPoint& r) { return l -= r; }
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  TPoint a;
  TPoint b;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

  // Shifts both corners.
  TRect& move(int dx, int dy);
  // Moves a outwards and b outwards by (dx, dy); negative values shrink.
  TRect& grow(int dx, int dy);
  // Keeps only the part shared with r (an empty rectangle when none).
  TRect& intersect(const TRect& r);
  // Smallest rectangle holding both.
  TRect& Union(const TRect& r);
  bool contains(const TPoint& p) const {
    return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
  }
  bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace kit
