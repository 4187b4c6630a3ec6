// Building messages from what the message editor holds: the text put into
// the editor, the message that replaces an edited one (Store message), the
// new message added to the packet (Append message), and the first text of a
// new message (template and signature).
//
// The control lines are rebuilt here: INTL, FMPT and TOPT follow the header
// record's addresses (netmail's; an echomail never gains them), MSGID and REPLY are re-addressed to
// them, and control lines typed into the body go to the tail. Plain data in, plain data out;
// PacketSession puts the messages into the packet.
//
// Beyond the old rules, a few things are kept that would otherwise be lost:
// lines are walked whole (a long control line is never cut into a control
// line and a body line), NUL bytes typed or inserted into the text are
// dropped instead of ending the body there, and a body without a final line
// end gets one before a tail follows, so a SEEN-BY line never runs on from
// the last text line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/large_memory.h"
#include "packet/pkt_msg.h"
#include "session/msg_header_data.h"
#include "session/template.h"
#include "settings/config.h"

namespace editor {

// The program's own PID text, written into every new message.
inline constexpr std::string_view kPidText =
    "QUAVERN Utility, Ver 01h/Win32/fifteenth test edition";

// The text put into the editor: the head (when showKludges), the body, the
// tail (when showKludges). With crByWords the body is laid out again for the
// editor's width: lines longer than 80 characters end at their last blank
// (or are cut at 80 when they hold none), each tab becomes eight blanks,
// line feeds go (a lone one, the only end of its line, becomes CR), and
// every line ends in CR.
std::string EditorTextOf(const packet::TPktMsg& msg, bool showKludges, bool crByWords);

// The same text in memory for large buffers, as the editor loads it: a long message's text
// is written without a page fault for every 4 KB of it.
using LargeText = std::basic_string<char, std::char_traits<char>, base::LargeAllocator<char>>;
LargeText LargeEditorTextOf(const packet::TPktMsg& msg, bool showKludges, bool crByWords);

// Store message: the message that replaces `old`, built from the header
// record, the attribute word and the editor's text. Its head holds INTL,
// FMPT and TOPT rebuilt from the record's addresses (INTL only when both
// zones are set; an echomail, the record's area set, only the kinds it
// already had), then, with kludges hidden, the old head's control lines,
// then the control lines the text begins with; old INTL, FMPT and TOPT lines
// are dropped and MSGID/REPLY re-addressed to the record's addresses. With
// kludges hidden the old tail is kept. Control lines typed in the body go to
// the tail; a SEEN-BY line typed there stays. The date field is the old
// message's, the deleted mark is cleared. Null when memory runs out.
std::unique_ptr<packet::TPktMsg> BuildStoredMsg(const packet::TPktMsg& old,
                                                const TMsgHeaderData& rec, std::uint16_t attr,
                                                std::string_view editedText, bool showKludges);

// The editor's text with the bytes of every stretch of `old` the user left
// as it was shown given back: a line of the message is one stretch, shown as
// one or more editor lines (EditorTextOf with the same showKludges and
// crByWords). A stretch whose shown lines all stand unchanged, in a row, in
// the edited text gets its own bytes again (a long paragraph its single line,
// CR LF its line end, a tab its tab); lines typed or changed stay as edited.
std::string WithUntouchedBytes(const packet::TPktMsg& old, bool showKludges, bool crByWords,
                               std::string_view editedText);

// Store message as the editor does it: the text with its untouched bytes
// given back (WithUntouchedBytes), then BuildStoredMsg. A message whose
// header record, attribute and text are all unchanged is kept byte for byte
// (only its deleted mark is cleared).
std::unique_ptr<packet::TPktMsg> StoreEditedMsg(const packet::TPktMsg& old,
                                                const TMsgHeaderData& rec, std::uint16_t attr,
                                                std::string_view editedText, bool showKludges,
                                                bool crByWords);

// Append message: the new message built from the header record, the
// attribute word and the editor's text. Head: MSGID (origAddr + `serial`),
// INTL, FMPT, TOPT (netmail only), PID, then the control lines the text begins with
// (INTL/FMPT/TOPT dropped, MSGID/REPLY re-addressed). Body: the ordinary
// lines. Tail: the control and SEEN-BY lines of the body, then for echomail
// (area given) SEEN-BY and PATH of the origin net/node. `date` is the date
// text (19 characters used). A reply's `replyLine` (its "^AREPLY: " line,
// ending in CR) follows the MSGID as it is: it names the original and
// follows no address of the record. Null when memory runs out.
std::unique_ptr<packet::TPktMsg> BuildAppendedMsg(const TMsgHeaderData& rec, std::uint16_t attr,
                                                  std::string_view editedText,
                                                  std::string_view date, std::string_view serial,
                                                  std::string_view replyLine = {});

// A new message's later saves go through Store message. So that the lines
// Append message generated (MSGID, INTL, FMPT, TOPT, PID, SEEN-BY, PATH)
// survive them with kludges shown too, the new-message window takes its text
// again from the appended message after the first save (EditorTextOf with
// kludges shown): Store message then finds them in the text. With kludges
// hidden Store message keeps the message's own head and tail anyway.

// "Fill the text" of a new message: the template's new-message lines (each
// + CR LF) and the signature block ("\r--- " + tear text, then, when the
// origin text is set, "\r * Origin: " + origin + " (" + origAddr + ")\r").
// `cursor` is the template's position mark as a text offset, if any.
// A reply's text places `quote` by the template (ExpandNewMessageTemplate).
NewMessageTemplate NewMessageText(const TemplateFile& tpl, const TemplateValues& values,
                                  const TConfigRecord& config, std::string_view origAddr,
                                  std::optional<std::string_view> quote = {});

}  // namespace editor
