/*
 * Builds the packet window's two panes, the header fields and the message list, and inserts
 * whichever one is missing from the desktop under one lock. Each pane is found by broadcasting its
 * open-pane command: the pane clears the event, and the pointer returned is the pane itself.
 * ApplyHeaderPane reads the header pane's record and keeps only the address and date fields that
 * complete their pictures. It then has the session store its header record.
 */
#include "windows/packet_window.h"

#include "commands.h"
#include "kit/button.h"
#include "kit/desktop.h"
#include "kit/input_line.h"
#include "kit/program.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"
#include "session/header_data.h"
#include "session/msg_list_model.h"
#include "session/packet_session.h"
#include "settings/palettes.h"
#include "windows/color_text.h"
#include "windows/dialog_data.h"
#include "windows/field_validator.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"
#include "windows/pkt_header_dialog.h"
#include "windows/scene_layout.h"

namespace editor {

namespace {

using kit::TRect;

std::unique_ptr<TFieldValidator> validator(std::string picture) {
  return std::make_unique<TFieldValidator>(std::move(picture), true);
}

std::unique_ptr<TPktHeaderDialog> buildHeaderPane(PacketSession& session, Settings& settings) {
  using std::make_unique;
  const packet::TPktHeader& h = session.packet()->Header;
  // The session's header record is refilled from the packet here, and the pane's fields are loaded
  // from it at the end.
  session.headerData = FillHeaderData(h);
  auto d =
      make_unique<TPktHeaderDialog>(TRect(0, 0, 80, 6), "Header information", session, settings);
  d->Insert(make_unique<kit::TStaticText>(TRect(33, 1, 51, 2), PacketTypeText(h)));
  auto* from = d->Insert(make_unique<kit::TInputLine>(TRect(15, 1, 30, 2), kHeaderAddrMax,
                                                      validator(AddressPicture())));
  d->Insert(make_unique<kit::TLabel>(TRect(1, 1, 14, 2), "Packet From:", from));
  auto* to = d->Insert(make_unique<kit::TInputLine>(TRect(15, 2, 30, 3), kHeaderAddrMax,
                                                    validator(AddressPicture())));
  d->Insert(make_unique<kit::TLabel>(TRect(1, 2, 14, 3), "Packet To  :", to));
  auto* password = d->Insert(make_unique<kit::TInputLine>(TRect(15, 3, 25, 4), kHeaderPasswordMax));
  d->Insert(make_unique<kit::TLabel>(TRect(1, 3, 14, 4), "Password   :", password));
  auto* date = d->Insert(make_unique<kit::TInputLine>(TRect(15, 4, 37, 5), kHeaderDateMax,
                                                      validator(std::string(kPktDatePicture))));
  d->Insert(make_unique<kit::TLabel>(TRect(1, 4, 14, 5), "Date       :", date));
  auto* change = d->Insert(
      make_unique<kit::TButton>(TRect(67, 1, 79, 3), "Ch~a~nge", cmProductCodes, kit::bfNormal));
  d->Insert(make_unique<kit::TLabel>(TRect(25, 3, 37, 4), "~P~roduct id: ", change));
  // Kept as productName, so a cmProductChanged broadcast can rewrite this text later.
  auto* product = d->Insert(
      make_unique<TColorText>(TRect(38, 3, 67, 4), PacketProductName(session, settings), 2));
  d->Insert(make_unique<kit::TButton>(TRect(67, 3, 77, 5), "Save", cmSaveHeader, kit::bfDefault));
  // Loaded only after every control is inserted, because the record must match the size all of
  // them take together. On a mismatch the error box shows and nothing is transferred.
  SetViewData(*d, ToRecord(session.headerData));
  from->Select();
  d->flags = kit::wfClose;
  d->productName = product;
  return d;
}

std::unique_ptr<TMsgListDialog> buildMsgPane(PacketSession& session, const Settings& settings) {
  using std::make_unique;
  const packet::TPacket& pkt = *session.packet();
  auto d = make_unique<TMsgListDialog>(TRect(0, 7, 80, 22), "Messages", session, settings.charsets);
  d->flags = kit::wfClose;
  d->Insert(make_unique<kit::TStaticText>(TRect(15, 0, 22, 1), " From: "));
  d->Insert(make_unique<kit::TStaticText>(TRect(56, 0, 61, 1), " To: "));
  auto* bar = d->Insert(make_unique<kit::TScrollBar>(TRect(78, 1, 79, 10)));
  auto* list =
      d->Insert(make_unique<TMsgListBox>(TRect(1, 1, 78, 10), bar, session, settings.charsets));
  list->growMode = kit::gfGrowHiX | kit::gfGrowHiY;
  list->SetPacket(&pkt);
  // Focus follows the session's current message, so reopening the pane returns to the same entry.
  list->FocusItemNum(session.currentMsg);
  d->listBox = list;

  const std::size_t count = pkt.Messages.size();
  if (count > 0) session.currentMsg = list->focused;  // an index past the end names the last
  // Read after the clamp; when it is null, the detail texts start empty and no set is assigned.
  const packet::TPktMsg* msg = session.current();
  const std::string counter = MsgCounterText(session.currentMsg, count);

  d->addressLine = d->Insert(make_unique<TColorText>(
      TRect(3, 10, 78, 11), msg ? MsgAddressLine(*msg) : "", kPalInfolistAddrLine));
  d->Insert(make_unique<TPaletteText>(TRect(2, 11, 10, 12), 2, "Subject:"));
  d->subjectText = d->Insert(
      make_unique<TColorText>(TRect(11, 11, 78, 12), msg ? MsgSubjectText(*msg) : "", kPalContext));
  d->Insert(make_unique<TPaletteText>(TRect(5, 12, 10, 13), 2, "AREA:"));
  // An empty packet gets no area line, so areaText stays null and each use checks it.
  if (count > 0) {
    d->areaText = d->Insert(
        make_unique<TColorText>(TRect(11, 12, 78, 13), msg ? MsgAreaText(*msg) : "", kPalContext));
  }
  if (msg) {
    const packet::Charset& set = packet::CharsetOf(*msg, settings.charsets);
    d->subjectText->set = &set;
    if (d->areaText) d->areaText->set = &set;
  }
  // The counter's columns come from its length and the pane width; ShowMessage may widen them
  // later.
  const CounterColumns at = MsgCounterColumns(counter.size(), d->size.x);
  d->counterText = d->Insert(make_unique<TColorText>(TRect(at.left, 0, at.right, 1), counter, 5));
  d->Insert(make_unique<kit::TLabel>(
      TRect(1, 13, 78, 14),
      "~Enter~ - View\xB3 ~F4~ - Edit\xB3~Ins~ - New\xB3~Del~ - Del/UnDel\xB3 "
      "~Alt~+~Ins~ - Import MSG file",
      nullptr));
  // The list takes the room of a taller pane; the lines below it keep to
  // the pane's bottom.
  for (kit::TView* v : d->views())
    if (v->origin.y >= 10) v->growMode = kit::gfGrowLoY | kit::gfGrowHiY;
  // Selected last, so the pane opens with the list focused.
  list->Select();
  return d;
}

}  // namespace

void OpenPacketWindow(PacketSession& session, Settings& settings) {
  // The commands are enabled even when no packet is open; only building the panes needs a packet.
  kit::EnableCommands({kit::cmNew, kit::cmOpen, kit::cmSave, kit::cmSaveAs, cmReloadPacket,
                       cmClosePacket, cmPacketInfo});
  kit::TDeskTop* desk = kit::deskTop;
  if (!desk || !session.hasPacket()) return;
  desk->Lock();
  // A non-null answer means the pane is already open, so it is neither built twice nor rebuilt
  // from fresh data.
  if (!kit::Message(desk, kit::evBroadcast, cmHeaderPaneOpen, nullptr)) {
    std::unique_ptr<TPktHeaderDialog> pane = buildHeaderPane(session, settings);
    PlaceInScene(*pane, ScenePart::HeaderPane, desk->size);
    desk->Insert(std::move(pane));
  }
  if (!kit::Message(desk, kit::evBroadcast, cmMsgPaneOpen, nullptr)) {
    auto pane = buildMsgPane(session, settings);
    PlaceInScene(*pane, ScenePart::MessagesPane, desk->size);
    desk->Insert(std::move(pane));
  }
  desk->Unlock();
}

namespace {

// The view that answered a broadcast to the desktop (it cleared the event).
kit::TView* Answering(std::uint16_t broadcast) {
  // With no desktop, nothing can answer and the result is nullptr.
  if (!kit::deskTop) return nullptr;
  return static_cast<kit::TView*>(kit::Message(kit::deskTop, kit::evBroadcast, broadcast, nullptr));
}

}  // namespace

TPktHeaderDialog* FindHeaderPane() {
  // dynamic_cast gives nullptr unless the answering view really is a header pane.
  return dynamic_cast<TPktHeaderDialog*>(Answering(cmHeaderPaneOpen));
}

TMsgListDialog* FindMsgPane() {
  return dynamic_cast<TMsgListDialog*>(Answering(cmMsgPaneOpen));
}

void ApplyHeaderPane(PacketSession& session) {
  HeaderPaneRecord typedRecord;
  // With no open pane, or with a record size mismatch, the session's record is applied unchanged.
  if (TPktHeaderDialog* pane = FindHeaderPane(); pane && GetViewData(*pane, typedRecord)) {
    const TPktHeaderData typed = FromRecord(typedRecord);
    // Text that does not complete its picture is not taken (it would
    // parse into a different address or date).
    const TFieldValidator address(AddressPicture(), false);
    const TFieldValidator date(std::string(kPktDatePicture), false);
    TPktHeaderData& record = session.headerData;
    // An address that does not complete its picture keeps the record's previous value; the
    // password has no picture and is always taken.
    if (address.complete(typed.from)) record.from = typed.from;
    if (address.complete(typed.to)) record.to = typed.to;
    record.password = typed.password;
    if (date.complete(typed.date)) record.date = typed.date;
  }
  // Runs even when no pane was read, so the stored record is applied in every case.
  session.applyHeaderData(session.headerData);
}

}  // namespace editor
