// Menus: the menu bar at the top and the pull-down boxes under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/view.h"

namespace kit {

struct TMenu;

// One entry. An empty name makes a separator line; a submenu makes the
// entry open another box.
struct TMenuItem {
  std::string name;  // with ~hotkey~
  std::uint16_t command = 0;
  std::uint16_t keyCode = 0;  // key that runs the command from anywhere
  std::uint16_t helpCtx = hcNoContext;
  std::string param;  // key text shown at the right
  std::shared_ptr<TMenu> subMenu;
  bool disabled = false;

  bool isSeparator() const { return name.empty(); }
};

struct TMenu {
  std::vector<TMenuItem> items;
  int deflt = 0;  // entry highlighted first
};

// Builders.
TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t keyCode = 0,
                   std::uint16_t helpCtx = hcNoContext, std::string param = {});
TMenuItem SubMenu(std::string name, std::uint16_t helpCtx, std::vector<TMenuItem> items);
TMenuItem NewLine();

class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, std::shared_ptr<TMenu> menu, TMenuView* parent);

  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  std::uint16_t GetHelpCtx() override;
  // Runs the menu modally; returns the chosen command, 0 when none.
  std::uint16_t Execute() override;

  // Where entry i sits, in this view's coordinates.
  virtual TRect GetItemRect(int i) = 0;

  std::shared_ptr<TMenu> menu;
  TMenuView* parentMenu = nullptr;
  int current = -1;  // highlighted entry, -1 for none

 protected:
  bool isBar() const { return size.y == 1 && !parentMenu; }
  int itemAt(TPoint local);
  int findItem(char ch) const;
  int step(int from, int delta) const;
  // Opens the box of entry i; returns its command or 0.
  std::uint16_t openSub(int i);
  // Grey entries whose command is disabled; true when anything changed.
  static bool updateMenu(TMenu& m);
  static const TMenuItem* findHotKey(const TMenu& m, std::uint16_t keyCode);
  // An event a box hands back to the view that opened it.
  bool hasPassed_ = false;
  TEvent passed_;
};

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu menu);
  TMenuBar(const TRect& bounds, std::vector<TMenuItem> items)
      : TMenuBar(bounds, TMenu{std::move(items), 0}) {}
  void Draw() override;
  TRect GetItemRect(int i) override;
};

class TMenuBox : public TMenuView {
 public:
  // bounds gives the corner; the box takes the size its entries need.
  TMenuBox(const TRect& bounds, std::shared_ptr<TMenu> menu, TMenuView* parent);
  void Draw() override;
  TRect GetItemRect(int i) override;
  static TRect fitRect(const TRect& bounds, const TMenu& m);
};

}  // namespace kit
