// Times the packet library on a large packet against the floor of plain file I/O, and
// measures the memory a loaded packet takes. Prints figures; not run by the tests.
//
//   packet_bench [messages] [directory]     (100000 messages, $TMPDIR or /tmp)
//
// A packet of about 1 KB messages (netmail with kludges, echomail with SEEN-BY and PATH)
// is generated into a temporary directory, then timed:
//   whole process  this program run again just to load the packet (as QUAVERN opens it:
//                  FileStream read-write, TPacket::Load) against `cat` of the file, in
//                  paired runs one after the other; the median of the pairs' ratios
//   first load     TPacket::Load in this process, memory new to it
//   load           the same again, best of three (the file mapped under its lease)
//   buffer load    the same with the lease refused (another descriptor holds the file open
//                  for writing), so the file is read into one buffer; best of three
//   store          TPacket::Store into a new file (FileStream, packet buffer), no sync
//   safe save      SavePacketSafely over the packet's file with its stream open (temporary
//                  file, sync, rename), as the editor saves
//   checksum       packet::Checksum over the file's bytes in memory, the part of a mapped
//                  load that lets the packet tell later whether its bytes changed
//   plain read     read() of the same file in 1 MiB pieces
//   plain write    write() of as many bytes in 1 MiB pieces, without and with fsync
// and the growth of the peak resident size during the first load against the file size
// plus 256 bytes per message, and the same for a packet of one 50 MB message (in a fresh
// process) against 1.1 times its size.
//
//   packet_bench --load FILE [buffer]       (what the whole-process run does)
//   packet_bench --generate FILE MESSAGES   (the packet alone, e.g. for perf)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "packet/packet_bytes.h"
#include "packet/pkt_header.h"
#include "packet/save.h"

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr int kRuns = 3;
constexpr int kPairs = 9;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "packet_bench: %s\n", what.c_str());
  std::exit(1);
}

// ---- the generated packet -----------------------------------------------------------

const char* const kWords[] = {"modem",    "packet", "zone",   "echo",   "node",   "the",
                              "and",      "of",     "to",     "a",      "mail",   "point",
                              "tosser",   "uplink", "config", "string", "ZyXEL",  "route",
                              "nodelist", "is",     "works",  "again",  "thanks", "area"};

std::string paragraphText(std::mt19937& rng, std::size_t bytes) {
  std::string text;
  std::size_t line = 0;
  while (text.size() < bytes) {
    const std::string word = kWords[rng() % std::size(kWords)];
    if (line + word.size() + 1 > 72) {
      text += '\r';
      line = 0;
      if (rng() % 6 == 0) text += '\r';
    } else if (line > 0) {
      text += ' ';
      ++line;
    }
    text += word;
    line += word.size();
  }
  return text + "\r";
}

std::string messageText(std::mt19937& rng, std::size_t i, bool echo) {
  char serial[16];
  std::snprintf(serial, sizeof serial, "%08zx", i * 2654435761u % 0xFFFFFFFFu);
  std::string text;
  if (echo)
    text += "AREA:NET.CHAT\r";
  else
    text +=
        "\x01INTL 2:5020/200 2:5020/100\r\x01"
        "FMPT 5\r";
  text += "\x01MSGID: 2:5020/100.5 " + std::string(serial) + "\r";
  if (i % 3 == 0) text += "\x01REPLY: 2:5020/200 0badf00d\r";
  text +=
      "\x01PID: QUAVERN 1.14\r\x01"
      "CHRS: CP866 2\r";
  text += paragraphText(rng, 380 + rng() % 700);  // about 1 KB a message on the average
  text += "--- QUAVERN 1.14\r";
  if (echo) {
    text += " * Origin: Somewhere in the zone (2:5020/100.5)\r";
    text += "SEEN-BY: 5020/100 200 300 400 500\r\x01PATH: 5020/100\r";
  } else {
    text += "\x01Via 2:5020/100 @20261213.090107 QUAVERN\r";
  }
  return text;
}

