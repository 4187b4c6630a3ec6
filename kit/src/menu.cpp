/*
 * Builds menu trees and runs them as a bar across the top with boxes that drop from it. Items are
 * made by MenuItem, SubMenu and NewLine, and each submenu is held through a shared_ptr. A bar
 * starts running when HandleEvent sees a mouse press, an Alt letter or cmMenu and hands the bar to
 * its owner's ExecView. Execute then loops over events, and each opened submenu runs as a new
 * TMenuBox from inside it. A box passes an event it cannot use to its parent through passed_ and
 * hasPassed_ and returns 0, and the parent reads that event next. The chosen command travels back
 * up as a return value and is posted as an event after the bar closes.
 */
#include "kit/menu.h"

#include <algorithm>
#include <cctype>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

// Whether the item is disabled comes from the command set at build time; updateMenu refreshes it
// later.
TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t keyCode,
                   std::uint16_t helpCtx, std::string param) {
  TMenuItem it;
  it.name = std::move(name);
  it.command = command;
  it.keyCode = keyCode;
  it.helpCtx = helpCtx;
  it.param = std::move(param);
  it.disabled = !CommandEnabled(command);
  return it;
}

// The new submenu starts with entry 0 as its default.
TMenuItem SubMenu(std::string name, std::uint16_t helpCtx, std::vector<TMenuItem> items) {
  TMenuItem it;
  it.name = std::move(name);
  it.helpCtx = helpCtx;
  it.subMenu = std::make_shared<TMenu>(TMenu{std::move(items), 0});
  return it;
}

TMenuItem NewLine() {
  return TMenuItem{};
}

// A null menu is replaced by an empty one, so every member can use menu without checking it.
TMenuView::TMenuView(const TRect& bounds, std::shared_ptr<TMenu> aMenu, TMenuView* parent)
    : TView(bounds), menu(std::move(aMenu)), parentMenu(parent) {
  eventMask |= evBroadcast;
  if (!menu) menu = std::make_shared<TMenu>();
}

const TPalette& TMenuView::GetPalette() const {
  static const TPalette p{2, 3, 4, 5, 6, 7};
  return p;
}

// Walks the whole tree and sets disabled from the command set for each item that has a command;
// entries holding a submenu keep their own flag. The return value says whether anything changed,
// so callers redraw only then.
bool TMenuView::updateMenu(TMenu& m) {
  bool changed = false;
  for (auto& it : m.items) {
    if (it.subMenu) {
      changed |= updateMenu(*it.subMenu);
    } else if (!it.isSeparator() && it.command) {
      const bool off = !CommandEnabled(it.command);
      if (off != it.disabled) {
        it.disabled = off;
        changed = true;
      }
    }
  }
  return changed;
}

// Searches the whole tree depth first for an enabled item with this key code; a key code of 0
// never matches. The first match wins, so an earlier duplicate hides a later one.
const TMenuItem* TMenuView::findHotKey(const TMenu& m, std::uint16_t keyCode) {
  for (const auto& it : m.items) {
    if (it.subMenu) {
      if (const TMenuItem* p = findHotKey(*it.subMenu, keyCode)) return p;
    } else if (!it.isSeparator() && !it.disabled && it.keyCode && it.keyCode == keyCode) {
      return &it;
    }
  }
  return nullptr;
}

// Looks only at this menu's own entries, comparing the upper-cased character with hotKey of each
// name; a zero character finds nothing.
int TMenuView::findItem(char ch) const {
  if (!ch) return -1;
  ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const auto& it = menu->items[i];
    if (!it.isSeparator() && !it.disabled && hotKey(it.name) == ch) return static_cast<int>(i);
  }
  return -1;
}

int TMenuView::itemAt(TPoint p) {
  for (std::size_t i = 0; i < menu->items.size(); ++i)
    if (!menu->items[i].isSeparator() && GetItemRect(static_cast<int>(i)).contains(p))
      return static_cast<int>(i);
  return -1;
}

