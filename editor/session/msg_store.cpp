#include "session/msg_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "packet/ftn.h"
#include "packet/line_kind.h"
#include "packet/msg_text.h"

namespace editor {

namespace {

using packet::TFtnAddr;
using packet::TPktMsg;

constexpr std::string_view kIntl = "\x01INTL ";
constexpr std::string_view kFmpt =
    "\x01"
    "FMPT ";
constexpr std::string_view kTopt = "\x01TOPT ";
constexpr std::string_view kMsgid = "\x01MSGID: ";
constexpr std::string_view kReply = "\x01REPLY: ";
constexpr std::string_view kFlags =
    "\x01"
    "FLAGS: ";

// The editor's rewrap cuts lines of the width it shows.
constexpr std::size_t kEditorLineMax = 80;

bool endsLine(std::string_view text) {
  return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

bool beginsLine(std::string_view text) {
  return !text.empty() && (text.front() == '\r' || text.front() == '\n');
}

// The line at `pos`: up to and including its CR and the LF after it, or to
// the end of the text. Lines are taken whole, however long.
std::string_view lineAt(std::string_view text, std::size_t pos) {
  const char* p = text.data() + pos;
  const std::size_t left = text.size() - pos;
  const void* cr = std::memchr(p, '\r', left);
  std::size_t len =
      cr == nullptr ? left : static_cast<std::size_t>(static_cast<const char*>(cr) - p) + 1;
  if (len < left && p[len] == '\n') ++len;
  return {p, len};
}

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The MSGID or REPLY line with its address replaced by `addr`, its serial
// number (the rest after the first blank) and line end kept. The line stays
// as it is when its id is no FTN address (the <id@host> of gated mail
// identifies the message and is not ours to change) or when the record's
// address is empty (the message's address was kept, see BuildStoredMsg).
std::string readdressed(std::string_view line, std::string_view prefix, std::string_view addr) {
  const std::string_view rest = line.substr(prefix.size());
  const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
  const std::size_t blank = rest.find(' ');
  const std::size_t idEnd = std::min(blank, end);
  if (isBlank(addr) || !packet::IsFullFtnAddr(rest.substr(0, idEnd))) return std::string(line);
  std::string out{prefix};
  out += addr;
  out += rest.substr(idEnd);  // the blank and serial, or only the line end
  return out;
}

// One control line as a new head takes it: INTL, FMPT, TOPT and AREA lines
// go (they are rebuilt), MSGID and REPLY follow the header record.
void appendControlLine(std::string& head, std::string_view line, const TMsgHeaderData& rec) {
  if (line.starts_with(kIntl) || line.starts_with(kFmpt) || line.starts_with(kTopt) ||
      packet::ClassifyLine(line) == packet::LineKind::Area)
    return;
  if (line.starts_with(kMsgid))
    head += readdressed(line, kMsgid, rec.origAddr);
  else if (line.starts_with(kReply))
    head += readdressed(line, kReply, rec.destAddr);
  else
    head += line;
}

// INTL (both zones set), FMPT and TOPT (points set) for the two addresses.
std::string addressLines(const TFtnAddr& orig, const TFtnAddr& dest) {
  const std::string intl = orig.Zone != 0 && dest.Zone != 0 ? packet::IntlLine(orig, dest) : "";
  return intl + packet::PointLines(orig, dest);
}

// A message text cannot hold a NUL (it ends the text on disk): one typed or
// inserted into the editor is dropped, so the text after it is kept.
std::string withoutNul(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\0') out += c;
  return out;
}

// Takes the control lines the text begins with into the head; answers where
// the body part starts.
std::size_t takeLeadingControlLines(std::string_view text, std::string& head,
                                    const TMsgHeaderData& rec) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = lineAt(text, pos);
    if (!packet::IsKludge(packet::ClassifyLine(line))) break;
    appendControlLine(head, line, rec);
    pos += line.size();
  }
  return pos;
}

// Splits the body part into body and tail: the lines `toTail` picks go to
// the tail in order, all others to the body. The bytes are unchanged.
template <class Pred>
void splitBodyPart(std::string_view text, std::string& body, std::string& tail, Pred toTail) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = lineAt(text, pos);
    (toTail(line) ? tail : body) += line;
    pos += line.size();
  }
}

