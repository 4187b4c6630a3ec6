// TClockView: the time of day as "hh:mm:ss" in application palette entry 2
// (the menu bar's colour), for the top line of a program. The program calls
// Update from its Idle; the view redraws only when the shown text changes.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "kit/view.h"

namespace kit {

class TClockView : public TView {
 public:
  // Gives the local time now; the default asks the system.
  using Clock = std::function<std::tm()>;

  explicit TClockView(const TRect& bounds, Clock clock = {});

  void Draw() override;
  void Update();

  const std::string& text() const { return text_; }

 private:
  std::string format() const;

  Clock clock_;
  std::string text_;
};

}  // namespace kit
