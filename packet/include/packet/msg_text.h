// The message text model: cutting lines, splitting a text into area name, head, body and
// tail, reading the head's control lines, and building a message from fields and text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "packet/pkt_msg.h"

namespace packet {

inline constexpr char kKludgeMark = '\x01';
inline constexpr std::size_t kLineMax = 255;

// Cuts line (the characters filled from a text, at most 255) to its first line and
// answers the line's length: up to and including the first NUL or delimiter, or
// maxLen characters, plus a following LF when takeLineFeed. Characters past the filled
// ones count as NUL, so a cut that takes the NUL after the last character pads line with
// it. With wrap and crByWords (the configuration's word-wrap option) a line cut at maxLen
// that does not end in CR ends at its last blank instead, which becomes CR.
std::size_t CutLine(std::string& line, std::size_t maxLen, char delimiter, bool wrap,
                    bool takeLineFeed, bool crByWords = false);

enum class SplitMode {
  Reading,   // the text ends with its NUL, which is kept apart from the parts
  Building,  // the text without its NUL; a NUL inside it ends it
};

// Sets the area name and its line end, head, body and tail from the text (as views when
// the text lies in the message's packet bytes, else copies) and applies the
// head's control lines to Orig, Dest and FlagsArray (both preset from the fixed header).
// Only the text's first line is taken as the AREA line. Head + Body + Tail (+ the AREA
// line) always give back the text.
void SplitText(TPktMsg& msg, std::string_view text, SplitMode mode);

// Reads one head control line (INTL, FMPT, TOPT, MSGID, REPLY, FLAGS) into the message's
// addresses and FLAGS marks; other lines change nothing. A MSGID replaces the origin only
// when its id is a whole FTN address (zone:net/node[.point][@domain], numbers 0 to 65535):
// the ids of gated mail (<id@host>) leave the origin as the header, INTL and FMPT gave it.
void ParseKludge(TPktMsg& msg, std::string_view line);

// The text with every line end a lone CR, as the editor and the viewer lay lines out: an LF
// beside a CR (CR LF, LF CR) belongs to that line end and goes, a lone LF becomes CR, and NUL
// characters (which cannot stand inside a message text) go.
std::string WithCrLineEnds(std::string_view text);
// The same text written to `out`, which has room for text.size() bytes; the answer is the end
// of what was written. Runs without an LF or a NUL are copied whole.
char* WithCrLineEnds(std::string_view text, char* out);

// The control lines that carry what a message's fixed header cannot, each ending in CR:
// "^AINTL " + destination zone:net/node + " " + origin zone:net/node, and "^AFMPT " /
// "^ATOPT " + the origin's / destination's point. PointLines gives only the lines whose
// point is not 0.
std::string IntlLine(const TFtnAddr& orig, const TFtnAddr& dest);
std::string PointLines(const TFtnAddr& orig, const TFtnAddr& dest);
// The two lines an echomail leaves its first system with: "SEEN-BY: " and "^APATH: ", each
// with the origin's net/node and a CR.
std::string SeenByPathLines(const TFtnAddr& orig);

struct MsgFields {
  std::uint16_t origNode = 0;
  std::uint16_t destNode = 0;
  std::uint16_t origNet = 0;
  std::uint16_t destNet = 0;
  std::uint16_t attribute = 0;
  std::string date{};  // first 19 characters used
  std::string toName{};
  std::string fromName{};
  std::string subject{};
};

// Build a message from fields and text: cost 0, not deleted, the text split for building
// (an AREA first line becomes the area name). Null when memory runs out (msgNoMemory).
std::unique_ptr<TPktMsg> BuildMsg(const MsgFields& fields, std::string_view text);

}  // namespace packet
