#include "kit/group.h"

#include <algorithm>
#include <utility>

#include "kit/program.h"

namespace kit {

TView* setTheTopView(TView* v);  // view.cpp

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable | ofBuffered;
  eventMask = 0xFFFF;
}

TGroup::~TGroup() {
  ++lockFlag_;  // nothing is drawn while the subviews go
  std::vector<TView*> vs;
  vs.swap(views_);
  current = nullptr;
  for (TView* v : vs) {
    v->owner = nullptr;
    v->Done();
    delete v;
  }
}

void TGroup::Insert(TView* p) {
  InsertBefore(p, First());
}

void TGroup::InsertBefore(TView* p, TView* target) {
  if (!p || p->owner || (target && target->owner != this)) return;
  if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
  if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
  const std::uint16_t saveState = p->state;
  p->state &= static_cast<std::uint16_t>(~sfVisible);
  p->owner = this;
  if (target)
    views_.insert(std::find(views_.begin(), views_.end(), target), p);
  else
    views_.push_back(p);
  if (saveState & sfVisible) p->SetState(sfVisible, true);
  if (state & sfActive) p->SetState(sfActive, true);
}

void TGroup::Remove(TView* p) {
  auto it = std::find(views_.begin(), views_.end(), p);
  if (it == views_.end()) return;
  const bool visible = p->state & sfVisible;
  if (current == p) {
    if (p->state & sfFocused) p->SetState(sfFocused, false);
    p->SetState(sfSelected, false);
    current = nullptr;
  }
  views_.erase(std::find(views_.begin(), views_.end(), p));
  p->owner = nullptr;
  if (visible) {
    if (p->options & ofSelectable) ResetCurrent();
    DrawView();
  }
}

int TGroup::IndexOf(const TView* p) const {
  for (std::size_t i = 0; i < views_.size(); ++i)
    if (views_[i] == p) return static_cast<int>(i);
  return -1;
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
  for (TView* v : views_)
    if (test(v)) return v;
  return nullptr;
}

void TGroup::ForEach(const std::function<void(TView*)>& action) {
  // Works on a copy: the action may insert or remove views.
  const std::vector<TView*> snapshot = views_;
  for (TView* v : snapshot)
    if (IndexOf(v) >= 0) action(v);
}

void TGroup::SetCurrent(TView* p, SelectMode mode) {
  if (current == p) return;
  Lock();
  if (current && (state & sfFocused) && (current->state & sfFocused))
    current->SetState(sfFocused, false);
  if (mode != SelectMode::enterSelect && current) current->SetState(sfSelected, false);
  if (mode != SelectMode::leaveSelect && p) p->SetState(sfSelected, true);
  if ((state & sfFocused) && p) p->SetState(sfFocused, true);
  current = p;
  Unlock();
}

void TGroup::ResetCurrent() {
  TView* p = FirstThat([](TView* v) {
    return (v->state & (sfVisible | sfDisabled)) == sfVisible && (v->options & ofSelectable);
  });
  SetCurrent(p, SelectMode::normalSelect);
}

TView* TGroup::findNext(bool forwards) const {
  if (!current || views_.empty()) return nullptr;
  const int n = static_cast<int>(views_.size());
  int i = IndexOf(current);
  if (i < 0) return nullptr;
  for (int k = 0; k < n; ++k) {
    i = forwards ? (i + 1) % n : (i + n - 1) % n;
    TView* p = views_[static_cast<std::size_t>(i)];
    if (p == current) return nullptr;
    if ((p->state & (sfVisible | sfDisabled)) == sfVisible && (p->options & ofSelectable)) return p;
  }
  return nullptr;
}

