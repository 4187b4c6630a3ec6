/*
 * Shows a one-row bar of command items chosen by help context. Of the TStatusDef ranges, the first
 * that holds helpCtx supplies the items. Update polls the top view's help context and reselects
 * the items only when it changes. drawSelect lays out the items and an optional hint, and itemAt
 * repeats that layout to find the item under the mouse. HandleEvent turns clicks and bound keys
 * into command events, and only for commands that are enabled.
 */
#include "kit/status_line.h"

#include "kit/keys.h"

namespace kit {

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs)
    : TView(bounds), defs(std::move(aDefs)) {
  options |= ofPreProcess;
  eventMask |= evBroadcast;
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  // items_ points into defs, so it stays valid only while defs is unchanged.
  findItems();
}

// These items have empty text. They take no room and are never drawn, yet HandleEvent still
// matches their keys.
std::vector<TStatusItem> TStatusLine::StdStatusKeys() {
  return {{"", kbAltX, cmQuit},     {"", kbF10, cmMenu}, {"", kbAltF3, cmClose}, {"", kbF5, cmZoom},
          {"", kbCtrlF5, cmResize}, {"", kbF6, cmNext},  {"", kbShiftF6, cmPrev}};
}

const TPalette& TStatusLine::GetPalette() const {
  static const TPalette p{2, 3, 4, 5, 6, 7};
  return p;
}

void TStatusLine::findItems() {
  items_ = nullptr;
  for (const auto& d : defs) {
    // The first matching range wins. With no match, items_ stays null, nothing is drawn and no key
    // is bound.
    if (helpCtx >= d.min && helpCtx <= d.max) {
      items_ = &d.items;
      return;
    }
  }
}

// The empty default means no hint and no bar are drawn.
std::string TStatusLine::Hint(std::uint16_t) {
  return {};
}

void TStatusLine::Draw() {
  drawSelect(-1);
}

// Items follow each other with one blank between; a hint follows the last
// one after a vertical bar.
void TStatusLine::drawSelect(int selected) {
  const TAttrPair cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
  const TAttrPair cNormDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
  TDrawBuffer b;
  b.moveChar(0, ' ', static_cast<std::uint8_t>(cNormal), size.x);
  int x = 0;
  if (items_) {
    for (int i = 0; i < static_cast<int>(items_->size()); ++i) {
      const auto& it = (*items_)[static_cast<std::size_t>(i)];
      // Skipping and advancing here must match itemAt exactly, or clicks would land on the wrong
      // item.
      if (it.text.empty()) continue;
      const int l = cstrLen(it.text);
      // An item that does not fit is left undrawn, but x still advances past it.
      if (x + l < size.x) {
        const bool on = CommandEnabled(it.command);
        const TAttrPair c = on ? (i == selected ? cSelect : cNormal)
                               : (i == selected ? cSelDisabled : cNormDisabled);
        b.moveCStr(x, it.text, c);
      }
      x += l + 1;
    }
  }
  // The hint needs room for the bar and a blank. With x 20 and width 30, the bar goes at 20 and a
  // 15-byte hint is cut to 8.
  if (x < size.x - 2) {
    std::string hint = Hint(helpCtx);
    if (!hint.empty()) {
      b.moveChar(x, 0xB3, static_cast<std::uint8_t>(cNormal), 1);
      x += 2;
      if (x + static_cast<int>(hint.size()) > size.x)
        hint.resize(static_cast<std::size_t>(size.x - x));
      b.moveStr(x, hint, static_cast<std::uint8_t>(cNormal));
    }
  }
  WriteLine(0, 0, size.x, 1, b);
}

int TStatusLine::itemAt(TPoint p) const {
  if (!items_ || p.y != 0) return -1;
  int x = 0;
  for (int i = 0; i < static_cast<int>(items_->size()); ++i) {
    const auto& it = (*items_)[static_cast<std::size_t>(i)];
    if (it.text.empty()) continue;
    const int l = cstrLen(it.text);
    if (p.x >= x && p.x < x + l) return i;
    x += l + 1;
  }
  return -1;
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      // While the button is held, the highlight follows the pointer and redraws only when the item
      // under it changes.
      int sel = itemAt(MakeLocal(event.mouse.where));
      drawSelect(sel);
      TEvent e = event;
      while (MouseEvent(e, evMouseMove)) {
        const int now = MakeLocal(e.mouse.where).y == 0 ? itemAt(MakeLocal(e.mouse.where)) : -1;
        if (now != sel) {
          sel = now;
          drawSelect(sel);
        }
      }
      // The item under the release point decides the command; a release off every item selects
      // nothing.
      if (e.what == evMouseUp) sel = itemAt(MakeLocal(e.mouse.where));
      if (sel >= 0 && items_) {
        const std::uint16_t c = (*items_)[static_cast<std::size_t>(sel)].command;
        if (CommandEnabled(c)) PutEvent(TEvent::command(c));
      }
      ClearEvent(event);
      // The redraw clears the highlight left by the tracking.
      DrawView();
      break;
    }
    case evKeyDown:
      if (!items_) break;
      for (const auto& it : *items_) {
        // The first enabled item with this key wins, and the event becomes that command in place,
        // so it travels on to other views.
        if (it.keyCode && event.keyDown.keyCode == it.keyCode && CommandEnabled(it.command)) {
          event = TEvent::command(it.command);
          return;
        }
      }
      break;
    case evBroadcast:
      // A command-set change can enable or disable items, which changes their colours.
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default:
      break;
  }
}

void TStatusLine::Update() {
  TView* p = TopView();
  // Without a top view, the context is hcNoContext.
  const std::uint16_t h = p ? p->GetHelpCtx() : static_cast<std::uint16_t>(hcNoContext);
  if (h != helpCtx) {
    helpCtx = h;
    findItems();
    DrawView();
  }
}

}  // namespace kit
