#include "session/msg_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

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

// Which address lines (INTL, FMPT, TOPT) a message's head held.
struct AddressKinds {
  bool intl = false;
  bool fmpt = false;
  bool topt = false;
};

// One control line as a new head takes it: INTL, FMPT, TOPT and AREA lines
// go (they are rebuilt; `had` notes which were there), MSGID and REPLY
// follow the header record.
void appendControlLine(std::string& head, std::string_view line, const TMsgHeaderData& rec,
                       AddressKinds& had) {
  if (line.starts_with(kIntl)) {
    had.intl = true;
    return;
  }
  if (line.starts_with(kFmpt)) {
    had.fmpt = true;
    return;
  }
  if (line.starts_with(kTopt)) {
    had.topt = true;
    return;
  }
  if (packet::ClassifyLine(line) == packet::LineKind::Area) return;
  if (line.starts_with(kMsgid))
    head += readdressed(line, kMsgid, rec.origAddr);
  else if (line.starts_with(kReply))
    head += readdressed(line, kReply, rec.destAddr);
  else
    head += line;
}

// INTL (both zones set), FMPT and TOPT (points set) for the two addresses.
// These are netmail's routing lines: an echomail (`only` given) gets only
// the kinds its head already held, so it never gains one.
std::string addressLines(const TFtnAddr& orig, const TFtnAddr& dest,
                         const AddressKinds* only = nullptr) {
  std::string out;
  if (orig.Zone != 0 && dest.Zone != 0 && (!only || only->intl))
    out += packet::IntlLine(orig, dest);
  TFtnAddr o = orig, d = dest;
  if (only && !only->fmpt) o.Point = 0;
  if (only && !only->topt) d.Point = 0;
  return out + packet::PointLines(o, d);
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
                                    const TMsgHeaderData& rec, AddressKinds& had) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::string_view line = lineAt(text, pos);
    if (!packet::IsKludge(packet::ClassifyLine(line))) break;
    appendControlLine(head, line, rec, had);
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
template <class Text>
void appendRewrapped(Text& out, std::string_view body) {
  // An LF beside a CR belongs to that line end; a lone one is the line's
  // only end and becomes CR, so the lines stay apart.
  std::vector<char, base::LargeAllocator<char>> crText(body.size());
  crText.resize(
      static_cast<std::size_t>(packet::WithCrLineEnds(body, crText.data()) - crText.data()));
  const std::string_view text(crText.data(), crText.size());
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
    std::string_view rest = line;
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;) {
      out.append(rest.substr(0, tab));
      out.append(8, ' ');
      rest.remove_prefix(tab + 1);
    }
    out.append(rest);
    if (line.empty() || line.back() != '\r') out += '\r';
  }
}

// The lines of a text as the store walks them (lineAt).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t pos = 0; pos < text.size();) {
    out.push_back(lineAt(text, pos));
    pos += out.back().size();
  }
  return out;
}

// A stretch of a message's text (one line of it, as lineAt cuts it) and the
// editor's lines it was shown as.
struct ShownStretch {
  std::string_view bytes;
  std::string shown;
};

// The text EditorTextOf gives, stretch by stretch. Empty when the stretches
// do not add up to that text (a body without its last line end shown with
// its tail): the text is then taken as the editor gives it.
std::vector<ShownStretch> shownStretches(const TPktMsg& msg, bool showKludges, bool crByWords) {
  std::vector<ShownStretch> out;
  const auto addAsIs = [&](std::string_view part) {
    for (std::string_view line : linesOf(part)) out.push_back({line, std::string(line)});
  };
  if (showKludges) addAsIs(msg.head());
  for (std::string_view line : linesOf(msg.body())) {
    ShownStretch s{line, {}};
    if (crByWords)
      appendRewrapped(s.shown, line);
    else
      s.shown = line;
    out.push_back(std::move(s));
  }
  if (showKludges) addAsIs(msg.tail());
  std::string joined;
  for (const ShownStretch& s : out) joined += s.shown;
  if (joined != EditorTextOf(msg, showKludges, crByWords)) out.clear();
  return out;
}

