#include "session/write_out_text.h"

#include <algorithm>

#include "packet/ftn.h"
#include "packet/line_kind.h"
#include "packet/msg_text.h"
#include "session/template.h"

namespace editor {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kNameColumn = 45;  // " From   : " + name, padded to this width

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Ctrl+A shown as "@" (head and tail).
std::string kludgesShown(std::string_view part) {
  std::string s(part);
  std::replace(s.begin(), s.end(), packet::kKludgeMark, '@');
  return s;
}

// The tail as the text file and the clipboard show it: also "SEEN+BY: " for
// every "SEEN-BY: ", so a reader does not take it for a live line.
std::string tailShown(std::string_view tail) {
  std::string s = kludgesShown(tail);
  constexpr std::string_view kSeenBy = "SEEN-BY: ";
  for (std::size_t at = s.find(kSeenBy); at != std::string::npos; at = s.find(kSeenBy, at + 1))
    s[at + 4] = '+';
  return s;
}

bool endsWith(std::string_view s, char c) {
  return !s.empty() && s.back() == c;
}

// The lines of one part as the text file or the printer receives them. The
// line rules of the body (AREA lines, the origin line) look at whole lines
// of the message: a piece cut from the middle of a long line is never taken
// for the start of one, and a line left out or ending the text goes with all
// its pieces.
class PartWriter {
 public:
  PartWriter(std::string& out, WriteOutTarget target, bool crByWords)
      : out_(out), printer_(target == WriteOutTarget::Printer), crByWords_(crByWords) {}

  // Answers false when the text ended inside this part (the origin line).
  bool write(std::string_view text, bool bodyRules) {
    std::size_t pos = 0;
    bool lineStart = true;
    bool skipping = false;  // inside an AREA line that is left out
    bool ending = false;    // inside the origin line that ends the text
    while (pos < text.size()) {
      const OutLine line = CutOutLine(text.substr(pos), true, crByWords_);
      pos += line.taken;
      const char last = text[pos - 1];
      const bool lineEnds = last == '\r' || last == '\n' || pos == text.size();
      // Wider than the AREA and origin lines of ClassifyLine, on purpose: a text file
      // leaves out every line beginning with "AREA", and ends at the first line
      // beginning with " * " after the tear line.
      if (bodyRules && lineStart) {
        if (startsWith(line.text, "AREA")) skipping = true;
        if (seenTear_ && startsWith(line.text, " * ")) ending = true;
      }
      if (!skipping) {
        put(line.text);
        if (bodyRules && lineStart && packet::ClassifyLine(line.text) == packet::LineKind::Tear)
          seenTear_ = true;
      }
      if (lineEnds) {
        skipping = false;
        if (ending) {
          // The text file adds one LF after the origin line (none when the
          // message's own line end has it); the printer's CR LF rule is all
          // it gets there.
          if (!printer_ && !endsWith(out_, '\n')) out_ += '\n';
          return false;
        }
      }
      lineStart = lineEnds;
    }
    return true;
  }

 private:
  void put(const std::string& line) {
    out_ += line;
    if (printer_ && endsWith(line, '\r')) out_ += '\n';
  }

  std::string& out_;
  bool printer_;
  bool crByWords_;
  bool seenTear_ = false;
};

}  // namespace

OutLine CutOutLine(std::string_view text, bool takeLineFeed, bool crByWords) {
  OutLine line;
  const std::size_t window = std::min(text.size(), kWriteOutLineMax);
  const std::size_t cr = text.substr(0, window).find('\r');
  if (cr != std::string_view::npos) {
    line.taken = cr + 1;
    if (takeLineFeed && line.taken < text.size() && text[line.taken] == '\n') ++line.taken;
    line.text.assign(text.substr(0, line.taken));
    return line;
  }
  line.taken = window;
  line.text.assign(text.substr(0, window));
  // A full stretch without a CR: with CR by words it breaks at its last
  // blank, unless a CR follows at once (the line then fits as it is).
  const bool full = window == kWriteOutLineMax;
  const bool crFollows = text.size() > window && text[window] == '\r';
  if (full && crByWords && !crFollows) {
    const std::size_t blank = line.text.rfind(' ');
    if (blank != std::string::npos) {
      line.text.resize(blank + 1);
      line.text.back() = '\r';
      line.taken = blank + 1;
      // An LF after the blank makes a CR LF of it, as after any CR.
      if (takeLineFeed && line.taken < text.size() && text[line.taken] == '\n') {
        line.text += '\n';
        ++line.taken;
      }
    }
  }
  return line;
}

std::string BuiltInWriteOutHeader(const TMsgHeaderData& hdr, const packet::TPktMsg& msg,
                                  WriteOutTarget target) {
  std::string out(kWriteOutSeparator);
  out += padded(" From   : " + hdr.from, kNameColumn) + hdr.origAddr + std::string(kCrLf);
  out += padded(" To     : " + hdr.to, kNameColumn) + hdr.destAddr + std::string(kCrLf);
  out += " Subject: " + hdr.subject + std::string(kCrLf);
  // The date field up to its first NUL, as "@DATETIME" gives it: bytes after
  // the NUL are not date text, and no NUL reaches a file or the clipboard.
  out += " Date   : " + msg.dateText() + std::string(kCrLf);
  const std::string attrs = packet::MsgAttrText(msg);
  if (!attrs.empty() || target == WriteOutTarget::Clipboard)
    out += " " + attrs + std::string(kCrLf);
  out += kWriteOutSeparator;
  return out;
}

std::string WriteOutHeader(const WriteOutSource& src, WriteOutTarget target) {
  if (!src.hasTemplate) return BuiltInWriteOutHeader(src.header, *src.msg, target);
  return ExpandSaveTemplate(src.templateLines, TemplateValuesOf(src.header, src.config, src.msg));
}

std::string WriteOutBody(const packet::TPktMsg& msg, std::uint32_t options, WriteOutTarget target) {
  std::string out;
  const bool kludges = (options & cfShowKludges) != 0;
  PartWriter writer(out, target, (options & cfCrByWords) != 0);
  if (kludges && !msg.head().empty()) writer.write(kludgesShown(msg.head()), false);
  if (!writer.write(msg.body(), !kludges)) return out;
  if (kludges && !msg.tail().empty()) {
    // The printer gets the SEEN-BY lines as they are.
    const std::string tail =
        target == WriteOutTarget::Printer ? kludgesShown(msg.tail()) : tailShown(msg.tail());
    writer.write(tail, false);
  }
  return out;
}

std::string ClipboardBody(const packet::TPktMsg& msg, std::uint32_t options) {
  const bool kludges = (options & cfShowKludges) != 0;
  std::string out;
  if (kludges) out += kludgesShown(msg.head());
  out += msg.body();
  if (kludges) out += tailShown(msg.tail());
  return out;
}

std::string FrameClipboardText(std::string_view text) {
  std::string out = "\r\n===Clip begin===\r\n";
  out += text;
  out += "\r\n===Clip end===\r\n";
  return out;
}

std::string WriteOutText(const WriteOutSource& src, WriteOutTarget target, bool withHeader) {
  if (!src.msg) return {};
  std::string out;
  if (withHeader || target != WriteOutTarget::TextFile) out = WriteOutHeader(src, target);
  if (target == WriteOutTarget::Clipboard) {
    out += ClipboardBody(*src.msg, src.config.options);
    return FrameClipboardText(out);
  }
  out += WriteOutBody(*src.msg, src.config.options, target);
  return out;
}

}  // namespace editor