// Moves delta places from `from`, wrapping around and skipping separators. With 4 items and a
// separator at 1, from 0 and delta 1 gives 2, and delta -1 gives 3; from -1 with delta 1 starts at
// 0. It returns from when every item is a separator and -1 when there are no items.
int TMenuView::step(int from, int delta) const {
  const int n = static_cast<int>(menu->items.size());
  if (n == 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = (i + delta + n) % n;
    if (!menu->items[static_cast<std::size_t>(i)].isSeparator()) return i;
  }
  return from;
}

// Searches from the innermost open menu outward; the first current entry that is not a separator
// and has a help context wins, and otherwise the view's own helpCtx is used.
std::uint16_t TMenuView::GetHelpCtx() {
  for (TMenuView* c = this; c; c = c->parentMenu) {
    if (c->current >= 0 && c->current < static_cast<int>(c->menu->items.size())) {
      const auto& it = c->menu->items[static_cast<std::size_t>(c->current)];
      if (it.helpCtx != hcNoContext && !it.isSeparator()) return it.helpCtx;
    }
  }
  return helpCtx;
}

// Places the box under the item: one cell left of the item's start under a bar, two cells right of
// it under a box. The rectangle reaches the owner's far corner, and fitRect shrinks it. The box's
// result is returned; an item without a submenu, or a view without an owner, gives 0.
std::uint16_t TMenuView::openSub(int i) {
  const auto& it = menu->items[static_cast<std::size_t>(i)];
  if (!it.subMenu || !owner) return 0;
  const TRect ir = GetItemRect(i);
  TRect r;
  if (isBar()) {
    r = TRect(origin.x + ir.a.x - 1, origin.y + ir.b.y, owner->size.x, owner->size.y);
  } else {
    r = TRect(origin.x + ir.a.x + 2, origin.y + ir.b.y, owner->size.x, owner->size.y);
  }
  auto* box = new TMenuBox(r, it.subMenu, this);
  const std::uint16_t result = owner->ExecView(box);
  Destroy(box);
  return result;
}

