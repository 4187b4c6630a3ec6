// TListViewer: rows (and columns) of items that a subclass names through
// GetText. Only the visible items are ever asked for, so the item count may
// be very large. TListBox shows a list the owner holds (an item count and a
// virtual GetText); TStringListBox keeps its own strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/view.h"

namespace kit {

class TScrollBar;
class TDrawBuffer;

class TListViewer : public TView {
 public:
  // A vertical bar follows the focused item; with one column a horizontal bar
  // scrolls the texts sideways, with several it is not used.
  TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

  // Text of item (0 .. range-1); maxLen is the room the viewer has for it.
  // Longer texts are cut by the viewer.
  virtual std::string GetText(int item, int maxLen) = 0;
  // Draws the text of an item from column x of b: at most `room` columns of it, the first
  // `indent` left out. By default GetText's text as the program's own (OEM) bytes; a list
  // whose items are not the program's text draws them here.
  virtual void DrawItemText(TDrawBuffer& b, int item, int x, int indent, int room,
                            std::uint8_t color);
  virtual bool IsSelected(int item);
  // Space or a double click on an item: tells the owner (cmListItemSelected,
  // infoPtr = this).
  virtual void SelectItem(int item);
  // Focuses an item that exists, scrolling it into view.
  virtual void FocusItem(int item);
  // Like FocusItem, but clamps item into 0 .. range-1 first.
  void FocusItemNum(int item);
  void SetRange(int aRange);

  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t aState, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;

  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;
  int numCols;
  int topItem = 0;
  int focused = 0;
  int range = 0;

 protected:
  // Cells per column (the divider takes the last one).
  int colWidth() const { return size.x / numCols + 1; }
  // Item under a point of the view, -1 outside the columns.
  int itemAt(TPoint local) const;
  // Item count of one full screen.
  int pageSize() const { return size.y * numCols; }

 private:
  void updateScrollSteps();
};

// Transfer record of TListBox: the item count and the focused item.
struct TListBoxRec {
  std::int32_t count = 0;
  std::int32_t selection = 0;
};

// A list with one vertical scroll bar. The owner keeps the items and says how
// many there are (NewList); a subclass gives the texts.
class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);

  // A new item count; the focus goes to the first item.
  virtual void NewList(int count);
  std::string GetText(int item, int maxLen) override;

  std::size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
};

// Transfer record of TStringListBox, as the classic kit's: the list and the
// focused item. GetData leaves items as it is.
struct TStringListRec {
  const std::vector<std::string>* items = nullptr;
  std::int32_t selection = 0;
};

class TStringListBox : public TListBox {
 public:
  TStringListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);

  void NewList(std::vector<std::string> list);
  std::string GetText(int item, int maxLen) override;
  const std::vector<std::string>& list() const { return items_; }

  std::size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;

 private:
  using TListBox::NewList;
  std::vector<std::string> items_;
};

}  // namespace kit
