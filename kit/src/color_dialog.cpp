/*
 * A dialog that edits a palette of paletteSize attribute bytes. The group and item lists, colour
 * or mono selectors and a sample display talk to it through broadcasts. cmNewColorIndex chooses
 * the 1-based palette entry and is answered with a cmColorSet broadcast that carries that entry's
 * byte. The selectors' change broadcasts then rewrite the low nibble (foreground) or bits 4-6
 * (background) of that entry. SetData and GetData copy the raw palette bytes.
 */
#include "kit/color_dialog.h"

#include <algorithm>
#include <cstring>

#include "kit/button.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"

namespace kit {

TColorDialog::TColorDialog(std::vector<TColorGroup> groups, std::size_t paletteSize)
    : TDialog(TRect(0, 0, 61, 18), "Colors"), groups_(std::move(groups)), pal_(paletteSize, 0) {
  options |= ofCentered;

  auto* gBar = new TScrollBar(TRect(18, 3, 19, 14));
  Insert(gBar);
  groupList = new TColorGroupList(TRect(3, 3, 18, 14), gBar, groups_);
  Insert(groupList);
  Insert(new TLabel(TRect(2, 2, 8, 3), "~G~roup", groupList));

  auto* iBar = new TScrollBar(TRect(41, 3, 42, 14));
  Insert(iBar);
  itemList = new TColorItemList(TRect(21, 3, 41, 14), iBar);
  Insert(itemList);
  Insert(new TLabel(TRect(20, 2, 25, 3), "~I~tem", itemList));

  // A monochrome application palette gets one mono selector in place of the two colour selectors.
  if (TProgram::appPalette != apMonochrome) {
    forSel = new TColorSelector(TRect(45, 3, 57, 7), TColorSelector::foreground);
    Insert(forSel);
    Insert(new TLabel(TRect(45, 2, 57, 3), "~F~oreground", forSel));
    bakSel = new TColorSelector(TRect(45, 9, 57, 11), TColorSelector::background);
    Insert(bakSel);
    Insert(new TLabel(TRect(45, 8, 57, 9), "~B~ackground", bakSel));
  } else {
    monoSel = new TMonoSelector(TRect(44, 3, 59, 7));
    Insert(monoSel);
    Insert(new TLabel(TRect(43, 2, 49, 3), "C~o~lor", monoSel));
  }
  display = new TColorDisplay(TRect(44, 12, 58, 14), "Text ");
  Insert(display);

  Insert(new TButton(TRect(36, 15, 46, 17), "O~K~", cmOK, bfDefault));
  Insert(new TButton(TRect(48, 15, 58, 17), "Cancel", cmCancel, bfNormal));
  SelectNext(false);
}

void TColorDialog::SetData(const void* rec) {
  // rec must hold at least pal_.size() bytes.
  std::memcpy(pal_.data(), rec, pal_.size());
  // Show the entry in focus with the new colours.
  if (!groups_.empty())
    groupList->FocusItem(std::clamp(groupList->focused, 0, static_cast<int>(groups_.size()) - 1));
}

void TColorDialog::GetData(void* rec) {
  std::memcpy(rec, pal_.data(), pal_.size());
}

void TColorDialog::setColor(std::uint8_t c) {
  // index_ is 1-based; anything outside 1..pal_.size() is ignored.
  if (index_ >= 1 && static_cast<std::size_t>(index_) <= pal_.size())
    pal_[static_cast<std::size_t>(index_ - 1)] = c;
}

void TColorDialog::HandleEvent(TEvent& event) {
  const bool mine = event.what == evBroadcast;
  // Command and value are read before TDialog::HandleEvent runs, so the switch acts on them as
  // they arrived.
  const std::uint16_t cmd = event.message.command;
  const long v = event.message.infoLong;
  if (mine && cmd == cmNewColorIndex) {
    index_ = static_cast<int>(v);
    const std::uint8_t c = index_ >= 1 && static_cast<std::size_t>(index_) <= pal_.size()
                               ? pal_[static_cast<std::size_t>(index_ - 1)]
                               : 0;
    TEvent set = TEvent::broadcast(cmColorSet, this);
    set.message.infoLong = c;
    // Handed straight to the dialog's own handling, so the children see the entry's current byte.
    TDialog::HandleEvent(set);
    ClearEvent(event);
    return;
  }
  TDialog::HandleEvent(event);
  if (!mine || index_ < 1 || static_cast<std::size_t>(index_) > pal_.size()) return;
  std::uint8_t& c = pal_[static_cast<std::size_t>(index_ - 1)];
  switch (cmd) {
    case cmColorForegroundChanged:
      // Replaces the low four bits: 0x1F with value 4 becomes 0x14.
      c = static_cast<std::uint8_t>((c & 0xF0) | (v & 0x0F));
      break;
    case cmColorBackgroundChanged:
      // Only three background bits are taken and bit 7 is cleared: 0x9F with value 2 becomes 0x2F.
      c = static_cast<std::uint8_t>((c & 0x0F) | (v & 0x07) << 4);
      break;
    case cmColorSet:
      // Only a cmColorSet sent by the mono selector replaces the whole byte.
      if (event.message.infoPtr == monoSel && monoSel) c = static_cast<std::uint8_t>(v);
      break;
    default:
      break;
  }
}

}  // namespace kit
