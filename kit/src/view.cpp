/*
 * Implements the base view: geometry relative to the owner, resizing that follows the owner,
 * drawing through the owner chain to the screen, palette mapping, state and focus changes, and
 * event plumbing that defers to the owner. A view keeps origin and size. Owner links lead up to a
 * root that holds screen_. Row writes clip to the view and then go to the owner's childRow, so
 * only an ownerless view puts cells on the screen itself. Colour mapping and coordinate conversion
 * walk the same owner links.
 */
#include "kit/view.h"

#include <algorithm>
#include <climits>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

namespace {

// When non-null, TopView returns this instead of searching the owners for a modal view.
// setTheTopView hands back the old value so a caller can restore it.
TView* theTopView = nullptr;

}  // namespace

TView* setTheTopView(TView* v) {
  TView* old = theTopView;
  theTopView = v;
  return old;
}

TView::TView(const TRect& bounds) {
  setBounds(bounds);
}

TView::~TView() = default;

TRect TView::getBounds() const {
  return TRect(origin, origin + size);
}

void TView::setBounds(const TRect& bounds) {
  origin = bounds.a;
  size = bounds.b - bounds.a;
}

void TView::ChangeBounds(const TRect& bounds) {
  setBounds(bounds);
  DrawView();
}

// Works out the bounds the view should take when its owner's size changes by delta. A placement
// function, when set, decides from the owner's size alone and forgets any remembered cut.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
  if (placement) {
    bounds = placement(owner ? owner->size : TPoint{0, 0});
    cutSize_ = {-1, -1};
    return;
  }
  bounds = getBounds();
  // A view its owner had to cut down to fit keeps the size it had, and gets
  // it back when the room comes back (unless it was resized since).
  if (cutSize_.x >= 0 && size == cutSize_) bounds.b = bounds.a + fullSize_;
  // Relative growth scales an edge by new/old owner size, with old = s - d, rounded to nearest.
  // For example v=10, s=120, d=20 gives (1200+50)/100 = 12. Without gfGrowRel the edge just shifts
  // by d.
  auto grow = [this](int& v, int s, int d) {
    if (growMode & gfGrowRel) {
      if (s - d != 0) v = (v * s + ((s - d) >> 1)) / (s - d);
    } else {
      v += d;
    }
  };
  const TPoint os = owner ? owner->size : TPoint{0, 0};
  if (growMode & gfGrowLoX) grow(bounds.a.x, os.x, delta.x);
  if (growMode & gfGrowHiX) grow(bounds.b.x, os.x, delta.x);
  if (growMode & gfGrowLoY) grow(bounds.a.y, os.y, delta.y);
  if (growMode & gfGrowHiY) grow(bounds.b.y, os.y, delta.y);
  TPoint minLim, maxLim;
  SizeLimits(minLim, maxLim);
  // wanted is the size before clamping. If SizeLimits cuts it, both sizes are kept so that the
  // check above can give the full size back once the owner grows again.
  const TPoint wanted = bounds.b - bounds.a;
  // The std::max keeps the upper bound at or above the lower one, which std::clamp requires.
  bounds.b.x =
      bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
  bounds.b.y =
      bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
  const TPoint got = bounds.b - bounds.a;
  if (got == wanted) {
    cutSize_ = {-1, -1};
  } else {
    fullSize_ = wanted;
    cutSize_ = got;
  }
}

// By default a view may shrink to nothing and grow to its owner's size. With no owner the limit is
// INT_MAX.
void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  if (owner)
    max = owner->size;
  else
    max = {INT_MAX, INT_MAX};
}

// Only the size is clamped, not the position. Bounds that come out unchanged cause no redraw.
void TView::Locate(TRect bounds) {
  TPoint minLim, maxLim;
  SizeLimits(minLim, maxLim);
  bounds.b.x =
      bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
  bounds.b.y =
      bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
  if (bounds == getBounds()) return;
  if (owner) owner->Lock();
  ChangeBounds(bounds);
  if (owner) owner->Unlock();  // one redraw of the owner covers old and new place
}

void TView::MoveTo(int x, int y) {
  Locate(TRect(x, y, x + size.x, y + size.y));
}

void TView::GrowTo(int x, int y) {
  Locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y));
}