// Every line of a head or tail ends: a last line without its CR gets one,
// so the part after it starts on a line of its own.
void endLastLine(std::string& text) {
  if (!text.empty() && !endsLine(text)) text += '\r';
}

// Puts the three parts into the message. A body whose last line has no end
// gets a CR when a tail follows that does not begin with one, so the tail's
// first line is not joined to the text.
void setParts(TPktMsg& msg, const std::string& head, std::string& body, const std::string& tail) {
  if (!tail.empty() && !body.empty() && !endsLine(body) && !beginsLine(tail)) body += '\r';
  msg.setHead(head);
  msg.setBody(body);
  msg.setTail(tail);
  // The FLAGS marks shown with the attributes follow the head's FLAGS line.
  std::size_t pos = 0;
  while (pos < head.size()) {
    std::string_view line = lineAt(head, pos);
    pos += line.size();
    if (!line.starts_with(kFlags)) continue;
    if (line.back() == '\n') line.remove_suffix(1);
    packet::ParseKludge(msg, line);
  }
}

// A message built from the header record with no text yet: names, subject,
// attribute, net and node of both addresses, the full addresses and the area.
std::unique_ptr<TPktMsg> emptyMsg(const TMsgHeaderData& rec, std::uint16_t attr,
                                  const TFtnAddr& orig, const TFtnAddr& dest,
                                  std::string_view date) {
  packet::MsgFields f;
  f.origNode = orig.Node;
  f.destNode = dest.Node;
  f.origNet = orig.Net;
  f.destNet = dest.Net;
  f.attribute = attr;
  f.date = std::string(date);
  f.toName = rec.to;
  f.fromName = rec.from;
  f.subject = rec.subject;
  auto msg = packet::BuildMsg(f, {});
  if (!msg) return nullptr;
  msg->setOrig(orig);
  msg->setDest(dest);
  msg->setAreaName(rec.area);
  return msg;
}

// The body of a message laid out for the editor's width (see EditorTextOf).
void appendRewrapped(std::string& out, std::string_view body) {
  // An LF beside a CR belongs to that line end; a lone one is the line's
  // only end and becomes CR, so the lines stay apart.
  const std::string text = packet::WithCrLineEnds(body);
  std::size_t pos = 0;
  std::string line;
  while (pos < text.size()) {
    const std::size_t take = std::min(kEditorLineMax, text.size() - pos);
    line.assign(text, pos, take);
    std::size_t len = packet::CutLine(line, kEditorLineMax, '\r', true, false, true);
    pos += std::min(len, take);
    // A line of exactly the full width followed by its CR: that CR ends this
    // line, which gets its own below (no empty line after it).
    if (len == kEditorLineMax && line.back() != '\r' && pos < text.size() && text[pos] == '\r')
      ++pos;
    while (!line.empty() && line.back() == '\0') line.pop_back();
    for (char c : line) {
      if (c == '\t')
        out.append(8, ' ');
      else
        out += c;
    }
    if (line.empty() || line.back() != '\r') out += '\r';
  }
}

}  // namespace

std::string EditorTextOf(const TPktMsg& msg, bool showKludges, bool crByWords) {
  std::string out;
  out.reserve(msg.head().size() + msg.body().size() + msg.body().size() / 16 + msg.tail().size());
  if (showKludges) out += msg.head();
  if (crByWords) {
    appendRewrapped(out, msg.body());
    // A body read without its last CR leaves that CR at the tail's start:
    // shown with the tail, the line needs no second one.
    if (showKludges && !endsLine(msg.body()) && beginsLine(msg.tail())) out.pop_back();
  } else {
    out += msg.body();
  }
  if (showKludges) out += msg.tail();
  return out;
}

