// TProductList: the product-code records shown by name, with a type-ahead
// search. The text cursor marks how much of the focused name was matched.
#pragma once

#include <vector>

#include "kit/list_viewer.h"
#include "settings/product_codes.h"

namespace editor {

class TProductList : public kit::TListBox {
 public:
  TProductList(const kit::TRect& bounds, kit::TScrollBar* vScrollBar);

  // Shows `items` (not owned; nullptr: none).
  void SetItems(const ProductList* items);

  std::string GetText(int item, int maxLen) override;
  void HandleEvent(kit::TEvent& event) override;
  void Draw() override;

  int SearchPos = 1;

 private:
  void showSearchCursor();
  const ProductList* items_ = nullptr;
};

}  // namespace editor