// If current points nowhere or at a separator, it starts at the menu's default, capped at the last
// item, or at the first non-separator when item 0 is a separator.
std::uint16_t TMenuView::Execute() {
  updateMenu(*menu);
  if (current < 0 || current >= static_cast<int>(menu->items.size()) ||
      menu->items[static_cast<std::size_t>(current)].isSeparator())
    current = menu->items.empty()
                  ? -1
                  : (menu->items[0].isSeparator()
                         ? step(0, 1)
                         : std::min(menu->deflt, static_cast<int>(menu->items.size()) - 1));
  bool autoOpen = false;  // a bar with its box open moves from box to box
  DrawView();
  for (;;) {
    TEvent e;
    // An event left by a child box, or the trigger stored by HandleEvent, comes before any new
    // one.
    if (hasPassed_) {
      e = passed_;
      hasPassed_ = false;
    } else {
      GetEvent(e);
    }
    // When the event source is used up, the menu returns instead of spinning.
    if (e.what == evNothing) {
      if (EventSourceExhausted()) return 0;
      continue;
    }
    int open = -1;  // entry to choose (open or run) after the switch
    // A press outside closes this menu, and moves without a button are ignored. Inside, the item
    // under the mouse becomes current. A press on a bar opens that item at once and arms autoOpen;
    // in a box only the release chooses.
    if (e.what & (evMouseDown | evMouseUp | evMouseMove)) {
      const TPoint p = MakeLocal(e.mouse.where);
      const bool inside = getExtent().contains(p);
      if (!inside) {
        if (e.what == evMouseDown) {
          // Outside: the menu that opened us may want it, else all close.
          if (parentMenu) {
            parentMenu->passed_ = e;
            parentMenu->hasPassed_ = true;
          }
          return 0;
        }
        continue;
      }
      const int i = itemAt(p);
      if (e.what == evMouseMove && !e.mouse.buttons) continue;
      if (i >= 0 && i != current) {
        current = i;
        DrawView();
      }
      if (i < 0) continue;
      if (e.what == evMouseDown && isBar()) {
        autoOpen = true;
        open = i;
      } else if (e.what == evMouseUp) {
        open = i;
      } else {
        continue;
      }
    } else if (e.what == evKeyDown) {
      const std::uint16_t k = e.keyDown.keyCode;
      const bool bar = isBar();
      // Left and Right move along a bar, Up and Down within a box; a bar with autoOpen set also
      // opens the new entry's box.
      if ((bar && k == kbLeft) || (!bar && k == kbUp)) {
        current = step(current, -1);
        DrawView();
        if (bar && autoOpen) open = current;
      } else if ((bar && k == kbRight) || (!bar && k == kbDown)) {
        current = step(current, 1);
        DrawView();
        if (bar && autoOpen) open = current;
      } else if (!bar && (k == kbLeft || k == kbRight) && parentMenu && parentMenu->isBar()) {
        parentMenu->passed_ = e;
        parentMenu->hasPassed_ = true;
        return 0;
      } else if (!bar && k == kbLeft && parentMenu) {
        return 0;
      } else if (k == kbHome || k == kbEnd) {
        // Home steps forward from the last index and wraps to the first non-separator; End steps
        // back from 0 and wraps to the last one.
        current = k == kbHome ? step(-1 + static_cast<int>(menu->items.size()), 1) : step(0, -1);
        DrawView();
      } else if (k == kbEnter || (bar && k == kbDown) || (!bar && k == kbRight)) {
        if (current >= 0 &&
            (k == kbEnter || menu->items[static_cast<std::size_t>(current)].subMenu)) {
          autoOpen = true;
          open = current;
        }
      } else if (k == kbEsc) {
        return 0;
      } else {
        // Otherwise the key is tried as an item letter, its Alt letter or its plain character. An
        // Alt letter this box lacks goes up to the bar. A key that matches no letter is looked up
        // as a shortcut in the whole tree from the top menu, and its command is returned at once.
        const char alt = getAltChar(k);
        int i = findItem(alt ? alt : static_cast<char>(e.keyDown.charCode));
        if (i < 0 && alt && !bar && parentMenu && parentMenu->isBar()) {
          parentMenu->passed_ = e;
          parentMenu->hasPassed_ = true;
          return 0;
        }
        if (i >= 0) {
          current = i;
          DrawView();
          autoOpen = true;
          open = i;
        } else {
          TMenuView* top = this;
          while (top->parentMenu) top = top->parentMenu;
          if (const TMenuItem* hk = findHotKey(*top->menu, k)) return hk->command;
          continue;
        }
      }
    } else if (e.what == evCommand && e.message.command != cmMenu) {
      // A command from elsewhere (a status line key): the menu closes and
      // the command runs.
      PutEvent(e);
      return 0;
    } else {
      continue;
    }

    // An enabled plain command ends the menu with that command; a disabled one, or one without a
    // command, does nothing. A submenu runs as a box, and a nonzero result ends this menu too.
    // Left or Right passed back by the box moves to the neighbouring entry and opens it, so this
    // loop can run several times.
    while (open >= 0) {
      const auto& it = menu->items[static_cast<std::size_t>(open)];
      open = -1;
      if (!it.subMenu) {
        if (!it.disabled && it.command) return it.command;
        break;
      }
      const std::uint16_t r = openSub(current);
      if (r) return r;
      if (!hasPassed_) {
        // The box closed by Esc: the bar stays, without a box.
        if (!isBar()) break;
        autoOpen = false;
        break;
      }
      // Any other passed event stays in passed_ and is read at the top of the outer loop.
      if (hasPassed_ && passed_.what == evKeyDown &&
          (passed_.keyDown.keyCode == kbLeft || passed_.keyDown.keyCode == kbRight)) {
        hasPassed_ = false;
        current = step(current, passed_.keyDown.keyCode == kbLeft ? -1 : 1);
        DrawView();
        open = current;
      }
    }
  }
}

