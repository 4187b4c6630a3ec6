// Times the packet library on large packets against the floor of plain file I/O, and
// measures the memory a loaded packet takes. Prints figures; not run by the tests.
//
//   packet_bench [messages] [directory] [small]
//       (no arguments: 100,000 messages of about 1 KB, then 1,000,000 of at most 500 bytes;
//        in $TMPDIR or /tmp)
//
// Each packet is generated into a temporary directory (and removed after), then timed:
//   whole process  programs run one after the other in rounds, each its own process, the
//                  file warm in the page cache: `cat` of the file; this program loading the
//                  packet as QUAVERN opens it (FileStream read-write, TPacket::Load), also
//                  with the lease refused (one buffer read); and two floors a loader cannot
//                  beat by much: the file mapped with its pages made present and one memchr
//                  pass over its bytes, and read() in 1 MiB pieces finding each message's
//                  end with a 32-byte record per message (in large memory, as the loader's
//                  records are). Each is given as the median of its ratios against the
//                  `cat` of the same round.
//   load           TPacket::Load in this process, best of three (memory new to the
//                  process the first time)
//   store          TPacket::Store into a new file (FileStream, packet buffer), no sync,
//                  against a plain write() of as many bytes in 1 MiB pieces
//   safe save      SavePacketSafely over the packet's file with its stream open (temporary
//                  file, sync, rename), as the editor saves, against write + fsync
//   memory         growth of the peak resident size during a load, in bytes per message
//                  above the file's pages it made resident (all of them when the load
//                  makes the whole mapping present or reads the file into memory; only
//                  those looked at when it reads the file in pieces)
// with the load average beside the figures (2-core machines shared with other work give
// noisy figures: read the ratios, which are taken pair by pair). With the 100,000 packet
// comes a packet of one 50 MB message (its memory, in a fresh process).
//
//   packet_bench --load FILE [buffer]       (what the whole-process run does)
//   packet_bench --floor-map FILE           (the floors alone)
//   packet_bench --floor-read FILE
//   packet_bench --generate FILE MESSAGES [small] [without-ends]
//       (the packet alone, e.g. for perf; without-ends leaves out the first and the last
//        message, as deleting them and saving does)
#include <fcntl.h>
#include <sys/mman.h>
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

#include "base/large_memory.h"
#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "packet/packet_bytes.h"
#include "packet/pkt_header.h"
#include "packet/save.h"

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr int kRuns = 3;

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

// A short message of at most 500 bytes in its record: a few control lines and a line or
// four of text, as in a busy echo.
std::string smallText(std::mt19937& rng, std::size_t i, bool echo) {
  char serial[16];
  std::snprintf(serial, sizeof serial, "%08zx", i * 2654435761u % 0xFFFFFFFFu);
  std::string text = echo ? "AREA:NET.CHAT\r" : "\x01INTL 2:5020/200 2:5020/100\r";
  text += "\x01MSGID: 2:5020/100.5 " + std::string(serial) + "\r";
  text += paragraphText(rng, 40 + rng() % 220);
  text += echo ? "SEEN-BY: 5020/100 200\r\x01PATH: 5020/100\r" : "\x01Via 2:5020/100\r";
  return text;
}

// Written message by message, so that a packet of a million messages takes no memory.
// Without its ends, the first and the last message are made but not written: the packet
// that deleting those two and saving must give.
void generate(const std::string& path, std::size_t count, bool small, bool withoutEnds = false) {
  packet::NewHeaderArgs args;
  args.orig = {2, 5020, 100, 5, ""};
  args.dest = {2, 5020, 200, 0, ""};
  args.when = {2026, 12, 13, 9, 1, 7};
  args.baud = 2400;
  args.password = "PASS";
  packet::FileStream out(path, packet::OpenMode::Create, packet::kPacketBufferSize);
  if (!packet::WriteHeader(packet::NewHeader(args), out)) die("cannot write " + path);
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
    auto msg = packet::BuildMsg(f, small ? smallText(rng, i, echo) : messageText(rng, i, echo));
    if (!msg) die("out of memory while generating");
    if (withoutEnds && (i == 0 || i + 1 == count)) continue;
    if (!packet::WriteMessage(*msg, out)) die("cannot write " + path);
  }
  if (!packet::TPktEndMark{}.Store(out) || !out.close()) die("cannot write " + path);
}

