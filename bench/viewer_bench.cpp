// Times the message viewer headless: opening it on a 60 KB message and on a
// 16 MB one (the same kind of text), and stepping with Right through a
// 100,000-message packet. Prints figures; not run by the tests.
//
//   viewer_bench [messages] [pairs]     (100000 messages, 7 pairs)
//
//   60 KB / 16 MB   cmViewMsg on each message in turn, screen drawn: time per
//                   byte of each and their ratio (median over the pairs)
//   first 16 MB     the first opening, which also takes the message apart
//   open 60 KB      cmViewMsg on the 60 KB message, screen drawn (each of 20)
//   Alt+V 60 KB     the same message again with its kludges (each of 20)
//   key Right       one step to the next message, screen drawn (mean over 1000)
//   Left/Right      stepping onto the 60 KB message and off it (mean per step)
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "commands.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "shell/editor_app.h"

namespace {

constexpr std::size_t kSmall = 60 * 1024;
constexpr std::size_t kLarge = 16 * 1024 * 1024;

std::unique_ptr<packet::TPacket> makePacket(int count) {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100");
  a.dest = packet::ParseFtnAddr("2:5020/200");
  a.when = {2026, 12, 13, 10, 0, 0};
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(a));
  const std::string shortText = "\x01MSGID: 2:5020/100 1\r" + std::string(600, 'x') + "\r";
  const std::string small = bench::MessageText(kSmall);
  const std::string large = bench::MessageText(kLarge);
  for (int i = 0; i < count; ++i) {
    packet::MsgFields f;
    f.origNet = 5020;
    f.origNode = 100;
    f.destNet = 5020;
    f.destNode = 200;
    f.date = "13 Dec 26  10:00:00";
    f.fromName = "Sender number " + std::to_string(i);
    f.toName = "All";
    f.subject = "Subject of message " + std::to_string(i);
    pkt->Messages.push_back(
        packet::BuildMsg(f, i == 0 ? small : (i == count - 1 ? large : shortText)));
  }
  // Loaded back from its bytes, as QUAVERN holds a packet read from a file.
  packet::MemoryStream out;
  if (!pkt->Store(out)) std::exit(1);
  packet::MemoryStream in{out.data()};
  auto loaded = packet::TPacket::Load(in).packet;
  if (!loaded) std::exit(1);
  std::printf("packet: %d messages, %zu bytes; message 1 holds %zu bytes of text, message %d %zu\n",
              count, out.data().size(), small.size(), count, large.size());
  return loaded;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Every large buffer comes fresh from the system and goes back to it, as on the first
  // opening in a fresh QUAVERN (the allocator would otherwise keep them for the next run).
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  const int count = std::max(argc > 1 ? std::atoi(argv[1]) : 100000, 2);
  const int pairs = std::max(argc > 2 ? std::atoi(argv[2]) : 7, 1);
  const bench::TempDir dir("viewer_bench");
  if (dir.path().empty()) return 1;

  kit::HeadlessBackend backend(80, 25);
  // A switch it ignores: no packet, no About box.
  editor::TEditorApp program(backend, {"-b"}, dir.path() + "/");
  program.console = nullptr;
  if (!program.Init()) return 1;
  editor::PacketSession& session = program.session();
  session.adopt(makePacket(count));
  program.settings().config.options &= ~editor::cfShowKludges;

  auto view = [&](int index) {
    session.currentMsg = index;
    program.PutEvent(kit::TEvent::command(editor::cmViewMsg));
    program.RunPending();
  };
  std::printf("first 16 MB  %8.1f ms (load %.2f)\n", bench::Millis([&] { view(count - 1); }),
              bench::LoadAverage());
  const packet::TPktMsg& smallMsg = *session.message(0);
  const packet::TPktMsg& largeMsg = *session.message(count - 1);
  const std::size_t smallBytes =
      smallMsg.head().size() + smallMsg.body().size() + smallMsg.tail().size();
  const std::size_t largeBytes =
      largeMsg.head().size() + largeMsg.body().size() + largeMsg.tail().size();
  bench::PrintPerByte(
      "open 60 KB / open 16 MB, screen drawn",
      bench::PerByte(
          pairs, smallBytes, [&] { view(0); }, largeBytes, [&] { view(count - 1); }));

  std::vector<double> open, altV;
  for (int i = 0; i < 20; ++i) {
    open.push_back(bench::Millis([&] { view(0); }));
    backend.pushKey(kit::kbAltV);
    altV.push_back(bench::Millis([&] { program.RunPending(); }));
    backend.pushKey(kit::kbAltV);
    program.RunPending();
  }
  std::printf("open 60 KB   median %8.3f ms, worst %8.3f ms\n", median(open),
              *std::max_element(open.begin(), open.end()));
  std::printf("Alt+V 60 KB  median %8.3f ms, worst %8.3f ms\n", median(altV),
              *std::max_element(altV.begin(), altV.end()));

  constexpr int kSteps = 1000;
  view(0);
  for (int i = 0; i < kSteps; ++i) backend.pushKey(kit::kbRight);
  const double right = bench::Millis([&] { program.RunPending(); });
  std::printf("key Right    %8.4f ms each (%d steps, now on message %d of %d)\n", right / kSteps,
              kSteps, session.currentMsg + 1, count);

  view(1);
  for (int i = 0; i < kSteps / 2; ++i) {
    backend.pushKey(kit::kbLeft);
    backend.pushKey(kit::kbRight);
  }
  const double across = bench::Millis([&] { program.RunPending(); });
  std::printf("Left/Right   %8.4f ms each (onto the 60 KB message and off it)\n", across / kSteps);
  return 0;
}
