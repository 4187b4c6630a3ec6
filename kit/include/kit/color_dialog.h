// The colour dialog: a list of colour groups, the named palette entries of
// the group in focus, foreground and background selectors (a monochrome
// selector instead in monochrome mode) and a sample of the colour. It edits
// a copy of a palette (SetData) and gives it back (GetData) only when run to
// OK, as ExecuteDialog does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/cluster.h"
#include "kit/dialog.h"
#include "kit/list_viewer.h"

namespace kit {

// Broadcasts among the dialog's parts.
enum : std::uint16_t {
  cmColorForegroundChanged = 71,  // infoLong: the colour 0-15
  cmColorBackgroundChanged = 72,  // infoLong: the colour 0-7
  cmColorSet = 73,                // infoLong: the attribute now edited
  cmNewColorItem = 74,            // infoPtr: the TColorGroup in focus
  cmNewColorIndex = 75,           // infoLong: the palette entry (1-based) in focus
};

struct TColorItem {
  std::string name;
  std::uint8_t index;  // palette entry, 1-based
};

struct TColorGroup {
  std::string name;
  std::vector<TColorItem> items;
  int focused = 0;  // the item last in focus, kept while the dialog runs
};

// The kit's standard items: the desktop (entry 1), the menus (2-7), a
// dialog palette (dpGrayDialog 33-61, dpBlueDialog 65-93, dpCyanDialog
// 97-125) and a window palette (wpBlueWindow 8-13, wpCyanWindow 16-21,
// wpGrayWindow 24-29).
std::vector<TColorItem> DesktopColorItems();
std::vector<TColorItem> MenuColorItems();
std::vector<TColorItem> DialogColorItems(int dialogPalette);
std::vector<TColorItem> WindowColorItems(int windowPalette);

// A 4-column grid of colour cells: 16 colours (foreground) or 8
// (background). Arrows or a click choose one; the owner hears of it.
class TColorSelector : public TView {
 public:
  enum Kind { foreground, background };
  TColorSelector(const TRect& bounds, Kind kind);
  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  Kind kind;
  std::uint8_t color = 0;

 private:
  int count() const { return kind == foreground ? 16 : 8; }
  void choose(int c);
};

// Monochrome attributes: normal, highlight, underline, inverse.
class TMonoSelector : public TRadioButtons {
 public:
  explicit TMonoSelector(const TRect& bounds);
  void HandleEvent(TEvent& event) override;
  void MovedTo(int item) override;
  void Press(int item) override;
  static const std::uint8_t monoColors[4];
};

// The sample: a text in the attribute being edited.
class TColorDisplay : public TView {
 public:
  TColorDisplay(const TRect& bounds, std::string text);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  std::uint8_t color = 0;
  std::string text;
};

class TColorGroupList : public TListViewer {
 public:
  TColorGroupList(const TRect& bounds, TScrollBar* aScrollBar, std::vector<TColorGroup>& groups);
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;

 private:
  std::vector<TColorGroup>& groups_;
};

class TColorItemList : public TListViewer {
 public:
  TColorItemList(const TRect& bounds, TScrollBar* aScrollBar);
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;
  void HandleEvent(TEvent& event) override;
  TColorGroup* group = nullptr;
};

class TColorDialog : public TDialog {
 public:
  // paletteSize: bytes of the palette the dialog edits (the data record).
  explicit TColorDialog(std::vector<TColorGroup> groups,
                        std::size_t paletteSize = standardPaletteSize);

  std::size_t DataSize() override { return pal_.size(); }
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  void HandleEvent(TEvent& event) override;

  // The working copy and the entry in focus (1-based, 0: none).
  const std::vector<std::uint8_t>& palette() const { return pal_; }
  int entry() const { return index_; }
  std::vector<TColorGroup>& groups() { return groups_; }

  TColorGroupList* groupList = nullptr;
  TColorItemList* itemList = nullptr;
  TColorSelector* forSel = nullptr;
  TColorSelector* bakSel = nullptr;
  TMonoSelector* monoSel = nullptr;
  TColorDisplay* display = nullptr;

 private:
  void setColor(std::uint8_t c);
  std::vector<TColorGroup> groups_;
  std::vector<std::uint8_t> pal_;
  int index_ = 0;
};

}  // namespace kit