std::unique_ptr<TPktMsg> BuildStoredMsg(const TPktMsg& old, const TMsgHeaderData& rec,
                                        std::uint16_t attr, std::string_view editedText,
                                        bool showKludges) {
  try {
    // The header record leaves an address empty when its zone is unknown
    // (an echomail's destination, a netmail without INTL): the message's
    // address is then kept, net and node included, instead of becoming 0/0.
    const TFtnAddr orig = isBlank(rec.origAddr) ? old.orig() : packet::ParseFtnAddr(rec.origAddr);
    const TFtnAddr dest = isBlank(rec.destAddr) ? old.dest() : packet::ParseFtnAddr(rec.destAddr);
    auto msg = emptyMsg(rec, attr, orig, dest, {});
    if (!msg) return nullptr;
    // The old date field, byte for byte.
    auto fixed = msg->fixedHdr();
    std::copy(old.fixedHdr().begin() + 12, old.fixedHdr().end(), fixed.begin() + 12);
    msg->setFixedHdr(fixed);

    const std::string text = withoutNul(editedText);
    std::string head = addressLines(orig, dest);
    if (!showKludges) {
      // The editor did not show the head: its control lines stay (the
      // address lines are rebuilt above).
      const std::string_view oldHead = old.head();
      std::string kept;
      for (std::size_t pos = 0; pos < oldHead.size();) {
        const std::string_view line = lineAt(oldHead, pos);
        appendControlLine(kept, line, rec);
        pos += line.size();
      }
      endLastLine(kept);
      head += kept;
    }
    const std::size_t bodyAt = takeLeadingControlLines(text, head, rec);
    endLastLine(head);

    std::string tail;
    if (!showKludges) {
      tail = old.tail();
      endLastLine(tail);
    }
    std::string body;
    splitBodyPart(std::string_view(text).substr(bodyAt), body, tail, [](std::string_view line) {
      return packet::IsKludge(packet::ClassifyLine(line));
    });
    endLastLine(tail);
    setParts(*msg, head, body, tail);
    return msg;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<TPktMsg> BuildAppendedMsg(const TMsgHeaderData& rec, std::uint16_t attr,
                                          std::string_view editedText, std::string_view date,
                                          std::string_view serial, std::string_view replyLine) {
  try {
    const TFtnAddr orig = packet::ParseFtnAddr(rec.origAddr);
    const TFtnAddr dest = packet::ParseFtnAddr(rec.destAddr);
    auto msg = emptyMsg(rec, attr, orig, dest, date);
    if (!msg) return nullptr;

    const std::string text = withoutNul(editedText);
    std::string head = std::string(kMsgid) + rec.origAddr + ' ' + std::string(serial) + '\r';
    head += replyLine;
    head += addressLines(orig, dest);
    head += "\x01PID: ";
    head += kPidText;
    head += '\r';
    const std::size_t bodyAt = takeLeadingControlLines(text, head, rec);
    endLastLine(head);

    std::string body, tail;
    splitBodyPart(std::string_view(text).substr(bodyAt), body, tail, [](std::string_view line) {
      return packet::IsControlLine(packet::ClassifyLine(line));
    });
    endLastLine(tail);
    if (!rec.area.empty()) tail += packet::SeenByPathLines(orig);
    setParts(*msg, head, body, tail);
    return msg;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

NewMessageTemplate NewMessageText(const TemplateFile& tpl, const TemplateValues& values,
                                  const TConfigRecord& config, std::string_view origAddr,
                                  std::optional<std::string_view> quote) {
  NewMessageTemplate out = ExpandNewMessageTemplate(tpl.lines, values, quote);
  out.text += "\r--- ";
  out.text += config.tear.str();
  const std::string origin = config.origin.str();
  if (!origin.empty()) {
    out.text += "\r * Origin: ";
    out.text += origin;
    out.text += " (";
    out.text += origAddr;
    out.text += ")\r";
  }
  return out;
}

}  // namespace editor