// ---- the floors -----------------------------------------------------------------------

// The file mapped with its pages made present, and one memchr pass over its bytes (the
// NULs counted).
std::size_t floorMap(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("cannot open " + path);
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  void* addr = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (addr == MAP_FAILED) die("cannot map " + path);
  const char* p = static_cast<const char*>(addr);
  const char* const end = p + size;
  std::size_t nuls = 0;
  while (const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p))) {
    ++nuls;
    p = static_cast<const char*>(nul) + 1;
  }
  ::munmap(addr, size);
  ::close(fd);
  return nuls;
}

// read() in 1 MiB pieces, finding each message's end while the piece is hot (the type word
// and fixed header, then four NUL-terminated strings) and keeping a 32-byte record of each,
// in large memory as the loader's records are.
struct FloorRecord {
  std::uint64_t at;
  std::uint32_t length;
  std::uint32_t names[3];
  std::uint64_t spare;
};
static_assert(sizeof(FloorRecord) == 32);

std::size_t floorRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("cannot open " + path);
  // In the memory the loader takes (large pages), as much as the loader reserves.
  std::vector<char, base::LargeAllocator<char>> piece(kChunk);
  std::vector<FloorRecord, base::LargeAllocator<FloorRecord>> records;
  records.reserve(static_cast<std::size_t>(std::filesystem::file_size(path)) / 38 + 1);
  std::uint64_t offset = 0;   // of the piece in the file
  std::uint64_t skipTo = 58;  // the packet header, then each message's fixed part
  std::uint64_t recordAt = 58;
  int nuls = 0;
  bool done = false;
  FloorRecord rec{};
  while (!done) {
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got < 0) die("read failed");
    if (got == 0) break;
    const char* const base = piece.data();
    const auto n = static_cast<std::uint64_t>(got);
    std::uint64_t at = skipTo > offset ? skipTo - offset : 0;
    while (at < n) {
      if (nuls == 0 && at + offset == recordAt) {  // a type word: 0 ends the packet
        if (base[at] == 0 && (at + 1 >= n || base[at + 1] == 0)) {
          done = true;
          break;
        }
        at += 34;
        if (at >= n) break;
      }
      const void* nul = std::memchr(base + at, 0, static_cast<std::size_t>(n - at));
      if (nul == nullptr) {
        at = n;
        break;
      }
      at = static_cast<std::uint64_t>(static_cast<const char*>(nul) - base) + 1;
      if (nuls < 3) rec.names[nuls] = static_cast<std::uint32_t>(at + offset - recordAt);
      if (++nuls == 4) {
        rec.at = recordAt;
        rec.length = static_cast<std::uint32_t>(at + offset - recordAt);
        records.push_back(rec);
        recordAt = at + offset;
        nuls = 0;
      }
    }
    skipTo = at + offset;
    offset += n;
  }
  ::close(fd);
  return records.size();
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

// What any safe replacement of a file costs at the least: a new file written and synced,
// renamed over the old one, and the directory synced so that the new name lasts.
void plainReplace(const std::string& path, const std::vector<char>& buf, std::uint64_t bytes) {
  const std::string temp = path + ".new";
  plainWrite(temp, buf, bytes, true);
  if (::rename(temp.c_str(), path.c_str()) != 0) die("rename failed");
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) die("cannot sync " + dir);
  ::close(fd);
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

// The 1-minute load average, read beside each figure.
double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = -1;
  in >> one;
  return one;
}

std::string selfPath() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) die("cannot find this program");
  return std::string(self, static_cast<std::size_t>(n));
}

// Generated in a child process, so that its heap does not hide the load's growth.
void generateApart(const std::string& path, std::size_t count, bool small) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) die("cannot fork");
  if (child == 0) {
    generate(path, count, small);
    std::fflush(nullptr);
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    die("generating the packet failed");
}

