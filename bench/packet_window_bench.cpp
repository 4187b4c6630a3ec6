// Times the packet window on a large packet: opening it against the packet
// library's bare load time, and moving through the message list. Runs
// headless; prints figures; not run by the tests.
//
//   packet_window_bench [messages]     (100000 messages)
//
// The packet is written to a temporary file by a child process; every open is then the
// first of a fresh process, as when QUAVERN starts with a packet (no memory freed by an
// earlier load to reuse), three times each, alternately:
//   load          TPacket::Load from the file (FileStream, as QUAVERN opens it)
//   load + open   the same load, then OpenPacketWindow and one full screen
//   key Down      one Down in the list, screen drawn (mean over 2000)
//   Ctrl+PgDn     to the last message and back with Ctrl+PgUp, screen drawn
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench_util.h"
#include "kit/command_set.h"
#include "kit/desktop.h"
#include "kit/headless_backend.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/packet.h"
#include "session/packet_session.h"
#include "settings/settings.h"
#include "windows/packet_window.h"

namespace {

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

std::unique_ptr<packet::TPacket> load(const std::string& path) {
  packet::FileStream in(path, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize);
  auto pkt = packet::TPacket::Load(in).packet;
  if (!pkt) {
    std::fprintf(stderr, "packet_window_bench: could not load %s\n", path.c_str());
    std::exit(1);
  }
  return pkt;
}

// Runs work in a fresh child process and waits for it.
void inChild(const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) std::exit(1);
  if (child == 0) {
    work();
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "packet_window_bench: a child process failed\n");
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const char* tmp = std::getenv("TMPDIR");
  std::string dir =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/packet_window_bench.XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) return 1;
  struct Cleanup {
    std::string dir;
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup{dir};
  const std::string path = dir + "/big.pkt";
  inChild([&] {
    const auto bytes = makePacketBytes(count);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    std::printf("packet: %d messages, %zu bytes\n", count, bytes.size());
  });

  kit::HeadlessBackend backend(80, 25);
  backend.setEndWhenEmpty(true);
  kit::TApplication program(backend);
  program.Init();
  editor::PacketSession session;
  editor::Settings settings;
  auto openWindow = [&] {
    session.adopt(load(path));
    editor::OpenPacketWindow(session, settings);
    program.RunPending();
  };
  // Alternately, three times each: the figures show how much the machine varies.
  for (int run = 0; run < 3; ++run) {
    inChild([&] {
      std::unique_ptr<packet::TPacket> kept;  // freed after the timing, as the window's is
      const double bare = bench::Millis([&] { kept = load(path); });
      std::printf("load         %9.2f ms  (first in a fresh process)\n", bare);
    });
    inChild([&] {
      const double opened = bench::Millis(openWindow);
      std::printf("load + open  %9.2f ms  (first in a fresh process)\n", opened);
    });
  }
  openWindow();  // for the keys below

  constexpr int kKeys = 2000;
  for (int i = 0; i < kKeys; ++i) backend.pushKey(kit::kbDown);
  const double down = bench::Millis([&] { program.RunPending(); });
  std::printf("key Down     %9.4f ms each\n", down / kKeys);

  backend.pushKey(kit::kbCtrlPgDn);
  const double toEnd = bench::Millis([&] { program.RunPending(); });
  const int atEnd = session.currentMsg;
  backend.pushKey(kit::kbCtrlPgUp);
  const double toStart = bench::Millis([&] { program.RunPending(); });
  std::printf("Ctrl+PgDn    %9.4f ms, Ctrl+PgUp %.4f ms\n", toEnd, toStart);
  std::printf("current message after Ctrl+PgDn: %d, after Ctrl+PgUp: %d (of %d)\n", atEnd,
              session.currentMsg, count);
  return 0;
}
