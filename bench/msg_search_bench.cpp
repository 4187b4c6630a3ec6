// Times finding a message in a large packet against one memmem pass over the packet's
// bytes, in the same run. Prints figures; not run by the tests.
//
//   msg_search_bench [messages] [--no-chrs]     (100000 messages of about 1 KB: some 100 MB)
//
// The packet is generated (netmail and echomail with kludges, quotes, tear line, origin,
// SEEN-BY and PATH; words drawn from a small vocabulary), stored and loaded back, so the
// messages' parts are views into the packet's bytes as when QUAVERN opens a file. Each
// search starts at the first message and runs forwards to the one message, near the end,
// that holds what is looked for (or through all of them, for the text nowhere): about one
// pass over the packet. The floor is memmem of the same text over the packet's bytes up
// to the end of that message, timed in the same run; the figure to watch is the ratio.
//
// The messages are CP866 by their CHRS lines; the searches marked "each in its set" find
// each message's set and compare in it, a text typed in UTF-8. With --no-chrs the messages
// have no CHRS line, so those searches first look through each message's bytes for UTF-8.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"
#include "packet/memory_stream.h"
#include "packet/msg_search.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "packet/pkt_header.h"

namespace {

const char* const kWords[] = {
    "modem",   "packet", "zone",     "echo",   "node",   "the",    "and",      "of",
    "to",      "a",      "mail",     "point",  "tosser", "uplink", "config",   "string",
    "ZyXEL",   "route",  "nodelist", "is",     "works",  "again",  "thanks",   "area",
    "Moscow",  "hub",    "Friday",   "Sysop",  "BinkD",  "poll",   "outbound", "inbound",
    "session", "freq",   "nodes",    "points", "Hello",  "All",    "regards",  "message"};
const char* const kNames[] = {"Vasily Pupkin", "John Smith",  "Anna Karenina", "Jan van Dijk",
                              "Bob Sinclair",  "Maria Rossi", "Sysop",         "Dmitry Ivanov"};

std::string word(std::mt19937& rng) {
  return kWords[rng() % std::size(kWords)];
}

// About `bytes` of body: lines of words up to 72 columns, a quoted line now and then, an
// empty line between paragraphs.
std::string body(std::mt19937& rng, std::size_t bytes, const std::string& planted) {
  std::string text = "Hello All!\r\r";
  std::string line;
  while (text.size() < bytes) {
    std::string w = word(rng);
    if (line.size() + w.size() + 1 > 72) {
      text += (rng() % 5 == 0 ? " VP> " : "") + line + "\r";
      if (rng() % 6 == 0) text += "\r";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += w;
  }
  text += line + "\r";
  if (!planted.empty()) text += "I finally found the " + planted + " at last.\r";
  return text;
}

struct Plant {
  std::size_t at;     // the message that holds it
  std::string from;   // its From
  std::string word;   // a word of its text
  std::string msgid;  // its MSGID serial
  std::string cp866;  // a Russian word of its text, in CP866
};

std::vector<std::uint8_t> makePacketBytes(int count, const Plant& plant, bool chrs) {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100");
  a.dest = packet::ParseFtnAddr("2:5020/200");
  a.when = {2026, 12, 13, 10, 0, 0};
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(a));
  std::mt19937 rng(20261213);
  char serial[16];
  for (int i = 0; i < count; ++i) {
    const bool here = static_cast<std::size_t>(i) == plant.at;
    const bool echo = i % 3 != 0;
    packet::MsgFields f;
    f.origNet = 5020;
    f.origNode = static_cast<std::uint16_t>(1 + i % 400);
    f.destNet = 5020;
    f.destNode = 200;
    f.date = "13 Dec 26  10:00:00";
    f.fromName = here ? plant.from : kNames[rng() % std::size(kNames)];
    f.toName = echo ? "All" : kNames[rng() % std::size(kNames)];
    f.subject = word(rng) + " " + word(rng) + " " + word(rng);
    std::snprintf(serial, sizeof serial, "%08x", static_cast<unsigned>(rng()));
    std::string text = echo ? "AREA:RU.FIDONET\r" : "";
    text += "\x01MSGID: 2:5020/" + std::to_string(f.origNode) + " " +
            (here ? plant.msgid : std::string(serial)) + "\r";
    text += "\x01PID: GoldED+/LNX 1.1.5\r\x01TZUTC: 0300\r";
    if (chrs)
      text +=
          "\x01"
          "CHRS: CP866 2\r";
    text += body(rng, 450 + rng() % 400, here ? plant.word : std::string());
    if (here) text += plant.cp866 + "!\r";
    text += "--- GoldED+/LNX 1.1.5\r * Origin: Somewhere in Moscow (2:5020/" +
            std::to_string(f.origNode) + ")\r";
    if (echo) text += "SEEN-BY: 5020/1 2 3 4 100 200 300 400\r\x01PATH: 5020/100\r";
    pkt->Messages.push_back(packet::BuildMsg(f, text));
  }
  packet::MemoryStream out;
  if (!pkt->Store(out)) {
    std::fprintf(stderr, "msg_search_bench: could not store the packet\n");
    std::exit(1);
  }
  return out.data();
}

// A query as the find dialog makes it (named so that each case reads as one line).
packet::MsgQuery Query(std::string text, std::uint8_t where = packet::lookDefault,
                       bool caseSensitive = false, bool wholeWords = false) {
  packet::MsgQuery q;
  q.text = std::move(text);
  q.where = where;
  q.caseSensitive = caseSensitive;
  q.wholeWords = wholeWords;
  return q;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 100000;
  bool chrs = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-chrs") == 0)
      chrs = false;
    else
      count = std::atoi(argv[i]);
  }
  if (count < 10) {
    std::fprintf(stderr, "usage: msg_search_bench [messages, at least 10] [--no-chrs]\n");
    return 2;
  }
  // "Privet" in CP866.
  const Plant plant{static_cast<std::size_t>(count - 5), "Zoe Quartermaine", "zoetrope", "5eedf00d",
                    "\x8F\xE0\xA8\xA2\xA5\xE2"};
  const std::vector<std::uint8_t> bytes = makePacketBytes(count, plant, chrs);
  packet::MemoryStream in{bytes};
  auto loaded = packet::TPacket::Load(in);
  if (!loaded.packet || loaded.packet->Messages.size() != static_cast<std::size_t>(count)) {
    std::fprintf(stderr, "msg_search_bench: the packet did not load back\n");
    return 1;
  }
  const packet::TMsgCollection& msgs = loaded.packet->Messages;
  std::printf("packet: %d messages, %.1f MB, %s\n", count, static_cast<double>(bytes.size()) / 1e6,
              chrs ? "each with CHRS: CP866" : "no CHRS lines");