// The whole-process rows: every program in each round, in turn, each ratio against the
// round's `cat`.
void wholeProcess(const std::string& source, std::size_t count, int rounds) {
  const std::string self = selfPath();
  struct Program {
    const char* what;
    std::vector<std::string> args;
    std::vector<double> wall, ratio;
  };
  std::vector<Program> programs = {
      {"cat of the file", {"cat", source}, {}, {}},
      {"load (TPacket::Load, as QUAVERN opens)", {self, "--load", source}, {}, {}},
      {"load with the lease refused (one buffer)", {self, "--load", source, "buffer"}, {}, {}},
      {"floor: mmap + populate + memchr pass", {self, "--floor-map", source}, {}, {}},
      {"floor: read() 1 MiB + ends + 32-byte rec", {self, "--floor-read", source}, {}, {}},
  };
  const double loadBefore = loadAverage();
  for (int r = 0; r < rounds; ++r) {
    for (auto& p : programs) p.wall.push_back(runProcess(p.args).wall);
    for (auto& p : programs) p.ratio.push_back(p.wall.back() / programs[0].wall.back());
  }
  const double loadAfter = loadAverage();
  std::printf("whole process, %d rounds, median (load average %.2f -> %.2f):\n", rounds, loadBefore,
              loadAfter);
  for (const auto& p : programs) {
    std::printf("  %-42s %8.3f s", p.what, median(p.wall));
    if (&p != &programs[0])
      std::printf("  %6.2fx cat  (range %.2f-%.2f)", median(p.ratio),
                  *std::min_element(p.ratio.begin(), p.ratio.end()),
                  *std::max_element(p.ratio.begin(), p.ratio.end()));
    std::printf("\n");
  }
  std::printf("  load: %.3f us per message\n", median(programs[1].wall) * 1e6 / count);
}

