#include "shell/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "kit/fatal_signals.h"
#include "shell/line_info.h"

namespace editor {

namespace {

// Everything the handler needs, prepared at start-up: inside the handler
// there is no allocation and no call that is unsafe in a signal handler.
struct Prepared {
  char exePath[PATH_MAX] = {};    // the running executable, for its line tables
  char debugPath[PATH_MAX] = {};  // its detached debug file, found by build ID
  char programPath[1024] = {};    // argv[0] as started
  char logPath[PATH_MAX + 16] = {};
  std::size_t logDirLen = 0;  // with makeLogDir: the directory part of logPath
  char storedLine[PATH_MAX + 64] = {};
  std::size_t storedLen = 0;
  CrashTime build;
  long gmtOffset = 0;
  std::uintptr_t exeLow = 0, exeHigh = 0, exeBias = 0;
  char buildId[2 * 64 + 1] = {};  // hexadecimal
  std::uintptr_t stackLow = 0;    // lowest address the main stack may reach
};

Prepared g;

void writeAll(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void copyTo(char* dst, std::size_t cap, const char* src) {
  std::size_t n = 0;
  while (src && src[n] && n + 1 < cap) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = '\0';
}

std::uint32_t low32(std::uint64_t v) {
  return static_cast<std::uint32_t>(v & 0xFFFFFFFFu);
}

int findExe(dl_phdr_info* info, std::size_t, void*) {
  // The first object is the program itself.
  std::uintptr_t lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const std::uintptr_t a = info->dlpi_addr + ph.p_vaddr;
    if (a < lo) lo = a;
    if (a + ph.p_memsz > hi) hi = a + ph.p_memsz;
  }
  g.exeBias = info->dlpi_addr;
  g.exeLow = lo;
  g.exeHigh = hi;
  // The build ID note (the linker's --build-id), as it lies in memory.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
    const unsigned char* end = p + ph.p_memsz;
    while (end - p >= static_cast<std::ptrdiff_t>(sizeof(ElfW(Nhdr)))) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof note);
      p += sizeof note;
      const std::size_t name = (note.n_namesz + 3u) & ~3u, desc = (note.n_descsz + 3u) & ~3u;
      if (static_cast<std::size_t>(end - p) < name + desc) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(p, "GNU", 4) == 0 &&
          note.n_descsz > 0 && note.n_descsz <= 64) {
        static const char kHex[] = "0123456789abcdef";
        for (std::size_t k = 0; k < note.n_descsz; ++k) {
          g.buildId[2 * k] = kHex[p[name + k] >> 4];
          g.buildId[2 * k + 1] = kHex[p[name + k] & 0xF];
        }
        g.buildId[2 * note.n_descsz] = '\0';
        return 1;
      }
      p += name + desc;
    }
  }
  return 1;
}

// Where a debug file is kept under `root` (such as /usr/lib/debug) for the
// program with the build ID `id` (hexadecimal), as debuggers look for it.
std::string debugFileByBuildId(const std::string& root, const std::string& id) {
  if (id.size() < 3) return {};
  return root + "/.build-id/" + id.substr(0, 2) + "/" + id.substr(2) + ".debug";
}

bool inExe(std::uintptr_t a) {
  return a >= g.exeLow && a < g.exeHigh;
}

pid_t safeFork() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  return _Fork();  // no fork handlers, no allocator locks
#else
  return fork();
#endif
}

// Runs `work` in a child process, a copy of this one, and reads the `size`
// bytes it writes into `out`. Whatever goes wrong in the child (a fault, a
// lock that is never released) cannot cost the report: after `limitMs` it
// is killed. True when all the bytes came.
bool fromChild(void (*work)(int fd, std::uintptr_t arg), std::uintptr_t arg, void* out,
               std::size_t size, int limitMs) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = safeFork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    work(fds[1], arg);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::size_t got = 0;
  for (int waited = 0; got < size && waited < limitMs;) {
    pollfd p{fds[0], POLLIN, 0};
    const int r = ::poll(&p, 1, 100);
    if (r == 0) {
      waited += 100;
      continue;
    }
    if (r < 0) break;
    const ssize_t n = ::read(fds[0], static_cast<char*>(out) + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fds[0]);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return got == size;
}

void writeSourceLine(int fd, std::uintptr_t linkAddr) {
  SourceLine s;
  // A packaged program is stripped; its line tables are in its debug file.
  if (FindSourceLineInFile(g.exePath, linkAddr, s) ||
      (g.debugPath[0] && FindSourceLineInFile(g.debugPath, linkAddr, s)))
    writeAll(fd, reinterpret_cast<const char*>(&s), sizeof s);
}

void writeHeapCounters(int fd, std::uintptr_t) {
  std::uint32_t v[10];
  ReadHeapCounters(v);
  writeAll(fd, reinterpret_cast<const char*>(v), sizeof v);
}

