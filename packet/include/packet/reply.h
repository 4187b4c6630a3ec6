// Answering a message: its text quoted in the FTN convention, and the fields of the reply
// that come from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "packet/ftn.h"
#include "packet/pkt_msg.h"

namespace packet {

// The author's initials, as a quote shows them: the first character of the name's first
// word, of its second when it has three words or more, and of its last, ASCII letters in
// upper case. Words are parted by blanks, underscores and full stops; a word's first
// character is its first letter or digit (a byte above 127 counts as a letter, and a whole
// UTF-8 sequence is taken as one character). "Vasily Pupkin" gives "VP", "John Q. Public"
// "JQP", "Jan van der Berg" "JVB", "sysop" "S"; a name without letters gives nothing.
std::string QuoteInitials(std::string_view name);

// The text quoted line by line, each quoted line ending in CR:
// - control lines (^A lines, PATH among them, and SEEN-BY lines), the tear line ("--- ")
//   and origin lines (" * Origin: ") are left out;
// - an empty line (or one of blanks only) stays empty; empty lines at the start and the
//   end of the quote are left out;
// - a line that is already a quote (its first ">" in column 2 to 8, not after one of
//   " ' - <) gets one more ">" after its own: " AB> text" becomes " AB>> text";
// - every other line gets " " + initials + "> " in front: "text" becomes " AB> text";
// - tabs become blanks up to the next multiple of 8, and trailing blanks go;
// - a quoted line longer than `width` is wrapped at the last blank that keeps it within
//   `width`, and each piece carries the same quote prefix; a word longer than the room is
//   not broken but runs over.
// Lines end at CR (an LF after it belongs to it), at a lone LF and at the text's end; a
// NUL ends the text. Widths count bytes.
std::string QuoteText(std::string_view text, std::string_view initials, std::size_t width);

// The fields of a reply that come from the original.
struct ReplyFields {
  std::string toName;   // the original's From
  std::string subject;  // the original's; "Re: " in front unless it begins with "Re:" or
                        // "Re^n:" (any case), cut to 71 characters
  std::string area;     // the original's area: empty for netmail
  // Netmail goes back to the original's full origin address (with its point); a zone of 0
  // takes `fallbackZone`. Echomail goes to the area: none.
  std::optional<TFtnAddr> dest;
  // "^AREPLY: " + the original's MSGID (its address and serial, as they stand) + CR;
  // empty when the original has no MSGID.
  std::string replyLine;
};

ReplyFields MakeReplyFields(const TPktMsg& original, std::uint16_t fallbackZone);

// The MSGID of a message as it stands after "^AMSGID: " in its head, without the line end
// and trailing blanks; empty when there is none.
std::string MsgIdOf(const TPktMsg& msg);

}  // namespace packet