void TGroup::SelectNext(bool forwards) {
  if (TView* p = findNext(forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
  TView* p = findNext(forwards);
  return p ? p->Focus() : true;
}

void TGroup::Unlock() {
  if (lockFlag_ > 0 && --lockFlag_ == 0) DrawView();
}

void TGroup::Redraw() {
  for (auto it = views_.rbegin(); it != views_.rend(); ++it)
    if ((*it)->state & sfVisible) (*it)->DrawView();
}

void TGroup::Draw() {
  if (lockFlag_) return;
  Redraw();
}

void TGroup::childRow(TView* from, int y, int x1, int x2, const TScreenCell* cells, bool shadow) {
  if (lockFlag_ || !(state & sfVisible)) return;
  if (y < 0 || y >= size.y) return;
  if (x1 < 0) {
    cells -= x1;
    x1 = 0;
  }
  x2 = std::min(x2, size.x);
  if (x1 >= x2) return;
  const int i = IndexOf(from);
  if (i < 0) return;
  clipRow(static_cast<std::size_t>(i), y, x1, x2, cells, shadow);
}

// Cuts the segment around the views in front of the writer (the first `front`
// entries of views_) and darkens what lies under their shadows.
void TGroup::clipRow(std::size_t front, int y, int x1, int x2, const TScreenCell* cells,
                     bool shadow) {
  while (front > 0) {
    const std::size_t idx = front - 1;
    const TView* s = views_[idx];
    if (!(s->state & sfVisible)) {
      front = idx;
      continue;
    }
    const TRect r = s->getBounds();
    if (y >= r.a.y && y < r.b.y && x1 < r.b.x && x2 > r.a.x) {
      // Covered: what lies either side may still be under its shadow.
      if (x1 < r.a.x) clipRow(front, y, x1, r.a.x, cells, shadow);
      if (x2 > r.b.x) clipRow(front, y, r.b.x, x2, cells + (r.b.x - x1), shadow);
      return;
    }
    if (s->state & sfShadow) {
      // Two columns to the right from the second row down, and one row below
      // from the third column on.
      int lo = 0, hi = 0;
      if (y == r.b.y) {
        lo = r.a.x + 2;
        hi = r.b.x + 2;
      } else if (y > r.a.y && y < r.b.y) {
        lo = r.b.x;
        hi = r.b.x + 2;
      }
      if (hi > lo && x1 < hi && x2 > lo) {
        const int a = std::max(x1, lo), b = std::min(x2, hi);
        if (x1 < a) clipRow(idx, y, x1, a, cells, shadow);
        clipRow(idx, y, a, b, cells + (a - x1), true);
        if (x2 > b) clipRow(idx, y, b, x2, cells + (b - x1), shadow);
        return;
      }
    }
    front = idx;
  }
  outRow(y, x1, x2, cells, shadow);
}

void TGroup::outRow(int y, int x1, int x2, const TScreenCell* cells, bool shadow) {
  if (screen_) {
    for (int x = x1; x < x2; ++x) {
      TScreenCell c = cells[x - x1];
      if (shadow) c.attr = shadowAttr;
      screen_->put(x + origin.x, y + origin.y, c);
    }
  } else if (owner) {
    owner->childRow(this, y + origin.y, x1 + origin.x, x2 + origin.x, cells, shadow);
  }
}

void TGroup::routeTo(TView* p, TEvent& event) {
  if (!p) return;
  if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
  switch (phase) {
    case phPreProcess:
      if (!(p->options & ofPreProcess)) return;
      break;
    case phPostProcess:
      if (!(p->options & ofPostProcess)) return;
      break;
    default:
      break;
  }
  if (event.what & p->eventMask) p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what & focusedEvents) {
    phase = phPreProcess;
    ForEach([&](TView* v) { routeTo(v, event); });
    phase = phFocused;
    if (current && IndexOf(current) >= 0) routeTo(current, event);
    phase = phPostProcess;
    ForEach([&](TView* v) { routeTo(v, event); });
    phase = phFocused;
  } else {
    phase = phFocused;
    if (event.what & positionalEvents) {
      TView* p = FirstThat([&](TView* v) { return v->ContainsMouse(event); });
      routeTo(p, event);
    } else {
      ForEach([&](TView* v) { routeTo(v, event); });
    }
  }
}

void TGroup::SetState(std::uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfDragging)) {
    Lock();
    ForEach([&](TView* v) { v->SetState(aState, enable); });
    Unlock();
  }
  if ((aState & sfFocused) && current) current->SetState(sfFocused, enable);
}

void TGroup::ChangeBounds(const TRect& bounds) {
  const TPoint d = (bounds.b - bounds.a) - size;
  if (d.x == 0 && d.y == 0) {
    setBounds(bounds);
    DrawView();
    return;
  }
  setBounds(bounds);
  Lock();
  ForEach([&](TView* v) {
    TRect r;
    v->CalcBounds(r, d);
    v->ChangeBounds(r);
  });
  Unlock();
}

