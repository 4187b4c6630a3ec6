// Cutting lines, splitting message texts, control lines and building messages.
#include "packet/msg_text.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "packet/line_kind.h"

namespace packet {

namespace {

// Copy(text, index, count), 1-based, empty for a count below 1 or an index past the end.
std::string_view copyOf(std::string_view text, long index, long count) {
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<long>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

long posOf(std::string_view text, char ch) {
  const auto at = text.find(ch);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::uint16_t num16(std::string_view text) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(StrToNum(text)) & 0xFFFF);
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The length CutLine(255, CR, no wrap, line feeds taken) gives for a line buffer filled
// with the avail (<= 255) bytes at p, the rest of the buffer cleared. nulAt is where the
// text's only NUL stands, counted from p (past the end when there is none).
std::size_t runLength(const char* p, std::size_t avail, std::size_t nulAt) {
  const std::size_t tested = std::min<std::size_t>(avail, kLineMax - 1);
  std::size_t stop = tested;
  if (const void* cr = std::memchr(p, '\r', tested))
    stop = static_cast<std::size_t>(static_cast<const char*>(cr) - p);
  stop = std::min(stop, nulAt);
  std::size_t i = stop < tested ? stop + 1 : std::min<std::size_t>(avail + 1, kLineMax);
  if (i < avail && p[i] == '\n') ++i;  // the character after the line, when filled
  return i;
}

// Applies the head line of len characters at p (a trailing LF left out). withNul: the cut
// took the NUL that follows a built text, which the line then keeps.
void parseHeadLine(TPktMsg& msg, const char* p, std::size_t len, bool withNul) {
  if (withNul) {
    std::string line{p, len};
    line += '\0';
    ParseKludge(msg, line);
    return;
  }
  std::string_view line{p, len};
  if (line.back() == '\n') line.remove_suffix(1);
  ParseKludge(msg, line);
}

}  // namespace

std::size_t CutLine(std::string& line, std::size_t maxLen, char delimiter, bool wrap,
                    bool takeLineFeed, bool crByWords) {
  auto at = [&](std::size_t k) -> char { return k >= 1 && k <= line.size() ? line[k - 1] : '\0'; };
  if (maxLen == 0) {
    line.clear();
    return 0;
  }
  std::size_t i = 1;
  while (i < maxLen && at(i) != '\0' && at(i) != delimiter) ++i;
  if (takeLineFeed && at(i + 1) == '\n') ++i;
  if (line.size() < i) line.resize(i, '\0');
  if (wrap && i >= maxLen && crByWords && at(i) != '\r' && at(i + 1) != '\r') {
    std::size_t j = i;
    while (j >= 1 && at(j) != ' ') --j;
    if (j >= 1) {
      line[j - 1] = '\r';
      i = j;
    }
  }
  line.resize(i);
  return i;
}

namespace {

std::string zoneNetNode(const TFtnAddr& a) {
  return std::to_string(a.Zone) + ':' + std::to_string(a.Net) + '/' + std::to_string(a.Node);
}

}  // namespace

char* WithCrLineEnds(std::string_view text, char* out) {
  const std::size_t n = text.size();
  // The first `c` at or after `from`, or n.
  const auto find = [&](char c, std::size_t from) {
    const void* p = from < n ? std::memchr(text.data() + from, c, n - from) : nullptr;
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) : n;
  };
  std::size_t lf = find('\n', 0);
  std::size_t nul = find('\0', 0);
  for (std::size_t i = 0; i < n;) {
    if (lf < i) lf = find('\n', i);
    if (nul < i) nul = find('\0', i);
    const std::size_t j = std::min(lf, nul);
    std::memcpy(out, text.data() + i, j - i);
    out += j - i;
    if (j == n) break;
    if (text[j] == '\n') {
      const bool besideCr = (j > 0 && text[j - 1] == '\r') || (j + 1 < n && text[j + 1] == '\r');
      if (!besideCr) *out++ = '\r';
    }
    i = j + 1;
  }
  return out;
}

std::string WithCrLineEnds(std::string_view text) {
  std::string out(text.size(), '\0');
  out.resize(static_cast<std::size_t>(WithCrLineEnds(text, out.data()) - out.data()));
  return out;
}

std::string IntlLine(const TFtnAddr& orig, const TFtnAddr& dest) {
  return "\x01INTL " + zoneNetNode(dest) + ' ' + zoneNetNode(orig) + '\r';
}

std::string PointLines(const TFtnAddr& orig, const TFtnAddr& dest) {
  std::string out;
  if (orig.Point != 0)
    out +=
        "\x01"
        "FMPT " +
        std::to_string(orig.Point) + '\r';
  if (dest.Point != 0) out += "\x01TOPT " + std::to_string(dest.Point) + '\r';
  return out;
}

std::string SeenByPathLines(const TFtnAddr& orig) {
  const std::string netNode = std::to_string(orig.Net) + '/' + std::to_string(orig.Node);
  return "SEEN-BY: " + netNode + "\r\x01PATH: " + netNode + '\r';
}

void ParseKludge(TPktMsg& msg, std::string_view line) {
  if (line.size() < 2 || line[0] != kKludgeMark) return;
  const long len = static_cast<long>(line.size());
  switch (line[1]) {  // only FMPT and FLAGS share their first letter
    case 'I':
      if (startsWith(line, "\x01INTL ")) {
        const std::string_view s = line.substr(6);
        const long sl = static_cast<long>(s.size());
        const long b = posOf(s, ' ');
        // INTL names zone, net and node only: the points come from FMPT and TOPT,
        // whichever order the lines stand in (crashwrite writes FMPT and TOPT first).
        TFtnAddr dest = ParseFtnAddr(copyOf(s, 1, b));
        TFtnAddr orig = ParseFtnAddr(copyOf(s, b + 1, sl - b - 1));
        dest.Point = msg.dest().Point;
        orig.Point = msg.orig().Point;
        msg.setDest(dest);
        msg.setOrig(orig);
      }
      break;
    case 'F':
      if (startsWith(line,
                     "\x01"
                     "FMPT ")) {
        TFtnAddr orig = msg.orig();
        orig.Point = num16(copyOf(line, 7, len - 7));
        msg.setOrig(orig);
      } else if (startsWith(line,
                            "\x01"
                            "FLAGS: ")) {
        TFlagsArray flags{};
        for (std::size_t i = 0; i < kAttrCount; ++i) {
          const char* word = kAttrTable[i].flagWord;
          if (word != nullptr && line.find(word) != std::string_view::npos) flags[i] = 1;
        }
        msg.setFlagsArray(flags);
      }
      break;
    case 'T':
      if (startsWith(line, "\x01TOPT ")) {
        TFtnAddr dest = msg.dest();
        dest.Point = num16(copyOf(line, 7, len - 7));
        msg.setDest(dest);
      }
      break;
    case 'M':
      if (startsWith(line, "\x01MSGID: ")) {
        // Gated mail carries ids such as <id@host>: only an FTN address replaces the
        // origin the header, INTL and FMPT gave.
        const std::string_view s = line.substr(8);
        const std::string_view addr = copyOf(s, 1, posOf(s, ' ') - 1);
        if (IsFullFtnAddr(addr)) msg.setOrig(ParseFtnAddr(addr));
      }
      break;
    case 'R':
      if (startsWith(line, "\x01REPLY: ")) {
        const std::string_view s = line.substr(8);
        if (!s.empty() && static_cast<unsigned char>(s[0]) <= '9')
          msg.setDest(ParseFtnAddr(copyOf(s, 1, posOf(s, ' ') - 1)));
      }
      break;
    default:
      break;
  }
}

void SplitText(TPktMsg& msg, std::string_view text, SplitMode mode) {
  const auto nul = text.find('\0');
  if (mode == SplitMode::Reading) {
    if (nul == std::string_view::npos)
      mode = SplitMode::Building;
    else
      text = text.substr(0, nul + 1);
  } else if (nul != std::string_view::npos) {
    text = text.substr(0, nul);
  }
  const bool reading = mode == SplitMode::Reading;

  msg.setOrig(TFtnAddr{0, msg.origNet(), msg.origNode(), 0, {}});
  msg.setDest(TFtnAddr{0, msg.destNet(), msg.destNode(), 0, {}});
  msg.setAreaName({});
  msg.setAreaEnd("\r");
  msg.setHead({});
  msg.setBody({});
  msg.setTail({});

  const std::size_t n = text.size();
  // Cut at its first NUL, the text holds at most one, as its last character when reading.
  const std::size_t nulAt = reading ? n - 1 : n;
  std::size_t offset = 0, head = 0, body = 0, tail = 0, areaLen = 0;
  bool inBody = false;
  while (offset < n) {
    const std::size_t avail = std::min(kLineMax, n - offset);
    const char* p = text.data() + offset;
    // The cut may count the NUL after a built text.
    const std::size_t cut = runLength(p, avail, nulAt - offset);
    const std::size_t len = std::min(cut, n - offset);
    // Each run of up to 255 characters is told by its own first characters.
    const LineKind kind = ClassifyLine(std::string_view{p, avail});
    const bool area = offset == 0 && kind == LineKind::Area;
    if (area || IsControlLine(kind)) {
      if (area && cut > 6) {
        // The name runs from the sixth character up to, not including, the line's last.
        msg.setAreaName(std::string_view{p + 5, cut - 6});
        const char last = cut <= len ? p[cut - 1] : '\0';
        msg.setAreaEnd(last == '\0' ? std::string_view{} : std::string_view{p + cut - 1, 1});
        areaLen = len;
      }
      if (!inBody) {
        head += len;
        if (!area) parseHeadLine(msg, p, len, cut > len);
      } else {
        tail += len;
      }
    } else {
      inBody = true;
      body += len;
    }
    offset += len;
  }

  head -= areaLen;  // the AREA line is the first line, counted to the head
  if (reading) {
    // The text's NUL belongs to the tail. When no ordinary line came, it ended the last
    // head line, or the AREA line when that was all.
    if (body > 0)
      --body;
    else if (head > 0)
      --head;
    else
      --areaLen;
    ++tail;
  }
  std::size_t at = areaLen;
  msg.setHead(text.substr(at, head));
  at += head;
  msg.setBody(text.substr(at, body));
  at += body;
  msg.setTail(text.substr(at, reading ? tail - 1 : tail));
}

std::unique_ptr<TPktMsg> BuildMsg(const MsgFields& fields, std::string_view text) {
  try {
    auto msg = std::make_unique<TPktMsg>();
    msg->setOrigNode(fields.origNode);
    msg->setDestNode(fields.destNode);
    msg->setOrigNet(fields.origNet);
    msg->setDestNet(fields.destNet);
    msg->setAttribute(fields.attribute);
    msg->setCost(0);
    msg->setDateText(fields.date);
    msg->setToName(fields.toName);
    msg->setFromName(fields.fromName);
    msg->setSubject(fields.subject);
    SplitText(*msg, text, SplitMode::Building);
    return msg;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace packet
