#include "messages/msg_header_box.h"

#include "kit/static_text.h"
#include "windows/color_text.h"

namespace editor {

namespace {

// Indices of the dialog's palette the labels and the attribute line use.
constexpr std::uint8_t kLabelIndex = 2;
constexpr std::uint8_t kInfoIndex = 13;

}  // namespace

MsgHeaderBoxValues HeaderBoxValuesOf(const TMsgHeaderData& h, std::string title) {
  MsgHeaderBoxValues v;
  v.title = std::move(title);
  v.from = h.from;
  v.origAddr = h.origAddr;
  v.to = h.to;
  v.destAddr = h.destAddr;
  v.subject = h.subject;
  v.area = h.area;
  return v;
}

kit::TDialog* MakeMsgHeaderBox(const MsgHeaderBoxValues& v) {
  auto* d = new kit::TDialog(kit::TRect(0, 0, 80, 6), v.title);
  d->flags = kit::wfClose;
  d->Insert(new TPaletteText(kit::TRect(2, 1, 11, 2), kLabelIndex, "From   :"));
  d->Insert(new kit::TStaticText(kit::TRect(11, 1, 40, 2), v.from));
  d->Insert(new kit::TStaticText(kit::TRect(40, 1, 78, 2), v.origAddr));
  d->Insert(new TPaletteText(kit::TRect(2, 2, 11, 3), kLabelIndex, "To     :"));
  d->Insert(new kit::TStaticText(kit::TRect(11, 2, 40, 3), v.to));
  d->Insert(new kit::TStaticText(kit::TRect(40, 2, 78, 3), v.destAddr));
  d->Insert(new TPaletteText(kit::TRect(2, 3, 11, 4), kLabelIndex, "Subject:"));
  d->Insert(new kit::TStaticText(kit::TRect(11, 3, 78, 4), v.subject));
  if (!v.area.empty()) {
    const int right = 10 + static_cast<int>(v.area.size());
    d->Insert(new TPaletteText(kit::TRect(3, 5, right, 6), kLabelIndex, " AREA:" + v.area + " "));
  }
  if (v.date) {
    d->Insert(new TPaletteText(kit::TRect(2, 4, 58, 5), kInfoIndex, v.attrText));
    d->Insert(new TPaletteText(kit::TRect(58, 4, 78, 5), kInfoIndex, v.date->substr(0, 20)));
  } else {
    d->Insert(new TPaletteText(kit::TRect(2, 4, 78, 5), kInfoIndex, v.attrText));
  }
  if (v.deleted) d->Insert(new TPaletteText(kit::TRect(65, 0, 76, 1), kInfoIndex, " *Deleted*"));
  return d;
}

kit::TWindow* MakeProgressWindow() {
  auto* w = new kit::TWindow(kit::TRect(0, 20, 80, 23), "Process", kit::wnNoNumber);
  w->Insert(new kit::TStaticText(kit::TRect(2, 1, 70, 2), "Reading message. Please wait..."));
  return w;
}

}  // namespace editor