void TMenuView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // Runs the menu with the trigger as its first event. A cmMenu trigger is stored but not flagged,
  // so Execute waits for a fresh event. Afterwards current is reset, the bar redrawn, and the
  // chosen command posted if it is still enabled.
  auto select = [&](const TEvent& trigger) {
    passed_ = trigger;
    hasPassed_ = trigger.what != evCommand;
    TGroup* o = owner;
    const std::uint16_t c = o ? o->ExecView(this) : 0;
    hasPassed_ = false;
    current = -1;
    DrawView();
    if (c && CommandEnabled(c)) PutEvent(TEvent::command(c));
    ClearEvent(event);
  };
  switch (event.what) {
    case evMouseDown:
      if (isBar()) select(event);
      break;
    case evKeyDown:
      // On a bar, an Alt letter of one of its entries opens the menu. Otherwise a shortcut
      // anywhere in the tree turns the event in place into its command, without clearing it, so
      // another view handles the command.
      if (isBar() && findItem(getAltChar(event.keyDown.keyCode)) >= 0) {
        select(event);
      } else if (const TMenuItem* p = findHotKey(*menu, event.keyDown.keyCode)) {
        if (CommandEnabled(p->command)) {
          const std::uint16_t c = p->command;
          event = TEvent::command(c);
        }
      }
      break;
    case evCommand:
      if (event.message.command == cmMenu && isBar()) select(event);
      break;
    case evBroadcast:
      // Redraws only if some item's disabled state actually changed.
      if (event.message.command == cmCommandSetChanged && updateMenu(*menu)) DrawView();
      break;
    default:
      break;
  }
}

TMenuBar::TMenuBar(const TRect& bounds, TMenu m)
    : TMenuView(bounds, std::make_shared<TMenu>(std::move(m)), nullptr) {
  growMode = gfGrowHiX;
  options |= ofPreProcess;
}

// Lays entries out left to right from x = 1, each as wide as its name's display length plus one
// blank on each side, with no width for separators. Names of lengths 4 and 4 give 1..5 and 5..11.
// An index past the end gives an empty rectangle.
TRect TMenuBar::GetItemRect(int i) {
  int x = 1;
  for (int k = 0; k < static_cast<int>(menu->items.size()); ++k) {
    const auto& it = menu->items[static_cast<std::size_t>(k)];
    const int w = it.isSeparator() ? 0 : cstrLen(it.name) + 2;
    if (k == i) return TRect(x, 0, x + w, 1);
    x += w;
  }
  return TRect();
}

// Uses the same widths as GetItemRect, so clicks land on what is drawn. An entry that does not fit
// before the right edge is skipped but still moves x on. The current entry is highlighted only
// while the bar is selected.
void TMenuBar::Draw() {
  const TAttrPair cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
  const TAttrPair cNormDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
  TDrawBuffer b;
  b.moveChar(0, ' ', static_cast<std::uint8_t>(cNormal), size.x);
  int x = 1;
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
    const auto& it = menu->items[static_cast<std::size_t>(i)];
    if (it.isSeparator()) continue;
    const int l = cstrLen(it.name);
    if (x + l < size.x) {
      const bool sel = i == current && (state & sfSelected);
      const TAttrPair c =
          it.disabled ? (sel ? cSelDisabled : cNormDisabled) : (sel ? cSelect : cNormal);
      b.moveChar(x, ' ', static_cast<std::uint8_t>(c), 1);
      b.moveCStr(x + 1, it.name, c);
      b.moveChar(x + l + 1, ' ', static_cast<std::uint8_t>(c), 1);
    }
    x += l + 2;
  }
  WriteLine(0, 0, size.x, 1, b);
}