  struct Case {
    const char* name;
    packet::MsgQuery query;
    std::string floorText;  // what memmem looks for
    std::size_t want;       // the message it must find; count for none
    bool inItsSet = false;  // each message compared in its own set, else as bytes
  };
  const std::size_t none = static_cast<std::size_t>(count);
  const Case cases[] = {
      {"a word of the text, case ignored", Query("ZoeTrope"), "zoetrope", plant.at},
      {"a word of the text, case kept", Query("zoetrope", packet::lookDefault, true), "zoetrope",
       plant.at},
      {"a whole word, case ignored", Query("zoetrope", packet::lookDefault, false, true),
       "zoetrope", plant.at},
      {"a sender, case ignored", Query("quartermaine"), "Quartermaine", plant.at},
      {"a MSGID among the kludges", Query("5eedf00d", packet::lookKludges), "5eedf00d", plant.at},
      {"a MSGID, everywhere", Query("5EEDF00D", 0x3F), "5eedf00d", plant.at},
      {"a short word, case ignored", Query("zoe"), "Zoe", plant.at},
      {"a text nowhere, case ignored", Query("no such words"), "no such words", none},
      {"a word, each in its set", Query("ZoeTrope"), "zoetrope", plant.at, true},
      {"a Russian word, each in its set", Query("\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"),
       plant.cp866, plant.at, true},
      {"a text nowhere, each in its set", Query("no such words"), "no such words", none, true},
  };
  // Messages without CHRS are CP866 here too, unless their bytes are UTF-8.
  const packet::CharsetRule inItsSet{packet::CharsetByName("CP866"), true};
  std::printf("%-38s %10s %10s %7s\n", "search", "memmem", "find", "ratio");
  bool allFound = true;
  for (const Case& c : cases) {
    const packet::MsgFinder finder =
        c.inItsSet ? packet::MsgFinder(c.query, inItsSet) : packet::MsgFinder(c.query);
    std::size_t got = none;
    const bench::Figures find = bench::Time(5, [&] {
      const auto found = packet::FindMessage(msgs, 0, packet::SearchDirection::Forward, finder);
      got = found && !found->wrapped ? found->index : none;
    });
    // The floor: one memmem pass over the bytes the search went through, up to the end of
    // the message found (the whole packet for none).
    std::size_t end = bytes.size();
    if (c.want != none) {
      const void* hit = memmem(bytes.data(), bytes.size(), c.floorText.data(), c.floorText.size());
      const auto* h = static_cast<const std::uint8_t*>(hit);
      const void* nul =
          h ? std::memchr(h, 0, bytes.size() - static_cast<std::size_t>(h - bytes.data()))
            : nullptr;
      if (nul) end = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - bytes.data());
    }
    volatile const void* sink = nullptr;
    const bench::Figures floor = bench::Time(
        5, [&] { sink = memmem(bytes.data(), end, c.floorText.data(), c.floorText.size()); });
    (void)sink;
    std::printf("%-38s %7.1f ms %7.1f ms %6.2fx%s\n", c.name, floor.median, find.median,
                find.median / floor.median, got == c.want ? "" : "  WRONG MESSAGE");
    allFound = allFound && got == c.want;
  }
  return allFound ? 0 : 1;
}
