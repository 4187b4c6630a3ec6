// TGroup: a view made of subviews in z-order, with one current (selected)
// subview, event routing and modal execution.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "kit/view.h"

namespace kit {

enum class SelectMode { normalSelect, enterSelect, leaveSelect };

// TGroup::phase while a focused event travels through the group.
enum : std::uint8_t { phFocused = 0, phPreProcess = 1, phPostProcess = 2 };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  // Takes ownership and puts p in front of all others.
  void Insert(TView* p);
  template <class T>
  T* Insert(std::unique_ptr<T> p) {
    T* raw = p.release();
    Insert(static_cast<TView*>(raw));
    return raw;
  }
  // Puts p just in front of target (target nullptr: behind all others).
  void InsertBefore(TView* p, TView* target);
  // Gives up ownership of p without deleting it.
  void Remove(TView* p);

  // Subviews from front to back.
  const std::vector<TView*>& views() const { return views_; }
  TView* First() const { return views_.empty() ? nullptr : views_.front(); }
  int IndexOf(const TView* p) const;
  TView* FirstThat(const std::function<bool(TView*)>& test) const;
  void ForEach(const std::function<void(TView*)>& action);

  TView* current = nullptr;
  std::uint8_t phase = phFocused;
  std::uint16_t endState = 0;

  void SetCurrent(TView* p, SelectMode mode);
  void ResetCurrent();
  // Selects the next selectable view in the z-order. As in the classic kit,
  // forwards == false is Tab order (the order of insertion).
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);

  // No output reaches the screen while locked; the last Unlock redraws.
  void Lock() { ++lockFlag_; }
  void Unlock();
  bool Locked() const { return lockFlag_ > 0; }
  void Redraw();

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  bool Valid(std::uint16_t command) override;
  std::uint16_t GetHelpCtx() override;
  std::uint16_t Execute() override;
  void EndModal(std::uint16_t command) override;
  virtual void EventError(TEvent& event);
  // Makes p modal inside this group (inserting it when it has no owner),
  // runs it and returns the command that ended it.
  std::uint16_t ExecView(TView* p);

  std::size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;

 protected:
  // Output of a subview, row segment in this group's coordinates.
  void childRow(TView* from, int y, int x1, int x2, const TScreenCell* cells, bool shadow);
  friend class TView;

 private:
  void clipRow(std::size_t front, int y, int x1, int x2, const TScreenCell* cells, bool shadow);
  void outRow(int y, int x1, int x2, const TScreenCell* cells, bool shadow);
  TView* findNext(bool forwards) const;
  void recoverFromException(std::exception_ptr error);
  void routeTo(TView* p, TEvent& event);

  std::vector<TView*> views_;  // front first
  int lockFlag_ = 0;
};

}  // namespace kit