// The source position of `linkAddr` (an address in the executable's own
// numbering) from the build's debug information; `file` gets the file's
// base name. False when there is no answer.
bool lookUpSource(std::uintptr_t linkAddr, char* file, std::size_t cap, std::uint32_t& line) {
  SourceLine s;
  if (!g.exePath[0] || !fromChild(writeSourceLine, linkAddr, &s, sizeof s, 5000) || s.line == 0)
    return false;
  s.file[sizeof s.file - 1] = '\0';
  copyTo(file, cap, s.file);
  line = s.line;
  return true;
}

// The heap counters at the moment of the crash. The allocator cannot be
// asked inside a signal handler: the crash may have happened inside it,
// holding its lock. A child asks it instead; if the lock is held the child
// hangs and is killed, and the counters stay 0.
void heapFromChild(std::uint32_t (&out)[10]) {
  std::uint32_t v[10];
  if (fromChild(writeHeapCounters, 0, v, sizeof v, 2000))
    for (int i = 0; i < 10; ++i) out[i] = v[i];
}

// Makes the log's directory and its missing parents (mkdir is safe in a
// signal handler). Private to the user, as the XDG rules ask.
void makeLogDir() {
  char dir[sizeof g.logPath];
  std::memcpy(dir, g.logPath, g.logDirLen);
  dir[g.logDirLen] = '\0';
  for (std::size_t i = 1; i <= g.logDirLen; ++i) {
    if (i < g.logDirLen && dir[i] != '/') continue;
    const char keep = dir[i];
    dir[i] = '\0';
    ::mkdir(dir, 0700);
    dir[i] = keep;
  }
}

// Fills address and source position from the code address `pc`, then
// writes the report to the console and the log.
void report(CrashFacts& f, std::uintptr_t pc, bool inSignal) {
  char file[256];
  if (pc && inExe(pc)) {
    const std::uintptr_t link = pc - g.exeBias;
    f.address = low32(link);
    if (lookUpSource(link, file, sizeof file, f.line)) f.sourceFile = file;
  } else {
    f.address = low32(pc);
  }
  if (inSignal)
    heapFromChild(f.heap);
  else
    ReadHeapCounters(f.heap);
  f.threadId = static_cast<std::uint32_t>(::gettid());

  char a[kReportPartMax], b[kReportPartMax];
  const std::size_t aLen = FormatReportA(f, a);
  const std::size_t bLen = FormatReportB(f, b);

  static const char kPlainClear[] = "\x1b[0m\x1b[H\x1b[2J";
  if (::isatty(STDOUT_FILENO)) writeAll(STDOUT_FILENO, kPlainClear, sizeof kPlainClear - 1);
  writeAll(STDOUT_FILENO, a, aLen);
  writeAll(STDOUT_FILENO, b, bLen);
  writeAll(STDOUT_FILENO, g.storedLine, g.storedLen);

  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const CrashTime now =
      CrashTimeFromLocalSeconds(static_cast<std::int64_t>(ts.tv_sec) + g.gmtOffset);
  char head[1400], tail[64];
  const std::size_t headLen = FormatLogHead(now, g.programPath, g.build, head, sizeof head);
  const std::size_t tailLen = FormatLogTail(tail, sizeof tail);

  int fd = ::open(g.logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ENOENT && g.logDirLen > 0) {
    makeLogDir();
    fd = ::open(g.logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    static const char msg[] = " Error writing ";
    writeAll(STDERR_FILENO, msg, sizeof msg - 1);
    writeAll(STDERR_FILENO, g.logPath, std::strlen(g.logPath));
    writeAll(STDERR_FILENO, "\r\n", 2);
    return;
  }
  // One write, so two crashes at once cannot interleave their entries.
  char entry[sizeof head + 2 * kReportPartMax + sizeof tail];
  std::size_t n = 0;
  std::memcpy(entry + n, head, headLen);
  n += headLen;
  std::memcpy(entry + n, a, aLen);
  n += aLen;
  std::memcpy(entry + n, b, bLen);
  n += bLen;
  std::memcpy(entry + n, tail, tailLen);
  n += tailLen;
  writeAll(fd, entry, n);
  ::close(fd);
}

bool isStackOverflow(std::uintptr_t faultAddr, std::uintptr_t sp) {
  if (!g.stackLow) return false;
  // The kernel keeps a guard gap (1 MiB by default) below the stack.
  const std::uintptr_t lo = g.stackLow > (2u << 20) ? g.stackLow - (2u << 20) : 0;
  const std::uintptr_t hi = g.stackLow + (64u << 10);
  return (faultAddr >= lo && faultAddr < hi) || (sp >= lo && sp < hi);
}

std::uint32_t errorFor(int sig, const siginfo_t* info, std::uintptr_t sp) {
  switch (sig) {
    case SIGSEGV:
      if (info && isStackOverflow(reinterpret_cast<std::uintptr_t>(info->si_addr), sp))
        return kErrStackOverflow;
      return kErrProtectionFault;
    case SIGBUS:
      return kErrProtectionFault;
    case SIGFPE:
      switch (info ? info->si_code : 0) {
        case FPE_INTDIV:
        case FPE_FLTDIV:
          return kErrDivisionByZero;
        case FPE_INTOVF:
          return kErrIntOverflow;
        case FPE_FLTOVF:
          return kErrFloatOverflow;
        case FPE_FLTUND:
          return kErrFloatUnderflow;
        default:
          return kErrInvalidFloat;
      }
    case SIGILL:
      return kErrBadInstruction;
    default:
      return kErrFailedCheck;  // SIGABRT
  }
}

void onCrashSignal(int sig, siginfo_t* info, void* context) {
  CrashFacts f;
  std::uintptr_t pc = 0, sp = 0;
#if defined(__x86_64__)
  if (context) {
    const greg_t* r = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const greg_t regs[7] = {r[REG_RAX], r[REG_RBX], r[REG_RCX], r[REG_RDX],
                            r[REG_RSI], r[REG_RDI], r[REG_EFL]};
    for (int i = 0; i < 7; ++i) f.regs[i] = low32(static_cast<std::uint64_t>(regs[i]));
    pc = static_cast<std::uintptr_t>(r[REG_RIP]);
    sp = static_cast<std::uintptr_t>(r[REG_RSP]);
  }
#else
  (void)context;
#endif
  f.error = errorFor(sig, info, sp);
  f.exceptionCode =
      (static_cast<std::uint32_t>(sig) << 16) |
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(info ? info->si_code : 0));
  report(f, pc, true);
}

