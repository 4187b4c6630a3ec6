// Answering a message.
#include "packet/reply.h"

#include <algorithm>
#include <vector>

#include "packet/line_kind.h"

namespace packet {

namespace {

bool isAsciiAlnum(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the well-formed UTF-8 sequence of two bytes or more at the start of s, or
// 0.
std::size_t utf8Run(std::string_view s) {
  if (s.empty()) return 0;
  const auto lead = static_cast<std::uint8_t>(s[0]);
  // The lead byte alone sets the length: C2–DF gives two bytes, E0–EF three, F0–F4 four, and any
  // other lead, ASCII included, gives 0. For example, C3 89 answers 2.
  const std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (n == 0 || s.size() < n) return 0;
  // Each following byte must have the form 10xxxxxx. A sequence cut short by the end of s, or a
  // wrong byte, answers 0.
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<std::uint8_t>(s[i]) & 0xC0) != 0x80) return 0;
  return n;
}

// The initial of one word: its first letter or digit, empty when it has none.
std::string initialOf(std::string_view word) {
  // Bytes that are neither ASCII letters, digits nor 0x80 and above, such as an apostrophe, are
  // skipped, so "'ann" gives "A".
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(word[i]);
    if (isAsciiAlnum(c))
      return std::string(1, static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    // A non-ASCII initial is taken whole when it is well-formed UTF-8, and as its single first
    // byte when it is not.
    if (c >= 0x80) {
      const std::size_t run = utf8Run(word.substr(i));
      return std::string(word.substr(i, run == 0 ? 1 : run));
    }
  }
  return {};
}

// Lines that a quote leaves out: control lines, the tear line and origin lines.
bool leftOutOfQuote(LineKind kind) {
  return IsControlLine(kind) || kind == LineKind::Tear || kind == LineKind::Origin;
}

// Where a quoted line's own quote mark stands (its first ">"), npos for a line that is no
// quote.
std::size_t quoteMark(std::string_view line) {
  return ClassifyLine(line) == LineKind::Quote ? line.find('>') : std::string_view::npos;
}

// Tab stops fall every 8 bytes of the output so far, so "ab\tc" becomes "ab", six blanks, then
// "c".
std::string expandTabs(std::string_view line) {
  std::string out;
  for (const char c : line) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

void trimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Appends prefix + content as lines of at most `width` bytes, broken at blanks.
void appendWrapped(std::vector<std::string>& out, const std::string& prefix,
                   std::string_view content, std::size_t width) {
  // The room is at least 1 even when the prefix fills the width, so each pass still consumes
  // content.
  const std::size_t room = width > prefix.size() ? width - prefix.size() : 1;
  for (;;) {
    if (content.size() <= room) {
      std::string line = prefix + std::string(content);
      trimRight(line);
      out.push_back(std::move(line));
      return;
    }
    // The last blank within the room ends the piece; without one, the word runs over up
    // to its end.
    std::size_t cut = content.rfind(' ', room);
    // When no blank lies within the room, or only leading blanks do, the cut moves to the first
    // blank past the room. For example, prefix " AB> " with width 10 leaves room 5, and "one two
    // three" becomes "one", "two", "three".
    if (cut == std::string_view::npos || content.find_first_not_of(' ') >= cut) {
      cut = content.find(' ', room);
      if (cut == std::string_view::npos) cut = content.size();
    }
    std::string line = prefix + std::string(content.substr(0, cut));
    trimRight(line);
    out.push_back(std::move(line));
    // Blanks between pieces are dropped. Content that is only blanks past the cut ends the
    // wrapping.
    const std::size_t next = content.find_first_not_of(' ', cut);
    if (next == std::string_view::npos) return;
    content = content.substr(next);
  }
}

// Accepts "Re:" or "Re^n:" in any case of R and E, where n is at least one digit, as in "RE^3: x".
// "Re^:" and "Re :" do not count.
bool startsWithReply(std::string_view subject) {
  if (subject.size() < 3 || (subject[0] != 'R' && subject[0] != 'r') ||
      (subject[1] != 'E' && subject[1] != 'e'))
    return false;
  std::size_t i = 2;
  if (subject[i] == '^') {
    ++i;
    const std::size_t digits = i;
    while (i < subject.size() && subject[i] >= '0' && subject[i] <= '9') ++i;
    if (i == digits) return false;
  }
  return i < subject.size() && subject[i] == ':';
}

}  // namespace

std::string QuoteInitials(std::string_view name) {
  std::vector<std::string> initials;
  std::size_t i = 0;
  while (i < name.size()) {
    // Words split at blanks, underscores and dots. A word with no initial adds nothing.
    const std::size_t end = name.find_first_of(" _.", i);
    const std::size_t stop = end == std::string_view::npos ? name.size() : end;
    if (std::string first = initialOf(name.substr(i, stop - i)); !first.empty())
      initials.push_back(std::move(first));
    i = stop + 1;
  }
  // Up to two initials are all used; more give the first two and the last, so "ann b c dee" gives
  // "ABD" and an empty name gives "".
  if (initials.size() <= 2) {
    std::string out;
    for (const std::string& s : initials) out += s;
    return out;
  }
  return initials[0] + initials[1] + initials.back();
}

std::string QuoteText(std::string_view text, std::string_view initials, std::size_t width) {
  // Everything from the first NUL on is ignored.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  const std::string ownPrefix = " " + std::string(initials) + "> ";
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end;
    // A line ends at CR, LF or CR LF, so "\n\r" ends two lines.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    // The raw line is classified before its tabs are expanded.
    if (leftOutOfQuote(ClassifyLine(raw))) continue;
    std::string line = expandTabs(raw);
    trimRight(line);
    // Blank lines stay as empty entries without a prefix, so paragraph breaks survive.
    if (line.empty()) {
      lines.emplace_back();
      continue;
    }
    const std::size_t mark = quoteMark(line);
    if (mark == std::string_view::npos) {
      appendWrapped(lines, ownPrefix, line, width);
      continue;
    }
    // The line's own prefix grows by one ">": up to the end of its run of ">", and the
    // blank after it, stays in front of every piece.
    line.insert(mark, 1, '>');
    std::size_t body = line.find_first_not_of('>', mark);
    if (body != std::string::npos && line[body] == ' ') ++body;
    if (body == std::string::npos) body = line.size();
    appendWrapped(lines, line.substr(0, body), std::string_view(line).substr(body), width);
  }
  // Leading and trailing blank lines are dropped and each kept line ends with a CR. A text with
  // nothing left gives "".
  const auto first =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
                      return !l.empty();
                    }).base();
  std::string out;
  for (auto it = first; it < last; ++it) {
    out += *it;
    out += '\r';
  }
  return out;
}

