// Times the message building behind the editor on a large message: the text
// put into the editor (EditorTextOf, kludges shown or hidden, with and
// without the word-wrap option), Store message (BuildStoredMsg) on that text
// and Append message (BuildAppendedMsg). Prints figures; not run by the tests.
//
//   msg_store_bench [kilobytes] [runs]     (60 KB, 200 runs)
//
// The message is an echomail with a head of control lines, a body of quoted,
// long, tabbed and CR LF lines, and a SEEN-BY/PATH tail. Each figure is the
// median and the slowest of the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "packet/msg_text.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string makeText(std::size_t bytes) {
  std::string text = "AREA:NET.CHAT\r\x01MSGID: 2:5020/1 1234abcd\r\x01PID: bench\r";
  const char* lines[] = {
      "An ordinary line of text as people write them in echomail.\r",
      " AB> A quoted line from the message being answered, a little longer than most.\r",
      "A long line that goes on and on without a line end for well over eighty columns, the "
      "way some editors write whole paragraphs as one line.\r",
      "\tA line with a tab\tand another.\r\n",
      "\r",
  };
  for (std::size_t i = 0; text.size() < bytes; ++i) text += lines[i % std::size(lines)];
  text += "--- bench\r * Origin: Somewhere (2:5020/1)\r";
  text += "SEEN-BY: 5020/1 2 3 4 5 6 7 8 9 10\r\x01PATH: 5020/1\r";
  return text;
}

struct Figures {
  double median = 0, slowest = 0;
};

Figures time(int runs, const std::function<void()>& f) {
  std::vector<double> ms;
  f();  // warm-up: caches and the allocator's first blocks
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

void print(const char* what, const Figures& f) {
  std::printf("  %-44s median %7.3f ms   slowest %7.3f ms\n", what, f.median, f.slowest);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t kb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 200;
  packet::MsgFields f;
  f.origNet = 5020;
  f.origNode = 1;
  f.destNet = 5020;
  f.destNode = 2;
  f.date = "13 Dec 26  15:00:00";
  f.fromName = "Bench";
  f.toName = "All";
  f.subject = "A large message";
  const auto msg = packet::BuildMsg(f, makeText(kb * 1024));
  if (!msg) return 1;
  const editor::TMsgHeaderData rec = editor::FillMsgHeaderData(*msg);
  std::printf("message: %zu bytes (head %d, body %d, tail %d), %d runs\n",
              static_cast<std::size_t>(msg->HeadLen() + msg->BodyLen() + msg->TailLen()),
              msg->HeadLen(), msg->BodyLen(), msg->TailLen(), runs);

  std::size_t sink = 0;
  for (bool shown : {false, true}) {
    for (bool wrap : {false, true}) {
      const std::string label = std::string("EditorTextOf, kludges ") +
                                (shown ? "shown" : "hidden") + (wrap ? ", word wrap" : "");
      print(label.c_str(),
            time(runs, [&] { sink += editor::EditorTextOf(*msg, shown, wrap).size(); }));
    }
  }
  for (bool shown : {false, true}) {
    const std::string text = editor::EditorTextOf(*msg, shown, false);
    const std::string label =
        std::string("BuildStoredMsg, kludges ") + (shown ? "shown" : "hidden");
    print(label.c_str(), time(runs, [&] {
            sink += static_cast<std::size_t>(
                editor::BuildStoredMsg(*msg, rec, 0, text, shown)->BodyLen());
          }));
  }
  {
    const std::string text = editor::EditorTextOf(*msg, true, true);
    print("EditorTextOf + BuildStoredMsg (open and F2)", time(runs, [&] {
            const std::string t = editor::EditorTextOf(*msg, true, true);
            sink +=
                static_cast<std::size_t>(editor::BuildStoredMsg(*msg, rec, 0, t, true)->BodyLen());
          }));
    print("BuildAppendedMsg", time(runs, [&] {
            sink += static_cast<std::size_t>(
                editor::BuildAppendedMsg(rec, 0, text, f.date, "1234ABCD")->BodyLen());
          }));
  }
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
