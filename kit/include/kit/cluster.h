// Clusters of items in columns: check boxes (one bit per item) and radio
// buttons (one item chosen). Data: a 32-bit value.
#pragma once

#include <string>
#include <vector>

#include "kit/view.h"

namespace kit {

class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> strings);

  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  std::size_t DataSize() override { return 4; }
  void GetData(void* rec) override;
  void SetData(const void* rec) override;

  virtual bool Mark(int item) = 0;
  virtual void Press(int item) = 0;
  virtual void MovedTo(int) {}
  // Items whose bit in enableMask is clear are greyed and cannot be chosen.
  bool ButtonState(int item) const;
  void SetButtonState(std::uint32_t mask, bool enable);

  std::uint32_t value = 0;
  int sel = 0;
  std::uint32_t enableMask = 0xFFFFFFFF;
  std::vector<std::string> strings;

 protected:
  void drawBox(const char* icon, char marker);
  int column(int item) const;
  int row(int item) const { return size.y > 0 ? item % size.y : 0; }
  int findSel(TPoint p) const;
  void moveSel(int s);
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) override;
  void Press(int item) override;
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) override;
  void Press(int item) override;
  void MovedTo(int item) override;
  void SetData(const void* rec) override;
};

}  // namespace kit
