/*
 * Writes one FTN packet to a stream: a new packet header, then one message per input file (message
 * header, control lines, the file's bytes without their NULs, then the tail), then the end mark.
 * buildPacket drives the whole sequence, and the helpers build each piece from the shared
 * Settings. progressFigure formats the percentage shown on a terminal while a file is copied. Any
 * failure returns at once with a text in BuildResult::failure and leaves the stream partly
 * written.
 */
#include "mossgate/builder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "packet/console_text.h"
#include "packet/msg_text.h"
#include "packet/pkt_header.h"
#include "packet/regular_file.h"

namespace mossgate {
namespace {

// The control lines that open a message's text.
std::string headLines(const Settings& s) {
  std::string text;
  // Echomail opens with the AREA line; netmail instead carries the address control lines the
  // library builds from both addresses.
  if (s.echomail()) {
    text += "AREA:" + s.areaTag + "\r";
  } else {
    text += packet::IntlLine(s.origAddr, s.destAddr) + packet::PointLines(s.origAddr, s.destAddr);
  }
  // Called once per message, so each message draws its own MSGID serial.
  text +=
      "\x01"
      "MSGID: " +
      s.origAddrText + " " + packet::NewMsgSerial() + "\r";
  text +=
      "\x01"
      "PID: " +
      std::string{kPid} + "\r";
  return text;
}

// The tear line and what follows the file's bytes, up to and with the closing NUL.
std::string tailLines(const Settings& s) {
  // Built once for the whole run, so every message gets the same tail; the leading CR puts the
  // tear line on a new line after the file's last byte.
  std::string text = "\r--- " + std::string{kPid} + "\r";
  if (!s.originText.empty()) text += " * Origin: " + s.originText + " (" + s.origAddrText + ")\r";
  if (s.echomail()) text += packet::SeenByPathLines(s.origAddr);
  text.push_back('\0');
  return text;
}

// Type word, the fixed fields, date and the three names.
std::vector<std::uint8_t> messageHeader(const Settings& s, const std::string& subject) {
  packet::ByteWriter w;
  w.u16le(2);
  w.u16le(s.origAddr.Node);
  w.u16le(s.destAddr.Node);
  w.u16le(s.origAddr.Net);
  w.u16le(s.destAddr.Net);
  w.u16le(0);  // attribute
  w.u16le(0);  // cost
  const packet::DateTime t = packet::Now();
  // 19 characters and a NUL, whatever the clock says.
  std::string date = packet::FtnDateText(t.year, t.month, t.day, t.hour, t.minute, t.second);
  // resize both cuts a longer text and pads a shorter one with blanks, so the field is always 20
  // bytes with its NUL.
  date.resize(19, ' ');
  date.push_back('\0');
  w.chars(date);
  for (const std::string* name : {&s.toName, &s.fromName, &subject}) {
    w.chars(*name);
    w.u8(0);
  }
  return w.take();
}

bool put(packet::Stream& out, std::string_view text) {
  return out.write(text.data(), text.size());
}
bool put(packet::Stream& out, const std::vector<std::uint8_t>& bytes) {
  return out.write(bytes.data(), bytes.size());
}

class FileReader {
 public:
  // By the regular-file rule: a name that became a FIFO after the match is never waited on.
  explicit FileReader(const std::string& path) : fd_{packet::OpenRegularFile(path)} {}
  ~FileReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string systemText(int error) {
  return std::strerror(error);
}

}  // namespace

std::string progressFigure(std::uint64_t pos, std::uint64_t size) {
  // An empty file counts as complete, which also keeps the division below from dividing by zero.
  if (size == 0) return "%100";
  // Twice the share, so that a half can be rounded up; wide enough for any file size.
  const auto twice = static_cast<unsigned __int128>(pos) * 200 / size;
  // Adding one before halving rounds a half up: pos 1 of size 3 gives twice 66 and "%33", and pos
  // 1 of size 200 gives twice 1 and "%1".
  return "%" + std::to_string(static_cast<std::uint64_t>((twice + 1) / 2));
}

BuildResult buildPacket(const Settings& s, const std::vector<InputFile>& files, packet::Stream& out,
                        const Console& console) {
  BuildResult result;
  auto say = [&](std::string_view text) {
    if (console.write) console.write(text);
  };
  auto streamFailure = [&](const std::string& what) {
    result.failure = what;
    return result;
  };

  packet::NewHeaderArgs args;
  args.orig = s.origAddr;
  args.dest = s.destAddr;
  args.when = packet::Now();
  args.baud = 2400;
  packet::TPktHeader header = packet::NewHeader(args);
  header.setProductCode(0x00FE);
  header.RevMajor = 1;
  header.RevMinor = 0;
  if (!packet::WriteHeader(header, out)) return streamFailure("writing the packet header failed");

  const auto buffer = std::make_unique<char[]>(kCopyChunk);
  const std::string tail = tailLines(s);
  for (const InputFile& file : files) {
    FileReader in{file.path};
    struct stat st {};
    if (in.fd() < 0 || ::fstat(in.fd(), &st) != 0)
      return streamFailure("can't open " + file.path + " (" + systemText(errno) + ")");
    const std::string subject = s.subjectSet ? s.subject : file.name.substr(0, kSubjectMax);
    if (!put(out, messageHeader(s, subject)) || !put(out, headLines(s)))
      return streamFailure("writing the packet failed");
    say(std::string{kCrLf} + " " + packet::ConsoleText(file.name) + " - ");

    // The fstat size only scales the progress figure; reading goes on until read returns 0, so a
    // file that grew or shrank is still copied whole.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t pos = 0, dropped = 0;
    std::string shown;  // the figure on screen, "" when none
    bool final = false;
    for (;;) {
      const ssize_t n = ::read(in.fd(), buffer.get(), kCopyChunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return streamFailure("can't read " + file.path + " (" + systemText(errno) + ")");
      if (n == 0) break;
      pos += static_cast<std::uint64_t>(n);
      // Drop NUL bytes: copy the runs between them.
      const char* p = buffer.get();
      const char* end = p + n;
      while (p < end) {
        const char* nul =
            static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
        const char* stop = nul ? nul : end;
        if (stop > p && !out.write(p, static_cast<std::size_t>(stop - p)))
          return streamFailure("writing the packet failed");
        if (!nul) break;
        ++dropped;
        p = nul + 1;
      }
      if (console.terminal && !final) {
        // Once pos reaches the size, the figure is printed without backspaces and no further
        // figure follows for this file; max caps it at %100 when the file outgrew its size.
        final = pos >= size;
        const std::string figure = progressFigure(pos, std::max(pos, size));
        if (final) {
          say(figure);
        } else if (figure != shown) {
          // The backspaces move the cursor back over the figure so the next one overwrites it; a
          // figure is written only when its text changes.
          say(figure + std::string(figure.size(), '\b'));
          shown = figure;
        }
      }
    }
    // Covers output that is not a terminal and a file that ended short of its size; an empty file
    // prints no figure.
    if (pos > 0 && !final) say("%100");
    if (dropped > 0)
      say(" (" + std::to_string(dropped) + (dropped == 1 ? " NUL byte" : " NUL bytes") +
          " dropped)");
    if (!put(out, tail)) return streamFailure("writing the packet failed");
    ++result.messages;
  }
  static constexpr char kEnd = 0;
  // One more zero byte follows the end mark. The flush result is checked so that a write still
  // held in the buffer can fail the build.
  if (!packet::TPktEndMark{}.Store(out) || !out.write(&kEnd, 1) || !out.flush())
    return streamFailure("writing the packet failed");
  result.ok = true;
  return result;
}

}  // namespace mossgate
