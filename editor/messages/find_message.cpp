/*
 * Turns the search query into the dialog's record and back, builds the "Find message" dialog, and
 * runs one find step. FindMessageCommand asks through the dialog when told to or when no query was
 * ever confirmed, then searches the packet's messages from the current one in the step's
 * direction. A miss or a wrap past an end is reported in a box. The found index becomes the
 * session's current message and is shown in an open viewer, or else in the message list pane. The
 * query stays in FindState between calls, so Next and Previous reuse it.
 */
#include "messages/find_message.h"

#include <memory>
#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/cluster.h"
#include "kit/commands.h"
#include "kit/desktop.h"
#include "kit/dialog.h"
#include "kit/history.h"
#include "kit/input_line.h"
#include "kit/msgbox.h"
#include "kit/program.h"
#include "kit/static_text.h"
#include "kit/text_set.h"
#include "messages/msg_view_window.h"
#include "session/packet_session.h"
#include "windows/msg_list_box.h"
#include "windows/msg_list_dialog.h"
#include "windows/packet_window.h"

namespace editor {

namespace {

// Bits of the options check boxes in dialog order: Case sensitive is bit 0, Whole words bit 1.
constexpr std::uint32_t boxCase = 0x1;
constexpr std::uint32_t boxWholeWords = 0x2;

// Answers the first message viewer among the desktop's views, or null when there is no desktop or
// no viewer.
TMsgViewWindow* FindViewer() {
  if (!kit::deskTop) return nullptr;
  for (kit::TView* v : kit::deskTop->views())
    if (auto* w = dynamic_cast<TMsgViewWindow*>(v)) return w;
  return nullptr;
}

}  // namespace

FindMsgRecord ToRecord(const packet::MsgQuery& q) {
  FindMsgRecord r{};
  r.text = q.text;
  r.where = RecordWord(q.where);
  // For example, case sensitive without whole words gives options 0x1.
  r.options = RecordWord((q.caseSensitive ? boxCase : 0u) | (q.wholeWords ? boxWholeWords : 0u));
  return r;
}

packet::MsgQuery FromRecord(const FindMsgRecord& r) {
  packet::MsgQuery q;
  q.text = r.text.str();
  // Only the low six bits are kept, one for each of the six "Look in" boxes; any higher bits are
  // dropped.
  q.where = static_cast<std::uint8_t>(r.where.value() & 0x3F);
  q.caseSensitive = (r.options.value() & boxCase) != 0;
  q.wholeWords = (r.options.value() & boxWholeWords) != 0;
  return q;
}

std::unique_ptr<kit::TDialog> MakeFindMsgDialog() {
  using kit::TRect;
  auto d = std::make_unique<kit::TDialog>(TRect(0, 0, 54, 13), "Find message");
  d->options |= kit::ofCentered;
  auto* line = d->Insert(std::make_unique<kit::TInputLine>(TRect(3, 2, 48, 3), kFindTextMax));
  line->textSet = &kit::Utf8TextSet();
  d->Insert(std::make_unique<kit::TLabel>(TRect(2, 1, 17, 2), "~T~ext to find", line));
  d->Insert(std::make_unique<kit::THistory>(TRect(48, 2, 51, 3), line, hlFindMsgText));
  auto* where = d->Insert(std::make_unique<kit::TCheckBoxes>(
      TRect(3, 5, 29, 8),
      std::vector<std::string>{"~F~rom", "T~o~", "~S~ubject", "Te~x~t", "~K~ludges", "~A~rea"}));
  d->Insert(std::make_unique<kit::TLabel>(TRect(2, 4, 11, 5), "~L~ook in", where));
  auto* options = d->Insert(std::make_unique<kit::TCheckBoxes>(
      TRect(30, 5, 51, 7), std::vector<std::string>{"~C~ase sensitive", "~W~hole words"}));
  d->Insert(std::make_unique<kit::TLabel>(TRect(29, 4, 38, 5), "O~p~tions", options));
  d->Insert(
      std::make_unique<kit::TButton>(TRect(15, 9, 25, 11), "O~K~", kit::cmOK, kit::bfDefault));
  d->Insert(
      std::make_unique<kit::TButton>(TRect(28, 9, 38, 11), "Cancel", kit::cmCancel, kit::bfNormal));
  // Selected last so that focus starts in the text line.
  line->Select();
  return d;
}

void FindMessageCommand(PacketSession& session, FindState& state, FindStep step,
                        const packet::CharsetRule& charsets) {
  if (!session.hasMessages()) return;
  // The dialog runs on Ask, or on Next and Previous until OK has been pressed once; Cancel returns
  // and leaves the old query and the asked flag as they were.
  if (step == FindStep::Ask || !state.asked) {
    FindMsgRecord record = ToRecord(state.query);
    if (ExecDialog(MakeFindMsgDialog(), record) != kit::cmOK) return;
    state.query = FromRecord(record);
    state.asked = true;
  }
  const packet::MsgFinder finder(state.query, charsets);
  // An empty finder ends the step without a search and without any box.
  if (finder.empty()) return;
  const auto direction = step == FindStep::Previous ? packet::SearchDirection::Backward
                                                    : packet::SearchDirection::Forward;
  const int from = session.currentMsg;
  const auto found = packet::FindMessage(
      session.packet()->Messages, static_cast<std::size_t>(from < 0 ? 0 : from), direction, finder);
  if (!found) {
    kit::MessageBox(std::string("\x03") + kNotFoundText, kit::mfInformation | kit::mfOKButton);
    return;
  }
  if (found->wrapped)
    kit::MessageBox(std::string("\x03") + (direction == packet::SearchDirection::Forward
                                               ? kWrappedForwardText
                                               : kWrappedBackwardText),
                    kit::mfInformation | kit::mfOKButton);
  const int index = static_cast<int>(found->index);
  session.currentMsg = index;
  // An open viewer is preferred over the list pane; with neither open, only the session's current
  // message moves.
  if (TMsgViewWindow* viewer = FindViewer()) {
    viewer->showFound(index, *session.message(index), found->hit);
  } else if (TMsgListDialog* pane = FindMsgPane()) {
    // The pane still shows the message when it has no list box to focus.
    if (pane->listBox) pane->listBox->FocusItem(index);
    pane->ShowMessage(index);
    pane->DrawView();
  }
}

}  // namespace editor
