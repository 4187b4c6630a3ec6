// Writes the sample packets of samples/ with the packet library:
//   netmail.pkt   netmail from the point 2:5020/100.5 to 2:5020/200
//   echomail.pkt  echomail of the area NET.CHAT with SEEN-BY and PATH
//   type22.pkt    a type 2.2 header with domains
//   damaged.pkt   a netmail packet whose second record is shifted by one byte: loading
//                 realigns it and asks for saving
// Usage: make_samples [directory]   (the current directory when none is given)
#include <cstdio>
#include <string>
#include <vector>

#include "packet/byte_io.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"

using namespace packet;

namespace {

// One fixed moment feeds the header time and, through date, every message date, so repeated runs
// write identical files.
const DateTime kWhen{2026, 12, 13, 9, 5, 7};

// Gives the FTN date text of kWhen with only the minute replaced and the seconds fixed at 7;
// date(3) stands for 2026-12-13 09:03:07.
std::string date(int minute) {
  return FtnDateText(kWhen.year, kWhen.month, kWhen.day, kWhen.hour, minute, 7);
}

// Wraps a control line: a leading 0x01 byte and a CR ending, so kludge("FMPT 5") is "\x01FMPT
// 5\r".
std::string kludge(const std::string& text) {
  return "\x01" + text + "\r";
}

// NewHeader builds the point-to-node header; the product code and revision are stamped afterwards
// with the library's own values.
TPktHeader netmailHeader() {
  TPktHeader h = NewHeader({.orig = {2, 5020, 100, 5, ""},
                            .dest = {2, 5020, 200, 0, ""},
                            .when = kWhen,
                            .baud = 2400,
                            .password = "PASS"});
  h.setProductCode(kOwnProductCode);
  h.RevMajor = kOwnRevMajor;
  h.RevMinor = kOwnRevMinor;
  return h;
}

// Three messages, all node 100 to node 200 in net 5020. Each text starts with INTL, carrying the
// zones the message fields lack, and FMPT 5, carrying the sender's point.
std::unique_ptr<TPacket> netmailPacket() {
  auto pkt = TPacket::FromHeader(netmailHeader());
  const MsgFields fields{.origNode = 100,
                         .destNode = 200,
                         .origNet = 5020,
                         .destNet = 5020,
                         .attribute = 0x0101,
                         .date = date(1),
                         .toName = "Ivan Petrov",
                         .fromName = "Vasily Pupkin",
                         .subject = "Re: modem settings"};
  pkt->Messages.push_back(
      BuildMsg(fields, kludge("INTL 2:5020/200 2:5020/100") + kludge("FMPT 5") +
                           kludge("MSGID: 2:5020/100.5 1a2b3c4d") +
                           kludge("REPLY: 2:5020/200 0badf00d") + kludge("PID: QUAVERN 1.14") +
                           "Hello, Ivan!\r\r"
                           " IP> What init string do you use for the ZyXEL?\r\r"
                           "ATZ and then AT&F&C1&D2, nothing more. Works on both lines.\r\r"
                           "Best regards, Vasily.\r\r--- QUAVERN 1.14\r"));

  // Copying the first fields keeps the nodes, nets and sender, so each later message changes only
  // the fields it sets; the third keeps "Ivan Petrov" as addressee.
  MsgFields second = fields;
  second.toName = "Sysop";
  second.subject = "Point registration";
  second.date = date(3);
  second.attribute = 0x0003;  // Pvt Crash
  pkt->Messages.push_back(
      BuildMsg(second, kludge("INTL 2:5020/200 2:5020/100") + kludge("FMPT 5") +
                           kludge("MSGID: 2:5020/100.5 2b3c4d5e") + kludge("FLAGS: DIR HLD") +
                           kludge("PID: QUAVERN 1.14") +
                           "Hello, Sysop!\r\r"
                           "Please register my point 2:5020/100.5 in the nodelist segment.\r"
                           "Name: Vasily Pupkin, Moscow.\r\r--- QUAVERN 1.14\r"));

  MsgFields third = fields;
  third.subject = "Files for you";
  third.date = date(6);
  third.attribute = 0x0111;  // Pvt Attach Local
  pkt->Messages.push_back(
      BuildMsg(third, kludge("INTL 2:5020/200 2:5020/100") + kludge("FMPT 5") +
                          kludge("MSGID: 2:5020/100.5 3c4d5e6f") + kludge("PID: QUAVERN 1.14") +
                          "Ivan, the nodelist diff is attached.\r\r--- QUAVERN 1.14\r"));
  return pkt;
}

std::unique_ptr<TPacket> echomailPacket() {
  // The echomail packet reuses the netmail header with the origin point cleared, so it comes from
  // node 2:5020/100 itself.
  TPktHeader h = netmailHeader();
  h.OrigPoint = 0;
  auto pkt = TPacket::FromHeader(h);
  // SEEN-BY is a plain line but PATH is a kludge; both close every post, after its origin line.
  const std::string tail = "SEEN-BY: 5020/100 200 300\r" + kludge("PATH: 5020/100");
  const struct {
    const char* from;
    const char* to;
    const char* subject;
    const char* serial;
    const char* reply;
    const char* body;
  } posts[] = {
      {"Vasily Pupkin", "All", "Winter meeting", "4d5e6f70", nullptr,
       "Hello, All!\r\rWho is coming to the winter meeting on Saturday?\r"
       "Same place as last year, from 18:00.\r"},
      {"Ivan Petrov", "Vasily Pupkin", "Re: Winter meeting", "5e6f7081", "2:5020/100 4d5e6f70",
       "Hello, Vasily!\r\r VP> Who is coming to the winter meeting on Saturday?\r\r"
       "I am, and I bring the new modem to show.\r"},
      {"Sergey Sidorov", "All", "Nodelist day 347", "6f708192", nullptr,
       "Hello, All!\r\rThe nodelist for day 347 is out, segment changes are small.\r"},
  };
  // The minute rises by one per post, giving 09:10:07, 09:11:07 and 09:12:07.
  int minute = 10;
  for (const auto& p : posts) {
    // AREA opens the text as a plain line, then MSGID, REPLY only when the post has one, PID, the
    // body, the tear line, the origin and the tail.
    std::string text = "AREA:NET.CHAT\r" + kludge(std::string("MSGID: 2:5020/100 ") + p.serial);
    if (p.reply != nullptr) text += kludge(std::string("REPLY: ") + p.reply);
    text += kludge("PID: QUAVERN 1.14") + p.body + "\r--- QUAVERN 1.14\r" +
            " * Origin: Cold Harbour BBS (2:5020/100)\r" + tail;
    pkt->Messages.push_back(BuildMsg({.origNode = 100,
                                      .destNode = 200,
                                      .origNet = 5020,
                                      .destNet = 5020,
                                      .attribute = 0,
                                      .date = date(minute++),
                                      .toName = p.to,
                                      .fromName = p.from,
                                      .subject = p.subject},
                                     text));
  }
  return pkt;
}

// Serialises the whole packet, header, messages and end mark, into memory and returns its bytes.
std::vector<std::uint8_t> stored(TPacket& pkt) {
  MemoryStream out;
  pkt.Store(out);
  return out.data();
}

// A type 2.2 header, written by hand since the library writes every header as 2+.
std::vector<std::uint8_t> type22() {
  ByteWriter h;
  h.u16le(100);  // origin node
  h.u16le(200);  // destination node
  h.u16le(5);    // origin point
  h.u16le(0);    // destination point
  h.padded("", 8);
  h.u16le(2);  // sub-version
  h.u16le(2);  // packet type
  h.u16le(5020);
  h.u16le(5020);
  // The header has one byte for the product code here, so only its low byte is written.
  h.u8(static_cast<std::uint8_t>(kOwnProductCode & 0xFF));
  h.u8(kOwnRevMajor);
  h.padded("PASS", 8);
  h.u16le(2);  // origin zone
  h.u16le(2);  // destination zone
  h.padded("fidonet", 8);
  h.padded("fidonet", 8);
  // The fields add up to 58 bytes; that must equal kPktHeaderSize, or the splice below cuts the
  // stored packet at the wrong place.
  h.padded("", 4);
  // Keeps one netmail message, stores it through the library, drops the library's own header and
  // appends the message and end mark after the hand-written header.
  auto pkt = netmailPacket();
  pkt->Messages.resize(1);
  std::vector<std::uint8_t> bytes = h.take();
  const auto rest = stored(*pkt);
  bytes.insert(bytes.end(), rest.begin() + kPktHeaderSize, rest.end());
  return bytes;
}

// The netmail packet with the NUL ending the first text written after the second
// record's type word instead of before it.
std::vector<std::uint8_t> damaged() {
  // The header and messages are written one by one to capture secondAt, the offset where the
  // second record's type word begins.
  auto pkt = netmailPacket();
  MemoryStream out;
  WriteHeader(pkt->Header, out);
  WriteMessage(*pkt->Messages[0], out);
  const auto secondAt = static_cast<long>(out.position());
  for (std::size_t i = 1; i < pkt->Messages.size(); ++i) WriteMessage(*pkt->Messages[i], out);
  pkt->EndMark.Store(out);
  std::vector<std::uint8_t> bytes = out.data();
  // Erasing moves the type word back to secondAt-1, so inserting at secondAt+1 puts the zero after
  // its two bytes: ... 00 | 02 00 becomes ... 02 00 00. The length is unchanged.
  bytes.erase(bytes.begin() + secondAt - 1);      // the first text's NUL ...
  bytes.insert(bytes.begin() + secondAt + 1, 0);  // ... after the type word 02 00
  return bytes;
}

// Succeeds only if the file opened and every byte was written. A failed close returns false before
// anything is printed.
bool save(const std::string& dir, const char* name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f != nullptr && std::fclose(f) != 0) return false;
  std::printf("%s %s (%zu bytes)\n", ok ? "wrote" : "cannot write", path.c_str(), bytes.size());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  auto netmail = netmailPacket();
  auto echomail = echomailPacket();
  // The saves short-circuit: the first failure skips the rest, and type22 and damaged are not even
  // built, leaving exit code 1.
  const bool ok = save(dir, "netmail.pkt", stored(*netmail)) &&
                  save(dir, "echomail.pkt", stored(*echomail)) &&
                  save(dir, "type22.pkt", type22()) && save(dir, "damaged.pkt", damaged());
  return ok ? 0 : 1;
}