void generate(const std::string& path, std::size_t count) {
  packet::NewHeaderArgs args;
  args.orig = {2, 5020, 100, 5, ""};
  args.dest = {2, 5020, 200, 0, ""};
  args.when = {2026, 12, 13, 9, 1, 7};
  args.baud = 2400;
  args.password = "PASS";
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader(args));
  std::mt19937 rng(12345);
  for (std::size_t i = 0; i < count; ++i) {
    const bool echo = i % 2 == 1;
    packet::MsgFields f;
    f.origNode = 100;
    f.destNode = 200;
    f.origNet = f.destNet = 5020;
    f.attribute = echo ? 0 : 0x0101;
    f.date = "13 Dec 26  09:01:07";
    f.toName = echo ? "All" : "Vasily Pupkin";
    f.fromName = "Ivan Petrov";
    f.subject = "Re: modem settings, part " + std::to_string(i);
    auto msg = packet::BuildMsg(f, messageText(rng, i, echo));
    if (!msg) die("out of memory while generating");
    pkt->Messages.push_back(std::move(msg));
  }
  packet::FileStream out(path, packet::OpenMode::Create, packet::kPacketBufferSize);
  if (!pkt->Store(out) || !out.close()) die("cannot write " + path);
}

// ---- measuring ----------------------------------------------------------------------

double seconds(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double bestOf(const std::function<void()>& before, const std::function<void()>& work) {
  double best = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    if (before) before();
    best = std::min(best, seconds(work));
  }
  return best;
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM).
long statusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  return -1;
}

// Sets the peak resident size back to the current one (Linux 4.0 on).
bool resetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

void plainRead(const std::string& path, std::vector<char>& buf) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("cannot open " + path);
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buf.data(), buf.size());
    if (got < 0) die("read failed");
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
  }
  ::close(fd);
  if (total == 0) die("nothing read");
}

void plainWrite(const std::string& path, const std::vector<char>& buf, std::uint64_t bytes,
                bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) die("cannot create " + path);
  while (bytes > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, buf.size()));
    if (::write(fd, buf.data(), n) != static_cast<ssize_t>(n)) die("write failed");
    bytes -= n;
  }
  if (sync && ::fsync(fd) != 0) die("fsync failed");
  if (::close(fd) != 0) die("close failed");
}

// Loads as QUAVERN does. With buffer, another descriptor holds the file open for writing
// meanwhile, so no lease can be had and the file is read into one buffer.
std::unique_ptr<packet::TPacket> load(const std::string& path, bool buffer = false,
                                      bool* mapped = nullptr) {
  const int writer = buffer ? ::open(path.c_str(), O_RDWR | O_CLOEXEC) : -1;
  if (buffer && writer < 0) die("cannot open " + path + " for writing");
  packet::FileStream in(path, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize);
  auto loaded = packet::TPacket::Load(in);
  if (writer >= 0) ::close(writer);
  if (!loaded.packet || loaded.hdrError != packet::hdrOk || loaded.msgError != packet::msgOk)
    die("the generated packet does not load");
  if (mapped != nullptr)
    *mapped = !loaded.packet->Messages.empty() && loaded.packet->Messages[0]->bytes()->mapped();
  return std::move(loaded.packet);
}

struct ProcessTimes {
  double wall = 0;
  double cpu = 0;  // user + system
};

// Runs a program to its end, its output thrown away; answers its wall and processor time.
ProcessTimes runProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) die("cannot fork");
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    die("running " + args[0] + " failed");
  ProcessTimes t;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  auto secs = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  t.cpu = secs(usage.ru_utime) + secs(usage.ru_stime);
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A packet of one message whose body is `bytes` long.
void generateOne(const std::string& path, std::size_t bytes) {
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader({}));
  packet::MsgFields f;
  f.toName = "All";
  f.fromName = "Ivan Petrov";
  f.subject = "one large message";
  std::string text(bytes, 'x');
  for (std::size_t i = 71; i < bytes; i += 72) text[i] = '\r';
  auto msg = packet::BuildMsg(f, text);
  if (!msg) die("out of memory while generating");
  pkt->Messages.push_back(std::move(msg));
  packet::FileStream out(path, packet::OpenMode::Create, packet::kPacketBufferSize);
  if (!pkt->Store(out) || !out.close()) die("cannot write " + path);
}

