// Times the message building behind the editor on a large message: the text
// put into the editor (EditorTextOf, kludges shown or hidden, with and
// without the word-wrap option), Store message (BuildStoredMsg) on that text,
// the editor's F2 (StoreEditedMsg, which gives untouched lines their bytes
// back) with the text unchanged and with a line changed in its middle, and
// Append message (BuildAppendedMsg). Prints figures; not run by the tests.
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

#include "bench_util.h"
#include "packet/msg_text.h"
#include "session/msg_header_data.h"
#include "session/msg_store.h"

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
  const auto msg = packet::BuildMsg(f, bench::MessageText(kb * 1024, "AREA:NET.CHAT\r"));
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
      bench::Print(label.c_str(), bench::Time(runs, [&] {
                     sink += editor::EditorTextOf(*msg, shown, wrap).size();
                   }));
    }
  }
  for (bool shown : {false, true}) {
    const std::string text = editor::EditorTextOf(*msg, shown, false);
    const std::string label =
        std::string("BuildStoredMsg, kludges ") + (shown ? "shown" : "hidden");
    bench::Print(label.c_str(), bench::Time(runs, [&] {
                   sink += static_cast<std::size_t>(
                       editor::BuildStoredMsg(*msg, rec, 0, text, shown)->BodyLen());
                 }));
  }
  {
    const std::string text = editor::EditorTextOf(*msg, true, true);
    bench::Print("EditorTextOf + BuildStoredMsg (open and F2)", bench::Time(runs, [&] {
                   const std::string t = editor::EditorTextOf(*msg, true, true);
                   sink += static_cast<std::size_t>(
                       editor::BuildStoredMsg(*msg, rec, 0, t, true)->BodyLen());
                 }));
    const std::string edited = [&] {
      std::string e = text;
      e.insert(e.find('\r', e.size() / 2) + 1, "A line typed in the middle.\r");
      return e;
    }();
    for (const std::string* t : {&text, &edited}) {
      const char* label = t == &text ? "StoreEditedMsg, word wrap, text unchanged"
                                     : "StoreEditedMsg, word wrap, a line typed";
      bench::Print(label, bench::Time(runs, [&] {
                     sink += static_cast<std::size_t>(
                         editor::StoreEditedMsg(*msg, rec, 0, *t, true, true)->BodyLen());
                   }));
    }
    bench::Print("BuildAppendedMsg", bench::Time(runs, [&] {
                   sink += static_cast<std::size_t>(
                       editor::BuildAppendedMsg(rec, 0, text, f.date, "1234ABCD")->BodyLen());
                 }));
  }
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
