/*
 * Shows product records by name from a list it does not own, and turns typed characters into a
 * type-ahead search through TypeAhead. SearchPos holds how far the focused name has been matched
 * and places the text cursor. Any focus change made by other means resets it to 1.
 */
#include "dialogs/product_list.h"

#include "settings/product_search.h"

namespace editor {

TProductList::TProductList(const kit::TRect& bounds, kit::TScrollBar* vScrollBar)
    : kit::TListBox(bounds, 1, vScrollBar) {}

void TProductList::SetItems(const ProductList* items) {
  items_ = items;
  // A new list starts a new search.
  SearchPos = 1;
  NewList(items ? static_cast<int>(items->size()) : 0);
}

std::string TProductList::GetText(int item, int /*maxLen*/) {
  if (!items_ || item < 0 || static_cast<std::size_t>(item) >= items_->size()) return {};
  return (*items_)[static_cast<std::size_t>(item)].name;
}

void TProductList::HandleEvent(kit::TEvent& event) {
  // Events that are not key presses give 0, which the search ignores.
  const std::uint8_t ch = event.what == kit::evKeyDown ? event.keyDown.charCode : 0;
  // Backspace and every byte from space up, including codes 128 to 255, go to the search.
  if (ch == '\b' || ch >= ' ') {
    // Typed characters belong to the search: passed on, a letter would
    // press the button it names ("O~K~", "~C~ancel").
    std::vector<std::string> names;
    if (items_) {
      names.reserve(items_->size());
      // The search works on the names, rebuilt for each typed key.
      for (const TProductItem& it : *items_) names.push_back(it.name);
    }
    const ProductSearchState next = TypeAhead(names, {focused, SearchPos}, static_cast<char>(ch));
    SearchPos = next.searchPos;
    if (next.focused != focused) {
      FocusItem(next.focused);
      DrawView();
    }
    ClearEvent(event);
    showSearchCursor();
    return;
  }
  const int searched = focused;
  kit::TListBox::HandleEvent(event);
  // Navigation that moved the focus makes the previous match meaningless.
  if (focused != searched) SearchPos = 1;
  showSearchCursor();
}

void TProductList::Draw() {
  kit::TListBox::Draw();
  showSearchCursor();
}

void TProductList::showSearchCursor() {
  // A SearchPos of 1 means nothing is matched yet, so the cursor is hidden.
  if (SearchPos <= 1) {
    HideCursor();
    return;
  }
  // The cursor sits at the matched column on the focused row, counted from the top visible item.
  SetCursor(SearchPos, focused - topItem);
  ShowCursor();
}

}  // namespace editor
