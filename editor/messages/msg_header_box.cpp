#include "messages/msg_header_box.h"

#include "kit/draw_buffer.h"
#include "session/viewer_text.h"

#include "commands.h"
#include "windows/color_text.h"

namespace editor {

namespace {

// Indices of the dialog's palette the labels and the attribute line use.
constexpr std::uint8_t kLabelIndex = 2;
constexpr std::uint8_t kInfoIndex = 13;

std::string areaLabel(const std::string& area) {
  return " AREA:" + area + " ";
}

// On the bottom frame line, as wide as its text.
kit::TRect areaBounds(const std::string& area, const packet::Charset* set) {
  const int columns = set ? TextColumns(area, *set, kit::cellWidth) : static_cast<int>(area.size());
  return kit::TRect(3, 5, 10 + columns, 6);
}

// The static text views for the message data of a box.
constexpr std::uint8_t kStaticTextIndex = 6;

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

// The views go in as a box of these values is laid out; the area name and
// the deleted mark are there in every box and hidden while they show
// nothing, so that another message's values can be shown in place.
TMsgHeaderBox::TMsgHeaderBox(const MsgHeaderBoxValues& v)
    : kit::TDialog(kit::TRect(0, 0, 80, 6), v.title) {
  flags = kit::wfClose;
  using kit::TRect;
  Insert(std::make_unique<TPaletteText>(TRect(2, 1, 11, 2), kLabelIndex, "From   :"));
  from_ = Insert(std::make_unique<TMsgDataText>(TRect(11, 1, 40, 2), kStaticTextIndex, v.from));
  origAddr_ = Insert(std::make_unique<kit::TStaticText>(TRect(40, 1, 78, 2), v.origAddr));
  Insert(std::make_unique<TPaletteText>(TRect(2, 2, 11, 3), kLabelIndex, "To     :"));
  to_ = Insert(std::make_unique<TMsgDataText>(TRect(11, 2, 40, 3), kStaticTextIndex, v.to));
  destAddr_ = Insert(std::make_unique<kit::TStaticText>(TRect(40, 2, 78, 3), v.destAddr));
  Insert(std::make_unique<TPaletteText>(TRect(2, 3, 11, 4), kLabelIndex, "Subject:"));
  subject_ =
      Insert(std::make_unique<TMsgDataText>(TRect(11, 3, 78, 4), kStaticTextIndex, v.subject));
  area_ = Insert(
      std::make_unique<TMsgDataText>(areaBounds(v.area, v.set), kLabelIndex, areaLabel(v.area)));
  from_->set = to_->set = subject_->set = area_->set = v.set;
  if (v.area.empty()) area_->Hide();
  if (v.date) {
    attrText_ = Insert(std::make_unique<TPaletteText>(TRect(2, 4, 58, 5), kInfoIndex, v.attrText));
    date_ = Insert(
        std::make_unique<TPaletteText>(TRect(58, 4, 78, 5), kInfoIndex, v.date->substr(0, 20)));
  } else {
    attrText_ = Insert(std::make_unique<TPaletteText>(TRect(2, 4, 78, 5), kInfoIndex, v.attrText));
  }
  deleted_ = Insert(std::make_unique<TPaletteText>(TRect(65, 0, 76, 1), kInfoIndex, " *Deleted*"));
  if (!v.deleted) deleted_->Hide();
}

void TMsgHeaderBox::show(const MsgHeaderBoxValues& v) {
  Lock();
  title = v.title;
  from_->text = v.from;
  origAddr_->text = v.origAddr;
  to_->text = v.to;
  destAddr_->text = v.destAddr;
  subject_->text = v.subject;
  area_->Hide();
  area_->text = areaLabel(v.area);
  from_->set = to_->set = subject_->set = area_->set = v.set;
  area_->ChangeBounds(areaBounds(v.area, v.set));
  if (!v.area.empty()) area_->Show();
  attrText_->text = v.attrText;
  if (date_) date_->text = v.date.value_or(std::string()).substr(0, 20);
  if (v.deleted)
    deleted_->Show();
  else
    deleted_->Hide();
  DrawView();
  Unlock();
}

void TMsgHeaderBox::HandleEvent(kit::TEvent& event) {
  if (event.what == kit::evBroadcast && event.message.command == cmShowMsgHeader &&
      event.message.infoPtr) {
    show(*static_cast<const MsgHeaderBoxValues*>(event.message.infoPtr));
    ClearEvent(event);
    return;
  }
  kit::TDialog::HandleEvent(event);
}

std::unique_ptr<kit::TWindow> MakeProgressWindow() {
  auto w = std::make_unique<kit::TWindow>(kit::TRect(0, 20, 80, 23), "Process", kit::wnNoNumber);
  w->Insert(std::make_unique<kit::TStaticText>(kit::TRect(2, 1, 70, 2),
                                               "Reading message. Please wait..."));
  return w;
}

}  // namespace editor
