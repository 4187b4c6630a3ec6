// TStatusLine: the bottom line with key items chosen by the current help
// context, and a hint for that context after them.
#pragma once

#include <string>
#include <vector>

#include "kit/view.h"

namespace kit {

// An item without text is a hidden key binding.
struct TStatusItem {
  std::string text;  // with ~hotkey~, may be empty
  std::uint16_t keyCode = 0;
  std::uint16_t command = 0;
};

// Items that apply while the help context lies in [min, max].
struct TStatusDef {
  TStatusDef() = default;
  TStatusDef(std::uint16_t aMin, std::uint16_t aMax, std::vector<TStatusItem> aItems)
      : min(aMin), max(aMax), items(std::move(aItems)) {}
  std::uint16_t min = 0;
  std::uint16_t max = 0xFFFF;
  std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  // Text shown after the items for a help context; none by default.
  virtual std::string Hint(std::uint16_t aHelpCtx);
  // Follows the help context of the modal view; redraws on change.
  void Update();

  // The kit's hidden keys: Alt+X quit, F10 menu, Alt+F3 close, F5 zoom,
  // Ctrl+F5 resize, F6 next, Shift+F6 previous.
  static std::vector<TStatusItem> StdStatusKeys();

  std::vector<TStatusDef> defs;
  // The items that apply now (nullptr when no definition matches).
  const std::vector<TStatusItem>* items() const { return items_; }

 private:
  void findItems();
  void drawSelect(int selected);
  int itemAt(TPoint local) const;
  const std::vector<TStatusItem>* items_ = nullptr;
};

}  // namespace kit
