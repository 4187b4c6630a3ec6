// THeapView: free memory as a number right-aligned in the view, in
// application palette entry 2. The program calls Update from its Idle; the
// view redraws only when the number changes.
//
// There is no DOS heap here: the default figure is the memory the system
// can still give programs, in kilobytes (MemAvailable of /proc/meminfo).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/view.h"

namespace kit {

class THeapView : public TView {
 public:
  // Gives the number to show; the default is availableMemoryKb.
  using Source = std::function<std::uint64_t()>;

  explicit THeapView(const TRect& bounds, Source source = {});

  void Draw() override;
  void Update();

  std::uint64_t value() const { return value_; }

 private:
  Source source_;
  std::uint64_t value_ = 0;
};

// Kilobytes of memory available to programs: MemAvailable from
// /proc/meminfo, else the free physical pages; 0 when neither can be read.
std::uint64_t availableMemoryKb();

}  // namespace kit
