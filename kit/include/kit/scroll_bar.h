// TScrollBar: a vertical (width 1) or horizontal bar with arrows, page areas
// and a thumb. A change of value is broadcast to the owner as
// cmScrollBarChanged with the bar in infoPtr.
#pragma once

#include "kit/view.h"

namespace kit {

// Parts of a scroll bar.
enum : int {
  sbLeftArrow = 0,
  sbRightArrow = 1,
  sbPageLeft = 2,
  sbPageRight = 3,
  sbUpArrow = 4,
  sbDownArrow = 5,
  sbPageUp = 6,
  sbPageDown = 7,
  sbIndicator = 8,
};

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  // Called after the value changed; the default tells the owner.
  virtual void ScrollDraw();
  // Amount one click on a part moves the value.
  virtual int ScrollStep(int part);

  void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
  void SetRange(int aMin, int aMax) { SetParams(value, aMin, aMax, pgStep, arStep); }
  void SetStep(int aPgStep, int aArStep) { SetParams(value, minVal, maxVal, aPgStep, aArStep); }
  void SetValue(int aValue) { SetParams(aValue, minVal, maxVal, pgStep, arStep); }

  // Position of the thumb (1 .. length-2) and the bar's length in cells.
  int GetPos() const;
  int GetSize() const;

  int value = 0;
  int minVal = 0;
  int maxVal = 0;
  int pgStep = 1;
  int arStep = 1;
  bool vertical() const { return size.x == 1; }

 private:
  int partAt(TPoint local) const;
};

}  // namespace kit