// Memory of one load in a fresh process: peak resident growth, per message above the
// file's size.
void loadMemory(const std::string& source, std::size_t count) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) die("cannot fork");
  if (child == 0) {
    const bool peakReset = resetPeak();
    const long before = statusKiB("VmRSS");
    const long fileBefore = statusKiB("RssFile");
    auto pkt = load(source);
    const long grew = statusKiB("VmHWM") - before;
    const long fileGrew = statusKiB("RssFile") - fileBefore;
    const auto size = static_cast<double>(std::filesystem::file_size(source));
    std::printf(
        "memory: peak resident growth during a load %.1f MB%s for a %.1f MB file, %.1f MB of "
        "it the file's pages: %.0f bytes per message above them (load average %.2f)\n",
        grew / 1024.0, peakReset ? "" : " (peak not reset: an upper bound)", size / 1e6,
        fileGrew / 1024.0, (grew - fileGrew) * 1024.0 / static_cast<double>(count), loadAverage());
    std::fflush(stdout);
    ::_exit(pkt->Messages.size() == count ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    die("loading the packet for its memory failed");
}

// Store and safe save in this process against plain writes; interleaved, median of the
// pairs' ratios.
void storeAndSave(const std::string& dir, const std::string& source, int rounds) {
  const std::string stored = dir + "/stored.pkt";
  const std::string saved = dir + "/saved.pkt";
  const std::string plain = dir + "/plain.bin";
  const std::uint64_t size = std::filesystem::file_size(source);
  std::vector<char> buf(kChunk, 'x');
  auto pkt = load(source);
  std::filesystem::copy_file(source, saved);
  packet::FileStream pktStream;
  const std::string replaced = dir + "/replaced.bin";
  std::vector<double> store, write, save, writeSync, replace, storeRatio, saveRatio, replaceRatio,
      saveOverReplace;
  const double loadBefore = loadAverage();
  for (int r = 0; r < rounds; ++r) {
    write.push_back(seconds([&] { plainWrite(plain, buf, size, false); }));
    std::filesystem::remove(stored);
    store.push_back(seconds([&] {
      packet::FileStream out(stored, packet::OpenMode::Create, packet::kPacketBufferSize);
      if (!pkt->Store(out) || !out.close()) die("store failed");
    }));
    writeSync.push_back(seconds([&] { plainWrite(plain, buf, size, true); }));
    if (!pktStream.open(saved, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize))
      die("cannot open " + saved);
    save.push_back(seconds([&] {
      const packet::SaveResult result = packet::SavePacketSafely(*pkt, saved, pktStream);
      if (!result.saved) die("safe save failed: " + result.reason);
    }));
    pktStream.close();
    replace.push_back(seconds([&] { plainReplace(replaced, buf, size); }));
    storeRatio.push_back(store.back() / write.back());
    saveRatio.push_back(save.back() / writeSync.back());
    replaceRatio.push_back(replace.back() / writeSync.back());
    saveOverReplace.push_back(save.back() / replace.back());
  }
  if (std::filesystem::file_size(stored) != size || std::filesystem::file_size(saved) != size)
    die("a saved packet differs in size from the generated one");
  std::printf("in process, %d rounds, median (load average %.2f -> %.2f):\n", rounds, loadBefore,
              loadAverage());
  std::printf("  %-42s %8.3f s\n", "plain write (1 MiB pieces)", median(write));
  std::printf("  %-42s %8.3f s  %6.2fx write  (goal <= 1.5)\n", "Store to a new file",
              median(store), median(storeRatio));
  std::printf("  %-42s %8.3f s\n", "plain write + fsync", median(writeSync));
  std::printf("  %-42s %8.3f s  %6.2fx write + fsync  (goal <= 1.5)\n",
              "SavePacketSafely (sync, rename)", median(save), median(saveRatio));
  std::printf("  %-42s %8.3f s  %6.2fx write + fsync; safe save %.2fx it\n",
              "floor: write, fsync, rename, fsync dir", median(replace), median(replaceRatio),
              median(saveOverReplace));
}

void oneLargeMessage(const std::string& dir) {
  const std::string one = dir + "/one.pkt";
  const pid_t maker = ::fork();
  int status = 0;
  if (maker == 0) {
    generateOne(one, 50'000'000);
    ::_exit(0);
  }
  if (maker < 0 || ::waitpid(maker, &status, 0) != maker || status != 0)
    die("generating the one-message packet failed");
  std::vector<char> buf(kChunk);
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
  if (loader < 0 || ::waitpid(loader, &status, 0) != loader || status != 0)
    die("loading the one-message packet failed");
}

void runCase(const std::string& dir, std::size_t count, bool small) {
  const std::string source = dir + "/big.pkt";
  std::printf("== %zu %s messages: generating ...\n", count,
              small ? "small (<= 500 bytes)" : "real (about 1 KB)");
  generateApart(source, count, small);
  const std::uint64_t size = std::filesystem::file_size(source);
  std::printf("packet: %.1f MB, %.0f bytes per message on the average\n", size / 1e6,
              static_cast<double>(size) / count);
  std::vector<char> buf(kChunk, 'x');
  plainRead(source, buf);  // the file is in the page cache for every reader alike
  {
    std::unique_ptr<packet::TPacket> pkt;
    const double first = seconds([&] { pkt = load(source); });
    if (pkt->Messages.size() != count) die("the generated packet lost messages");
    pkt.reset();
    const double again = bestOf([&] { pkt.reset(); }, [&] { pkt = load(source); });
    std::printf("in process: first load %.3f s, load %.3f s (best of %d), %.3f us per message\n",
                first, again, kRuns, again * 1e6 / count);
  }
  wholeProcess(source, count, small ? 7 : 9);
  loadMemory(source, count);
  if (!small) storeAndSave(dir, source, 5);
  std::filesystem::remove(source);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--load") == 0) {
    auto pkt = load(argv[2], argc >= 4 && std::strcmp(argv[3], "buffer") == 0);
    return pkt->Messages.empty() ? 1 : 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--floor-map") == 0) return floorMap(argv[2]) > 0 ? 0 : 1;
  if (argc >= 3 && std::strcmp(argv[1], "--floor-read") == 0) return floorRead(argv[2]) > 0 ? 0 : 1;
  if (argc >= 4 && std::strcmp(argv[1], "--generate") == 0) {
    bool small = false, withoutEnds = false;
    for (int i = 4; i < argc; ++i) {
      small = small || std::strcmp(argv[i], "small") == 0;
      withoutEnds = withoutEnds || std::strcmp(argv[i], "without-ends") == 0;
    }
    generate(argv[2], std::strtoul(argv[3], nullptr, 10), small, withoutEnds);
    return 0;
  }
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
  std::string dirBase = argc > 2 ? argv[2] : "";
  const bool small = argc > 3 && std::strcmp(argv[3], "small") == 0;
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

  if (count > 0) {
    runCase(dir, count, small);
  } else {
    runCase(dir, 100000, false);
    runCase(dir, 1000000, true);
  }
  if (!small) oneLargeMessage(dir);
  return 0;
}