// Adds the origin of this view and of every owner, the root's included. For example, a view at
// (2,1) inside a group at (10,5) maps local (0,0) to (12,6).
TPoint TView::MakeGlobal(TPoint p) const {
  for (const TView* v = this; v; v = v->owner) p += v->origin;
  return p;
}

TPoint TView::MakeLocal(TPoint p) const {
  for (const TView* v = this; v; v = v->owner) p -= v->origin;
  return p;
}

bool TView::MouseInView(TPoint global) const {
  return getExtent().contains(MakeLocal(global));
}

bool TView::ContainsMouse(const TEvent& e) const {
  return (state & sfVisible) && MouseInView(e.mouse.where);
}

// Fills the whole view with spaces in palette entry 1 by repeating one buffer row on every line.
void TView::Draw() {
  TDrawBuffer b;
  b.moveChar(0, ' ', MapColor(1), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

void TView::DrawView() {
  if (Exposed()) Draw();
}

// A view is exposed only if it and every owner are visible and the root it reaches has a screen.
bool TView::Exposed() const {
  const TView* v = this;
  for (; v; v = v->owner) {
    if (!(v->state & sfVisible)) return false;
    // The loop stops at the root so that v still points to it for the screen_ test.
    if (!v->owner) break;
  }
  return v && v->screen_ != nullptr;
}

// Clips one row to the view and skips hidden views. cells is advanced to match the clipped start:
// x=-3, w=10 skips three cells and writes columns 0 to 6 when the view is that wide. The row then
// goes to the owner in the owner's coordinates.
void TView::writeRow(int x, int y, int w, const TScreenCell* cells) {
  if (y < 0 || y >= size.y || !(state & sfVisible)) return;
  int x1 = std::max(x, 0);
  const int x2 = std::min(x + w, size.x);
  if (x1 >= x2) return;
  cells += x1 - x;
  if (owner) {
    owner->childRow(this, y + origin.y, x1 + origin.x, x2 + origin.x, cells, false);
  } else if (screen_) {
    for (int i = x1; i < x2; ++i) screen_->put(i + origin.x, y + origin.y, cells[i - x1]);
  }
}

void TView::WriteBuf(int x, int y, int w, int h, const TScreenCell* buf) {
  // buf is row-major with w cells per row. The size_t cast keeps r*w out of int arithmetic.
  for (int r = 0; r < h; ++r) writeRow(x, y + r, w, buf + static_cast<std::size_t>(r) * w);
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
  if (w <= 0) return;
  w = std::min(w, maxViewWidth);
  // h is capped so that w*h never exceeds maxViewWidth cells. The w <= 0 return above avoids
  // dividing by zero here.
  h = std::min(h, maxViewWidth / w);
  WriteBuf(x, y, w, h, buf.data());
}

// Unlike WriteBuf, this writes the same single row of buf to each of the h lines.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
  w = std::min(w, maxViewWidth);
  for (int r = 0; r < h; ++r) writeRow(x, y + r, w, buf.data());
}

void TView::WriteChar(int x, int y, std::uint8_t c, std::uint8_t color, int count) {
  if (count <= 0) return;
  TDrawBuffer b;
  b.moveChar(0, c, MapColor(color), std::min(count, maxViewWidth));
  writeRow(x, y, std::min(count, maxViewWidth), b.data());
}

void TView::WriteStr(int x, int y, std::string_view s, std::uint8_t color) {
  TDrawBuffer b;
  const int n = b.moveStr(0, s.substr(0, maxViewWidth), MapColor(color));
  writeRow(x, y, n, b.data());
}

const TPalette& TView::GetPalette() const {
  static const TPalette empty;
  return empty;
}

// Passes the index through each palette from this view up to the root. Views with an empty palette
// leave it unchanged. Zero, or an index above a palette's size, gives errorAttr. Because the test
// uses >, the index p.size() itself is accepted.
std::uint8_t TView::MapColor(std::uint8_t color) const {
  if (color == 0) return errorAttr;
  for (const TView* v = this; v; v = v->owner) {
    const TPalette& p = v->GetPalette();
    if (p.empty()) continue;
    if (color > p.size()) return errorAttr;
    color = p[color];
    if (color == 0) return errorAttr;
  }
  return color;
}

TAttrPair TView::GetColor(std::uint16_t colors) const {
  const std::uint8_t lo = MapColor(static_cast<std::uint8_t>(colors & 0xFF));
  // The high byte is mapped only when it is non-zero, so a one-colour value keeps a zero high
  // attribute instead of errorAttr.
  const std::uint8_t hi = (colors >> 8) ? MapColor(static_cast<std::uint8_t>(colors >> 8)) : 0;
  return static_cast<TAttrPair>(lo | hi << 8);
}

void TView::SetCursor(int x, int y) {
  cursor = {x, y};
}

// The bit changes before the owner is told, so a redraw or reselect already sees the new state.
// The switch matches only a single flag, so combined flags just update state.
void TView::SetState(std::uint16_t aState, bool enable) {
  if (enable)
    state |= aState;
  else
    state &= static_cast<std::uint16_t>(~aState);
  if (!owner) return;
  switch (aState) {
    case sfVisible:
      if (options & ofSelectable) owner->ResetCurrent();
      owner->DrawView();  // shows the view, or what was under it
      break;
    case sfShadow:
      owner->DrawView();
      break;
    case sfFocused:
      Message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
      break;
    default:
      break;
  }
}

void TView::Show() {
  if (!(state & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (state & sfVisible) SetState(sfVisible, false);
}

void TView::Select() {
  if (!(options & ofSelectable)) return;
  if (options & ofTopSelect)
    MakeFirst();
  else if (owner)
    owner->SetCurrent(this, SelectMode::normalSelect);
}

bool TView::Focus() {
  bool result = true;
  // A selected or modal view already has focus. Otherwise focus is taken up the owner chain first.
  // The owner's current view can refuse to let go when it validates and Valid(cmReleasedFocus)
  // fails.
  if (!(state & (sfSelected | sfModal)) && owner) {
    result = owner->Focus();
    if (result) {
      TView* cur = owner->current;
      if (!cur || !(cur->options & ofValidate) || cur->Valid(cmReleasedFocus))
        Select();
      else
        return false;
    }
  }
  return result;
}

void TView::MakeFirst() {
  PutInFrontOf(owner ? owner->First() : nullptr);
}

void TView::PutInFrontOf(TView* target) {
  // Nothing happens with no owner, when the target is this view, or when the target belongs to
  // another owner. A null target moves the view to the end of the list.
  if (!owner || target == this || (target && target->owner != owner)) return;
  TGroup* o = owner;
  if (target && NextView() == target) {
    // Already there; only the selection may need to follow.
  } else {
    // Lock and Unlock wrap the reorder so the owner redraws once. Erasing before inserting keeps
    // this view from appearing twice.
    o->Lock();
    auto& vs = o->views_;
    vs.erase(std::find(vs.begin(), vs.end(), this));
    if (target)
      vs.insert(std::find(vs.begin(), vs.end(), target), this);
    else
      vs.push_back(this);
    o->Unlock();
  }
  if ((options & ofSelectable) && (options & ofTopSelect))
    o->SetCurrent(this, SelectMode::normalSelect);
}

bool TView::Valid(std::uint16_t) {
  return true;
}

std::uint16_t TView::GetHelpCtx() {
  if (state & sfDragging) return hcDragging;
  return helpCtx;
}

void TView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) &&
      (options & ofSelectable)) {
    // A click focuses an unselected, enabled, selectable view. The click is used up if focusing
    // failed, or else unless ofFirstClick lets it go on.
    if (!Focus() || !(options & ofFirstClick)) ClearEvent(event);
  }
}

