// Finding a message (cmFindMsg, cmFindNext, cmFindPrev) from the message list
// and the viewer: the "Find message" dialog, then a search through the
// packet from the current message on, wrapping at the ends. The list moves to
// the message found; the viewer steps to it and highlights the first match
// in its text, scrolled into view.
#pragma once

#include <cstdint>

#include "packet/msg_search.h"
#include "settings/short_string.h"
#include "windows/dialog_data.h"
#include "windows/scene.h"

namespace editor {

class PacketSession;

// What the last search looked for; kept by the shell for the whole run, so
// that find next and previous go on with it.
struct FindState {
  packet::MsgQuery query;
  bool asked = false;  // the dialog was left with OK at least once
};

inline constexpr std::size_t kFindTextMax = 80;
inline constexpr std::uint8_t hlFindMsgText = 20;  // the input line's history list

// The dialog's record: the text, the "Look in" boxes (From, To, Subject,
// Text, Kludges, Area: the packet::look bits in that order) and the options
// (case sensitive, whole words).
struct FindMsgRecord {
  ShortString<kFindTextMax> text;
  RecordWord where;
  RecordWord options;
};
static_assert(sizeof(FindMsgRecord) == 89);

FindMsgRecord ToRecord(const packet::MsgQuery& q);
packet::MsgQuery FromRecord(const FindMsgRecord& r);

// "Find message", centred: the input line (UTF-8 text) with its history, the two groups
// of check boxes, OK and Cancel.
std::unique_ptr<kit::TDialog> MakeFindMsgDialog();

enum class FindStep : std::uint8_t {
  Ask,       // the dialog, then forwards
  Next,      // forwards with the last query (the dialog when there is none)
  Previous,  // backwards likewise
};

// Runs one step of finding: moves the session's current message to the one
// found, shows it in the open list or viewer, and tells the user when the
// search wrapped past an end of the packet (a box naming where it went on)
// or found nothing ("Not found", nothing moved). The text is typed as characters (any
// the terminal sends) and matched in each message's own set, as `charsets` chooses it.
void FindMessageCommand(PacketSession& session, FindState& state, FindStep step,
                        const packet::CharsetRule& charsets);

inline constexpr const char* kNotFoundText = "Not found";
inline constexpr const char* kWrappedForwardText = "Went on from the first message";
inline constexpr const char* kWrappedBackwardText = "Went on from the last message";

}  // namespace editor
