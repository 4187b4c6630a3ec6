// History lists by number: texts once entered in input lines, kept per list
// number within one shared byte budget, newest first. THistory is the small
// "↓" button beside an input line; it records the line's text when the line
// loses the focus or a button is pressed, and its pop-up list (Down in the
// line, or a click) puts a chosen text back into the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/list_viewer.h"
#include "kit/window.h"

namespace kit {

class TInputLine;

// The store. An entry costs its length plus 2 bytes; when the budget is
// exceeded, the oldest entries of any list go. Empty texts are not kept, and
// a text already in its list moves to the front instead of being repeated.
inline constexpr std::size_t defaultHistorySize = 1024;
void HistoryAdd(std::uint8_t id, std::string_view text);
int HistoryCount(std::uint8_t id);
// Entry index of list id, 0 the newest; empty when there is none.
std::string HistoryStr(std::uint8_t id, int index);
void ClearHistory();
// Sets the budget (dropping the oldest entries to meet it) and tells it.
void SetHistorySize(std::size_t bytes);
std::size_t HistorySize();
std::size_t HistoryUsed();

class THistoryViewer : public TListViewer {
 public:
  THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                 std::uint8_t aHistoryId);

  std::string GetText(int item, int maxLen) override;
  // Enter, Space or a double click ends the pop-up with cmOK; Esc cancels.
  void SelectItem(int item) override;
  void HandleEvent(TEvent& event) override;
  const TPalette& GetPalette() const override;
  // Length of the longest entry.
  int HistoryWidth() const;

  std::uint8_t historyId;
};

class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, std::uint8_t historyId);

  const TPalette& GetPalette() const override;
  // The focused entry.
  virtual std::string GetSelection();

  THistoryViewer* viewer = nullptr;
};

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* aLink, std::uint8_t aHistoryId);

  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
  virtual void RecordHistory(std::string_view text);

  TInputLine* link;
  std::uint8_t historyId;
};

}  // namespace kit