bool TGroup::Valid(std::uint16_t command) {
  if (command == cmReleasedFocus)
    return !current || !(current->options & ofValidate) || current->Valid(command);
  for (TView* v : views_)
    if (!v->Valid(command)) return false;
  return true;
}

std::uint16_t TGroup::GetHelpCtx() {
  std::uint16_t h = hcNoContext;
  if (current) h = current->GetHelpCtx();
  if (h == hcNoContext) h = TView::GetHelpCtx();
  return h;
}

std::uint16_t TGroup::Execute() {
  do {
    endState = 0;
    do {
      // The last guard: an exception that escapes the handling of one event
      // is reported in a box, and the loop goes on with everything the
      // program holds still in memory.
      try {
        TEvent e;
        GetEvent(e);
        if (e.what == evNothing && EventSourceExhausted()) return cmCancel;
        HandleEvent(e);
        if (e.what != evNothing) EventError(e);
      } catch (...) {
        recoverFromException(std::current_exception());
      }
    } while (endState == 0);
  } while (!Valid(endState));
  return endState;
}

// Locks taken while the failed event was handled were never given back.
// This group runs modally with its owners unlocked (ExecView lifts their
// locks) or is the program itself, so every lock from here down and up is
// one of them.
void TGroup::recoverFromException(std::exception_ptr error) {
  std::function<void(TGroup*)> unlockDown = [&](TGroup* g) {
    g->lockFlag_ = 0;
    for (TView* v : g->views_)
      if (auto* sub = dynamic_cast<TGroup*>(v)) unlockDown(sub);
  };
  unlockDown(this);
  for (TGroup* g = owner; g; g = g->owner) g->lockFlag_ = 0;
  if (application) {
    application->RedrawAll();
    application->ExceptionCaught(error);
  }
}

void TGroup::EndModal(std::uint16_t command) {
  if (state & sfModal)
    endState = command;
  else
    TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
  if (owner) owner->EventError(event);
}

std::uint16_t TGroup::ExecView(TView* p) {
  if (!p) return cmCancel;
  // A modal view waits for the user, so the user must see it, whatever the
  // groups under it were doing when it came (a locked desktop closing its
  // windows one by one, say). Their locks are lifted while it runs, with a
  // redraw that shows the state of the moment, and come back after it.
  std::vector<std::pair<TGroup*, int>> lifted;
  for (TGroup* g = this; g; g = g->owner) {
    if (g->lockFlag_ > 0) lifted.emplace_back(g, std::exchange(g->lockFlag_, 0));
  }
  if (!lifted.empty()) lifted.back().first->DrawView();
  const std::uint16_t saveOptions = p->options;
  TGroup* saveOwner = p->owner;
  TView* saveTop = setTheTopView(p);
  TView* saveCurrent = current;
  TCommandSet saveCommands;
  GetCommands(saveCommands);
  p->options &= static_cast<std::uint16_t>(~ofSelectable);
  p->SetState(sfModal, true);
  SetCurrent(p, SelectMode::enterSelect);
  if (!saveOwner) Insert(p);
  std::uint16_t result = cmCancel;
  std::exception_ptr error;
  try {
    result = p->Execute();
  } catch (...) {
    error = std::current_exception();  // passed on once all is as it was
  }
  if (!saveOwner) Remove(p);
  if (saveCurrent && IndexOf(saveCurrent) < 0) saveCurrent = nullptr;
  SetCurrent(saveCurrent, SelectMode::leaveSelect);
  p->SetState(sfModal, false);
  p->options = saveOptions;
  setTheTopView(saveTop);
  SetCommands(saveCommands);
  for (auto& [g, count] : lifted) g->lockFlag_ += count;
  if (error) std::rethrow_exception(error);
  return result;
}

std::size_t TGroup::DataSize() {
  std::size_t n = 0;
  for (TView* v : views_) n += v->DataSize();
  return n;
}

// Data records follow the order of insertion, which is back to front.
void TGroup::GetData(void* rec) {
  auto* p = static_cast<std::uint8_t*>(rec);
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    (*it)->GetData(p);
    p += (*it)->DataSize();
  }
}

void TGroup::SetData(const void* rec) {
  const auto* p = static_cast<const std::uint8_t*>(rec);
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    (*it)->SetData(p);
    p += (*it)->DataSize();
  }
}

}  // namespace kit