std::string MsgIdOf(const TPktMsg& msg) {
  const std::string_view head = msg.head();
  std::size_t pos = 0;
  while (pos < head.size()) {
    std::size_t end = head.find('\r', pos);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(pos, end - pos);
    pos = end + 1;
    // Lines are split at CR, and an LF that followed the CR is dropped from the next line's start.
    if (!line.empty() && line.front() == '\n') line.remove_prefix(1);
    if (!line.starts_with("\x01MSGID:")) continue;
    // The seven bytes removed are byte 1 and "MSGID:". Only the first such line counts: one with
    // nothing after it answers "" without looking further.
    line.remove_prefix(7);
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string_view::npos) return {};
    line = line.substr(from);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.remove_suffix(1);
    return std::string(line);
  }
  return {};
}

ReplyFields MakeReplyFields(const TPktMsg& original, std::uint16_t fallbackZone) {
  ReplyFields r;
  r.toName = original.fromName();
  const std::string_view subject = original.subject();
  // An existing reply mark is kept as is, so "Re: " is never stacked on a reply.
  r.subject = startsWithReply(subject) ? std::string(subject) : "Re: " + std::string(subject);
  // The subject is cut to kSubjectField - 1 bytes after "Re: " is added.
  if (r.subject.size() > kSubjectField - 1) r.subject.resize(kSubjectField - 1);
  r.area = original.areaName();
  // With no area name, the reply is addressed back to the original's origin, and a zone of 0 there
  // becomes fallbackZone. With an area, dest keeps its default from ReplyFields.
  if (r.area.empty()) {
    TFtnAddr dest = original.orig();
    if (dest.Zone == 0) dest.Zone = fallbackZone;
    r.dest = dest;
  }
  // The CR-ended REPLY line is added only when the original carries a non-empty MSGID.
  if (const std::string id = MsgIdOf(original); !id.empty())
    r.replyLine = "\x01REPLY: " + id + "\r";
  return r;
}

}  // namespace packet