double mbps(std::uint64_t bytes, double secs) {
  return bytes / 1e6 / secs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--load") == 0) {
    auto pkt = load(argv[2], argc >= 4 && std::strcmp(argv[3], "buffer") == 0);
    return pkt->Messages.empty() ? 1 : 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--generate") == 0) {
    generate(argv[2], std::strtoul(argv[3], nullptr, 10));
    return 0;
  }
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  std::string dirBase = argc > 2 ? argv[2] : "";
  if (dirBase.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dirBase = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  std::string dir = dirBase + "/packet_bench.XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) die("cannot make a directory in " + dirBase);
  struct Cleanup {
    std::string dir;
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup{dir};

  const std::string source = dir + "/big.pkt";
  const std::string stored = dir + "/stored.pkt";
  const std::string saved = dir + "/saved.pkt";
  const std::string plain = dir + "/plain.bin";

  // Generated in a child process, so that its heap does not hide the load's growth.
  std::printf("generating %zu messages ...\n", count);
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) die("cannot fork");
  if (child == 0) {
    generate(source, count);
    std::fflush(nullptr);
    ::_exit(0);
  }
  int childStatus = 0;
  if (::waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
      WEXITSTATUS(childStatus) != 0)
    die("generating the packet failed");
  const std::uint64_t size = std::filesystem::file_size(source);
  std::printf("packet: %.1f MB, %zu messages, %.0f bytes per message on the average\n\n",
              size / 1e6, count, static_cast<double>(size) / count);

  std::vector<char> buf(kChunk, 'x');
  plainRead(source, buf);  // the file is in the page cache for every reader alike

  // Memory of one load: peak resident growth while loading.
  const bool peakReset = resetPeak();
  const long rssBefore = statusKiB("VmRSS");
  std::unique_ptr<packet::TPacket> pkt;
  const double tFirstLoad = seconds([&] { pkt = load(source); });
  const long peak = statusKiB("VmHWM");
  const long rssAfter = statusKiB("VmRSS");
  if (pkt->Messages.size() != count) die("the generated packet lost messages");

  const double tRead = bestOf(nullptr, [&] { plainRead(source, buf); });
  bool mapped = false;
  const double tLoad = bestOf([&] { pkt.reset(); }, [&] { pkt = load(source, false, &mapped); });
  bool buffered = true;
  const double tBufferLoad =
      bestOf([&] { pkt.reset(); }, [&] { pkt = load(source, true, &buffered); });
  pkt = load(source);
  // The checksum a mapped load takes of the file's bytes, to know later whether they changed.
  std::vector<char> whole(static_cast<std::size_t>(size));
  {
    std::ifstream in(source, std::ios::binary);
    in.read(whole.data(), static_cast<std::streamsize>(whole.size()));
  }
  volatile std::uint64_t sink = 0;
  const double tSum =
      bestOf(nullptr, [&] { sink = sink + packet::Checksum(whole.data(), whole.size()); });
  std::vector<char>().swap(whole);
  const double tWrite = bestOf(nullptr, [&] { plainWrite(plain, buf, size, false); });
  const double tWriteSync = bestOf(nullptr, [&] { plainWrite(plain, buf, size, true); });
  const double tStore =
      bestOf([&] { std::filesystem::remove(stored); },
             [&] {
               packet::FileStream out(stored, packet::OpenMode::Create, packet::kPacketBufferSize);
               if (!pkt->Store(out) || !out.close()) die("store failed");
             });
  // As the editor saves: over the packet's file, with its stream open (packet buffer).
  std::filesystem::copy_file(source, saved);
  packet::FileStream pktStream;
  const double tSave = bestOf(
      [&] {
        if (!pktStream.open(saved, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize))
          die("cannot open " + saved);
      },
      [&] {
        const packet::SaveResult result = packet::SavePacketSafely(*pkt, saved, pktStream);
        if (!result.saved) die("safe save failed: " + result.reason);
      });
  pktStream.close();
  if (std::filesystem::file_size(stored) != size || std::filesystem::file_size(saved) != size)
    die("a saved packet differs in size from the generated one");

  // Whole processes, in pairs: cat, then this program loading the packet.
  char self[4096];
  const ssize_t selfLen = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (selfLen <= 0) die("cannot find this program");
  const std::string selfPath(self, static_cast<std::size_t>(selfLen));
  std::vector<double> tCat, tProc, tProcBuf, ratios, ratiosBuf, cpuCat, cpuProc, cpuProcBuf;
  for (int i = 0; i < kPairs; ++i) {
    const ProcessTimes cat = runProcess({"cat", source});
    const ProcessTimes proc = runProcess({selfPath, "--load", source});
    const ProcessTimes procBuf = runProcess({selfPath, "--load", source, "buffer"});
    tCat.push_back(cat.wall);
    tProc.push_back(proc.wall);
    tProcBuf.push_back(procBuf.wall);
    cpuCat.push_back(cat.cpu);
    cpuProc.push_back(proc.cpu);
    cpuProcBuf.push_back(procBuf.cpu);
    ratios.push_back(proc.wall / cat.wall);
    ratiosBuf.push_back(procBuf.wall / cat.wall);
  }

  std::printf("%-40s %8s %10s %8s\n", "", "seconds", "MB/s", "ratio");
  auto row = [&](const char* what, double t, double floor) {
    std::printf("%-40s %8.3f %10.1f", what, t, mbps(size, t));
    if (floor > 0) std::printf(" %7.2fx", t / floor);
    std::printf("\n");
  };
  row("cat of the file, whole process (median)", median(tCat), 0);
  row("load, whole process (median)", median(tProc), median(tCat));
  row("buffer load, whole process (median)", median(tProcBuf), median(tCat));
  row("plain read (1 MiB pieces)", tRead, 0);
  row("first load (memory new to the process)", tFirstLoad, tRead);
  row(mapped ? "load (file mapped)" : "load (NOT mapped: no lease)", tLoad, tRead);
  row(buffered ? "buffer load (NOT a buffer)" : "buffer load (one buffer, read)", tBufferLoad,
      tRead);
  row("checksum of the bytes (part of a load)", tSum, tRead);
  row("plain write", tWrite, 0);
  row("store to a new file", tStore, tWrite);
  row("plain write + fsync", tWriteSync, 0);
  row("SavePacketSafely (sync, rename)", tSave, tWriteSync);
  std::printf("\nratios (goal):\n");
  std::printf("  whole-process load / cat, median of %d pairs   %6.2f  (<= 3)   range %.2f-%.2f\n",
              kPairs, median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  std::printf("  whole-process buffer load / cat               %6.2f  (for the choice)\n",
              median(ratiosBuf));
  std::printf(
      "  processor time (user + system), medians: cat %.3f s, load %.3f s (%.2fx), "
      "buffer load %.3f s (%.2fx)\n",
      median(cpuCat), median(cpuProc), median(cpuProc) / median(cpuCat), median(cpuProcBuf),
      median(cpuProcBuf) / median(cpuCat));
  std::printf("  load / plain read                             %6.2f  (<= 2)\n", tLoad / tRead);
  std::printf("  checksum / load                               %6.2f  (its share of a load)\n",
              tSum / tLoad);
  std::printf("  buffer load / plain read                      %6.2f  (for the choice)\n",
              tBufferLoad / tRead);
  std::printf("  (first load - load) / plain read              %6.2f  (<= 1)\n",
              (tFirstLoad - tLoad) / tRead);
  std::printf("  store / plain write                           %6.2f  (<= 1.5)\n", tStore / tWrite);
  std::printf("  safe save / (plain write + fsync)             %6.2f  (<= 1.5)\n",
              tSave / tWriteSync);

  const double budgetKiB = size / 1024.0 + static_cast<double>(count) / 4;
  const long growth = peak - rssBefore;
  std::printf("memory: peak resident growth during load %.1f MB%s, resident after %.1f MB\n",
              growth / 1024.0, peakReset ? "" : " (peak not reset: an upper bound)",
              (rssAfter - rssBefore) / 1024.0);
  std::printf(
      "        budget file size + 256 bytes per message %.1f MB; growth/budget %.2f"
      "  (<= 1), %.0f bytes per message above the file's bytes\n",
      budgetKiB / 1024.0, growth / budgetKiB,
      (growth * 1024.0 - static_cast<double>(size)) / count);
  pkt.reset();

  // One 50 MB message, loaded in a fresh process.
  const std::string one = dir + "/one.pkt";
  const pid_t maker = ::fork();
  if (maker == 0) {
    generateOne(one, 50'000'000);
    ::_exit(0);
  }
  if (maker < 0 || ::waitpid(maker, &childStatus, 0) != maker || childStatus != 0)
    die("generating the one-message packet failed");
  plainRead(one, buf);
  std::fflush(stdout);
  const pid_t loader = ::fork();
  if (loader == 0) {
    const std::uint64_t oneSize = std::filesystem::file_size(one);
    resetPeak();
    const long before = statusKiB("VmRSS");
    auto big = load(one);
    const long grew = statusKiB("VmHWM") - before;
    std::printf(
        "one message of 50 MB: peak resident growth %.1f MB for a %.1f MB file: "
        "%.3fx its size  (<= 1.1)\n",
        grew / 1024.0, oneSize / 1048576.0, grew * 1024.0 / static_cast<double>(oneSize));
    std::fflush(stdout);
    ::_exit(big ? 0 : 1);
  }
  if (loader < 0 || ::waitpid(loader, &childStatus, 0) != loader || childStatus != 0)
    die("loading the one-message packet failed");
  return 0;
}
