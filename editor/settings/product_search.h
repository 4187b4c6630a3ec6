// The type-ahead search of the product list, without any view: typed
// characters extend a prefix of the focused name; Backspace shortens it.
#pragma once

#include <string>
#include <vector>

namespace editor {

struct ProductSearchState {
  int focused = 0;    // index of the focused record
  int searchPos = 1;  // 1 + the number of matched characters
  bool operator==(const ProductSearchState&) const = default;
};

// One typed character (8 = Backspace). Any other character makes the prefix
// "first (searchPos - 1) characters of the focused name + ch" in upper case;
// the first name beginning with it (ignoring case) gets the focus and the
// position grows by one; without a match nothing moves. The position then
// stays within 1 .. length of the focused name + 1.
ProductSearchState TypeAhead(const std::vector<std::string>& names, ProductSearchState s, char ch);

}  // namespace editor