[[noreturn]] void onTerminate() {
  CrashFacts f;
#if defined(__x86_64__)
  // No signal context here: the registers as the handler finds them.
  std::uint64_t r[7] = {};
  asm volatile(
      "movq %%rax, 0(%0)\n\t"
      "movq %%rbx, 8(%0)\n\t"
      "movq %%rcx, 16(%0)\n\t"
      "movq %%rdx, 24(%0)\n\t"
      "movq %%rsi, 32(%0)\n\t"
      "movq %%rdi, 40(%0)\n\t"
      "pushfq\n\t"
      "popq 48(%0)\n\t"
      :
      : "r"(r)
      : "memory");
  for (int i = 0; i < 7; ++i) f.regs[i] = low32(r[i]);
#endif
  static bool entered = false;
  if (entered) std::abort();
  entered = true;
  // The abort below must not report a second time.
  kit::SetCrashHook(nullptr);
  kit::RestoreTerminalNow();
  f.error = kErrUnhandledException;
  // The throw site: the first frame of the program after the C++ library's
  // frames (std::terminate, __cxa_throw) that lie between it and here.
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  std::uintptr_t site = 0;
  bool left = false;
  for (int i = 1; i < n; ++i) {
    const auto a = reinterpret_cast<std::uintptr_t>(frames[i]);
    if (!inExe(a)) {
      left = true;
    } else if (left) {
      site = a - 1;  // a return address: the call is just before it
      break;
    }
  }
  report(f, site, false);
  std::abort();
}

}  // namespace

void ReadHeapCounters(std::uint32_t (&out)[10]) {
  const struct mallinfo2 m = ::mallinfo2();
  const std::size_t v[10] = {m.arena,   m.ordblks, m.smblks,   m.hblks,    m.hblkhd,
                             m.usmblks, m.fsmblks, m.uordblks, m.fordblks, m.keepcost};
  for (int i = 0; i < 10; ++i)
    out[i] = v[i] > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v[i]);
}

void InstallCrashHandler(const std::string& programPath, const std::string& logDir,
                         bool makeLogDir) {
  const ssize_t n = ::readlink("/proc/self/exe", g.exePath, sizeof g.exePath - 1);
  g.exePath[n > 0 ? n : 0] = '\0';
  copyTo(g.programPath, sizeof g.programPath, programPath.c_str());
  const std::string log = logDir + kCrashLogName;
  copyTo(g.logPath, sizeof g.logPath, log.c_str());
  g.logDirLen = makeLogDir && log.size() < sizeof g.logPath ? logDir.size() : 0;
  const std::string stored = " That information now stored in " + log + "\r\n\r\n";
  copyTo(g.storedLine, sizeof g.storedLine, stored.c_str());
  g.storedLen = std::strlen(g.storedLine);
  g.build = kBuildStamp;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local)) g.gmtOffset = local.tm_gmtoff;
  ::dl_iterate_phdr(findExe, nullptr);
  if (g.buildId[0] && g.exePath[0]) {
    const std::string exe = g.exePath;
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    const std::string id = g.buildId;
    copyTo(g.debugPath, sizeof g.debugPath, debugFileByBuildId(dir + "../lib/debug", id).c_str());
    if (::access(g.debugPath, R_OK) != 0)
      copyTo(g.debugPath, sizeof g.debugPath, debugFileByBuildId("/usr/lib/debug", id).c_str());
  }
  pthread_attr_t attr;
  if (::pthread_getattr_np(::pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    std::size_t size = 0;
    if (::pthread_attr_getstack(&attr, &addr, &size) == 0)
      g.stackLow = reinterpret_cast<std::uintptr_t>(addr);
    ::pthread_attr_destroy(&attr);
  }
  // backtrace() loads its unwinder on first use; do it now, not in a crash.
  void* warm[2];
  ::backtrace(warm, 2);
  std::set_terminate(onTerminate);
  kit::SetCrashHook(onCrashSignal);
  kit::CatchFatalSignals();
}

}  // namespace editor