// The width is the longest entry plus room for margins, the frame and a submenu mark or parameter
// text, and at least 10. The height is one row per item, separators included, plus the top and
// bottom frame: a single entry of length 8 gives 14 by 3. The box keeps the top-left corner of
// bounds when it fits, and otherwise is pushed left or up against the far edge but never past 0.
TRect TMenuBox::fitRect(const TRect& bounds, const TMenu& m) {
  int w = 10, h = 2;
  for (const auto& it : m.items) {
    if (!it.isSeparator()) {
      int l = cstrLen(it.name) + 6;
      if (it.subMenu)
        l += 3;
      else if (!it.param.empty())
        l += static_cast<int>(it.param.size()) + 2;
      w = std::max(w, l);
    }
    ++h;
  }
  TRect r = bounds;
  if (r.a.x + w < r.b.x)
    r.b.x = r.a.x + w;
  else
    r.a.x = std::max(0, r.b.x - w);
  if (r.a.y + h < r.b.y)
    r.b.y = r.a.y + h;
  else
    r.a.y = std::max(0, r.b.y - h);
  return r;
}

// fitRect needs the menu before the base is built, so a null menu is measured as empty; the base
// constructor then replaces the null.
TMenuBox::TMenuBox(const TRect& bounds, std::shared_ptr<TMenu> m, TMenuView* parent)
    : TMenuView(fitRect(bounds, m ? *m : TMenu{}), m, parent) {
  state |= sfShadow;
  options |= ofPreProcess;
}

// Row i + 1 skips the top frame line, and columns 2 to size.x - 2 lie inside the frame.
TRect TMenuBox::GetItemRect(int i) {
  return TRect(2, i + 1, size.x - 2, i + 2);
}

// Draws one row per item between the top and bottom frame lines, in the same rows as GetItemRect.
// A submenu entry gets a mark near the right frame; otherwise its parameter text ends three cells
// from the right edge.
void TMenuBox::Draw() {
  const TAttrPair cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
  const TAttrPair cNormDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
  const std::uint8_t normal = static_cast<std::uint8_t>(cNormal);
  TDrawBuffer b;
  // Margin and border in the normal colour, the inside in the entry's colour.
  auto frameLine = [&](std::uint8_t left, std::uint8_t fill, std::uint8_t right,
                       std::uint8_t insideAttr) {
    b.moveChar(0, ' ', normal, 1);
    b.moveChar(1, left, normal, 1);
    b.moveChar(2, fill, insideAttr, size.x - 4);
    b.moveChar(size.x - 2, right, normal, 1);
    b.moveChar(size.x - 1, ' ', normal, 1);
  };
  int y = 0;
  frameLine(0xDA, 0xC4, 0xBF, normal);
  WriteLine(0, y++, size.x, 1, b);
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
    const auto& it = menu->items[static_cast<std::size_t>(i)];
    if (it.isSeparator()) {
      frameLine(0xC3, 0xC4, 0xB4, normal);
    } else {
      const bool sel = i == current;
      const TAttrPair c =
          it.disabled ? (sel ? cSelDisabled : cNormDisabled) : (sel ? cSelect : cNormal);
      frameLine(0xB3, ' ', 0xB3, static_cast<std::uint8_t>(c));
      b.moveCStr(3, it.name, c);
      if (it.subMenu)
        b.putChar(size.x - 4, 0x10);
      else if (!it.param.empty())
        b.moveStr(size.x - 3 - static_cast<int>(it.param.size()), it.param,
                  static_cast<std::uint8_t>(c));
    }
    WriteLine(0, y++, size.x, 1, b);
  }
  frameLine(0xC0, 0xC4, 0xD9, normal);
  WriteLine(0, y, size.x, 1, b);
}

}  // namespace kit