void TView::GetEvent(TEvent& event) {
  if (owner)
    owner->GetEvent(event);
  else
    event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
  if (owner) owner->PutEvent(event);
}

// infoPtr records which view took the event, and Message returns it.
void TView::ClearEvent(TEvent& event) {
  event.what = evNothing;
  event.message.infoPtr = this;
}

// Pulls events until one in mask or a mouse-up arrives, and returns true only for a mask event, so
// drag loops end on release. The exhaustion check stops the loop when no more events will come.
bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
  for (;;) {
    GetEvent(event);
    if (event.what & (mask | evMouseUp)) break;
    if (event.what == evNothing && EventSourceExhausted()) break;  // end of a script
  }
  return (event.what & mask) != 0;
}

std::uint16_t TView::Execute() {
  return cmCancel;
}

// Hands the request to the top view. When this view is the top view, nothing happens here.
void TView::EndModal(std::uint16_t command) {
  TView* top = TopView();
  if (top && top != this) top->EndModal(command);
}

TView* TView::TopView() {
  if (theTopView) return theTopView;
  TView* p = this;
  while (p && !(p->state & sfModal)) p = p->owner;
  return p;
}

// Mouse mode moves or resizes while the button is held, and keyboard mode reads arrow keys.
// sfDragging stays set throughout, so GetHelpCtx reports hcDragging.
void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
  SetState(sfDragging, true);
  auto clampMove = [&](TPoint o) {
    if (mode & dmLimitLoX) o.x = std::max(o.x, limits.a.x);
    if (mode & dmLimitLoY) o.y = std::max(o.y, limits.a.y);
    // Upper limits subtract the size so the whole view stays inside limits.
    if (mode & dmLimitHiX) o.x = std::min(o.x, limits.b.x - size.x);
    if (mode & dmLimitHiY) o.y = std::min(o.y, limits.b.y - size.y);
    return o;
  };
  if (event.what == evMouseDown) {
    // grab is the offset from the pointer to the origin (when moving) or to the size (when
    // resizing), so the view keeps its place under the pointer. Origin (10,4) grabbed at (13,4)
    // gives grab (-3,0).
    const TPoint grab = (mode & dmDragMove) ? origin - event.mouse.where : size - event.mouse.where;
    while (MouseEvent(event, evMouseMove)) {
      if (mode & dmDragMove) {
        const TPoint o = clampMove(event.mouse.where + grab);
        Locate(TRect(o, o + size));
      } else {
        TPoint s = event.mouse.where + grab;
        s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
        s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
        Locate(TRect(origin, origin + s));
      }
    }
  } else {
    // Keyboard moving and sizing: arrows move (or grow with Shift), Enter ends,
    // Esc puts the view back.
    const TRect saved = getBounds();
    // saved holds the bounds from before keyboard dragging, and Esc restores them. Each arrow
    // changes position or size by one cell.
    for (;;) {
      GetEvent(event);
      if (event.what == evNothing && EventSourceExhausted()) break;
      if (event.what != evKeyDown) continue;
      TPoint p = origin, s = size;
      // With Shift held, an arrow resizes instead of moving.
      const bool grow = (event.keyDown.controlKeyState & kbShift) != 0;
      switch (event.keyDown.keyCode) {
        case kbLeft:
          (grow ? s.x : p.x) -= 1;
          break;
        case kbRight:
          (grow ? s.x : p.x) += 1;
          break;
        case kbUp:
          (grow ? s.y : p.y) -= 1;
          break;
        case kbDown:
          (grow ? s.y : p.y) += 1;
          break;
        case kbEnter:
          SetState(sfDragging, false);
          return;
        case kbEsc:
          Locate(saved);
          SetState(sfDragging, false);
          return;
        default:
          continue;
      }
      p = clampMove(p);
      s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
      s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
      Locate(TRect(p, p + s));
    }
  }
  SetState(sfDragging, false);
}

std::size_t TView::DataSize() {
  return 0;
}
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

TView* TView::NextView() const {
  if (!owner) return nullptr;
  const int i = owner->IndexOf(this);
  // A negative index means this view is not in its owner's list.
  if (i < 0 || i + 1 >= static_cast<int>(owner->views().size())) return nullptr;
  return owner->views()[static_cast<std::size_t>(i + 1)];
}

TView* TView::PrevView() const {
  if (!owner) return nullptr;
  const int i = owner->IndexOf(this);
  if (i <= 0) return nullptr;
  return owner->views()[static_cast<std::size_t>(i - 1)];
}

// Calls the receiver's HandleEvent directly. A result is returned only if a handler cleared the
// event, and it is whatever infoPtr the handler left, which ClearEvent sets to the handling view.
void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
  if (!receiver) return nullptr;
  TEvent e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = infoPtr;
  receiver->HandleEvent(e);
  return e.what == evNothing ? e.message.infoPtr : nullptr;
}

// The view leaves its owner before Done and delete, so the owner never keeps a freed pointer.
void Destroy(TView* view) {
  if (!view) return;
  if (view->owner) view->owner->Remove(view);
  view->Done();
  delete view;
}

}  // namespace kit
