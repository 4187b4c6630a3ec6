// Times the packet window on a large packet: opening it against the packet
// library's bare load time, and moving through the message list. Runs
// headless; prints figures; not run by the tests.
//
//   packet_window_bench [messages]     (100000 messages)
//
//   load          TPacket::Load from memory (best of three)
//   load + open   the same load, then OpenPacketWindow and one full screen
//   key Down      one Down in the list, screen drawn (mean over 2000)
//   Ctrl+PgDn     to the last message and back with Ctrl+PgUp, screen drawn
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "packet/memory_stream.h"
#include "packet/packet.h"
#include "shell/app_state.h"
#include "windows/packet_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double millis(const std::function<void()>& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::vector<std::uint8_t> makePacketBytes(int count) {
  packet::NewHeaderArgs a;
  a.orig = packet::ParseFtnAddr("2:5020/100.5");
  a.dest = packet::ParseFtnAddr("2:5020/200");
  a.when = {2026, 12, 13, 10, 0, 0};
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(a));
  for (int i = 0; i < count; ++i) {
    auto m = std::make_unique<packet::TPktMsg>();
    m->setFromName("Sender number " + std::to_string(i));
    m->setToName("All");
    m->setSubject("Subject of message " + std::to_string(i));
    m->setBody(std::string(600, 'x') + "\r");
    pkt->Messages.push_back(std::move(m));
  }
  packet::MemoryStream out;
  if (!pkt->Store(out)) {
    std::fprintf(stderr, "packet_window_bench: could not build the packet\n");
    std::exit(1);
  }
  return out.data();
}

std::unique_ptr<packet::TPacket> load(const std::vector<std::uint8_t>& bytes) {
  packet::MemoryStream in(bytes);
  return packet::TPacket::Load(in).packet;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const auto bytes = makePacketBytes(count);
  std::printf("packet: %d messages, %zu bytes\n", count, bytes.size());

  double bare = 1e30;
  for (int run = 0; run < 3; ++run) bare = std::min(bare, millis([&] { load(bytes); }));

  kit::HeadlessBackend backend(80, 25);
  backend.setEndWhenEmpty(true);
  kit::TApplication program(backend);
  program.Init();
  double opened = 1e30;
  for (int run = 0; run < 3; ++run) {
    if (kit::deskTop) {
      while (kit::deskTop->views().size() > 1) kit::Destroy(kit::deskTop->views().front());
    }
    opened = std::min(opened, millis([&] {
                        editor::app.Packet = load(bytes);
                        editor::app.HasMessages = editor::app.Packet->HasMessages();
                        editor::app.CurrentMsg = 0;
                        editor::OpenPacketWindow();
                        program.RunPending();
                      }));
  }
  std::printf("load         %9.2f ms\n", bare);
  std::printf("load + open  %9.2f ms  (%.2fx the load)\n", opened, opened / bare);

  constexpr int kKeys = 2000;
  for (int i = 0; i < kKeys; ++i) backend.pushKey(kit::kbDown);
  const double down = millis([&] { program.RunPending(); });
  std::printf("key Down     %9.4f ms each\n", down / kKeys);

  backend.pushKey(kit::kbCtrlPgDn);
  const double toEnd = millis([&] { program.RunPending(); });
  const int atEnd = editor::app.CurrentMsg;
  backend.pushKey(kit::kbCtrlPgUp);
  const double toStart = millis([&] { program.RunPending(); });
  std::printf("Ctrl+PgDn    %9.4f ms, Ctrl+PgUp %.4f ms\n", toEnd, toStart);
  std::printf("current message after Ctrl+PgDn: %d, after Ctrl+PgUp: %d (of %d)\n", atEnd,
              editor::app.CurrentMsg, count);
  return 0;
}