// For each line of `a`, the line of `b` it is paired with by a longest
// common subsequence of the two, or npos. The common start and end are
// paired directly; the rest by the usual table, when it is small enough to
// build (beyond that its lines stay unpaired, and are stored as edited).
std::vector<std::size_t> pairLines(const std::vector<std::string_view>& a,
                                   const std::vector<std::string_view>& b) {
  constexpr std::size_t npos = std::string_view::npos;
  constexpr std::size_t kTableMax = std::size_t{1} << 22;
  std::vector<std::size_t> pair(a.size(), npos);
  std::size_t lo = 0;
  while (lo < a.size() && lo < b.size() && a[lo] == b[lo]) {
    pair[lo] = lo;
    ++lo;
  }
  std::size_t ha = a.size(), hb = b.size();
  while (ha > lo && hb > lo && a[ha - 1] == b[hb - 1]) pair[--ha] = --hb;
  const std::size_t n = ha - lo, m = hb - lo;
  if (n == 0 || m == 0 || (n + 1) * (m + 1) > kTableMax) return pair;
  // len[i][j]: the longest common subsequence of a[lo+i..] and b[lo+j..].
  std::vector<std::uint32_t> len((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
    return len[i * (m + 1) + j];
  };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      at(i, j) =
          a[lo + i] == b[lo + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (a[lo + i] == b[lo + j]) {
      pair[lo + i] = lo + j;
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return pair;
}

template <class Text>
Text editorText(const TPktMsg& msg, bool showKludges, bool crByWords) {
  Text out;
  // Every tab may become eight blanks, and the word wrap adds line ends.
  const std::string_view body = msg.body();
  const std::size_t widened =
      crByWords ? 7 * static_cast<std::size_t>(std::count(body.begin(), body.end(), '\t')) +
                      body.size() / 16
                : 0;
  out.reserve(msg.head().size() + body.size() + widened + msg.tail().size());
  if (showKludges) out += msg.head();
  if (crByWords) {
    appendRewrapped(out, body);
    // A body read without its last CR leaves that CR at the tail's start:
    // shown with the tail, the line needs no second one.
    if (showKludges && !endsLine(body) && beginsLine(msg.tail())) out.pop_back();
  } else {
    out += body;
  }
  if (showKludges) out += msg.tail();
  return out;
}

}  // namespace

std::string EditorTextOf(const TPktMsg& msg, bool showKludges, bool crByWords) {
  return editorText<std::string>(msg, showKludges, crByWords);
}

LargeText LargeEditorTextOf(const TPktMsg& msg, bool showKludges, bool crByWords) {
  return editorText<LargeText>(msg, showKludges, crByWords);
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
    // An area the record leaves as it was keeps its bytes: all of a name
    // longer than the field shows, and the end of its line (CR LF too).
    if (rec.area == old.areaName().substr(0, kMsgAreaMax)) {
      msg->setAreaName(old.areaName());
      msg->setAreaEnd(old.areaEnd());
    }

    const std::string text = withoutNul(editedText);
    // MSGID and REPLY follow an address the user changed; one left as it was
    // leaves them as they stand (a reply's REPLY names the original's MSGID,
    // whose address may be written otherwise than the destination).
    const TMsgHeaderData before = FillMsgHeaderData(old);
    TMsgHeaderData readdress = rec;
    if (rec.origAddr == before.origAddr) readdress.origAddr.clear();
    if (rec.destAddr == before.destAddr) readdress.destAddr.clear();
    AddressKinds had;
    std::string rest;
    if (!showKludges) {
      // The editor did not show the head: its control lines stay (the
      // address lines are rebuilt below).
      const std::string_view oldHead = old.head();
      for (std::size_t pos = 0; pos < oldHead.size();) {
        const std::string_view line = lineAt(oldHead, pos);
        appendControlLine(rest, line, readdress, had);
        pos += line.size();
      }
      endLastLine(rest);
    }
    const std::size_t bodyAt = takeLeadingControlLines(text, rest, readdress, had);
    std::string head = addressLines(orig, dest, rec.area.empty() ? nullptr : &had) + rest;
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

std::string WithUntouchedBytes(const TPktMsg& old, bool showKludges, bool crByWords,
                               std::string_view editedText) {
  const std::vector<ShownStretch> stretches = shownStretches(old, showKludges, crByWords);
  if (stretches.empty()) return std::string(editedText);
  // The editor's lines of the old text, each with the stretch it belongs to.
  std::vector<std::string_view> shownLines;
  std::vector<std::size_t> stretchOf, firstLine;
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    firstLine.push_back(shownLines.size());
    for (std::string_view line : linesOf(stretches[k].shown)) {
      shownLines.push_back(line);
      stretchOf.push_back(k);
    }
  }
  const std::vector<std::string_view> edited = linesOf(editedText);
  const std::vector<std::size_t> pair = pairLines(shownLines, edited);

  // A stretch is untouched when all its lines are paired, in a row, with
  // lines of the edited text: those lines get the stretch's bytes back.
  std::vector<std::size_t> restoredAt(edited.size(), std::string_view::npos);
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    const std::size_t first = firstLine[k];
    const std::size_t end = k + 1 < stretches.size() ? firstLine[k + 1] : shownLines.size();
    if (first == end || pair[first] == std::string_view::npos) continue;
    bool whole = true;
    for (std::size_t i = first; i < end && whole; ++i) whole = pair[i] == pair[first] + (i - first);
    if (whole) restoredAt[pair[first]] = k;
  }
  std::string out;
  out.reserve(editedText.size());
  for (std::size_t j = 0; j < edited.size();) {
    const std::size_t k = restoredAt[j];
    if (k == std::string_view::npos) {
      out += edited[j++];
      continue;
    }
    out += stretches[k].bytes;
    j += (k + 1 < stretches.size() ? firstLine[k + 1] : shownLines.size()) - firstLine[k];
  }
  return out;
}

std::unique_ptr<TPktMsg> StoreEditedMsg(const TPktMsg& old, const TMsgHeaderData& rec,
                                        std::uint16_t attr, std::string_view editedText,
                                        bool showKludges, bool crByWords) {
  const std::string text = WithUntouchedBytes(old, showKludges, crByWords, editedText);
  const std::string before =
      showKludges ? std::string(old.head()) + std::string(old.body()) + std::string(old.tail())
                  : std::string(old.body());
  if (text == before && attr == old.attribute() && rec == FillMsgHeaderData(old)) {
    // Nothing changed: the message stays as it was, byte for byte.
    try {
      auto same = std::make_unique<TPktMsg>(old);
      same->setDeleted(false);
      return same;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return BuildStoredMsg(old, rec, attr, text, showKludges);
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
    // INTL, FMPT and TOPT route netmail; an echomail gets none.
    if (rec.area.empty()) head += addressLines(orig, dest);
    head += "\x01PID: ";
    head += kPidText;
    head += '\r';
    AddressKinds dropped;
    const std::size_t bodyAt = takeLeadingControlLines(text, head, rec, dropped);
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
