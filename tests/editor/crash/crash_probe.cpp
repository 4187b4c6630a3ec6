// A program that crashes on purpose, for the crash handler's tests; it is
// built only with the tests and never installed.
//   crash_probe LOGDIR KIND [terminal | mkdir]
// installs the crash handler with LOGDIR as the log's directory and dies of
// KIND: segv, regs (segv with known register values), bus, stack, fpe,
// ill, abort, throw, or exit (a normal end).
// With "terminal" it first takes the terminal through the kit, shows
// "crash probe ready" and waits for a key; with "mkdir" the handler makes a
// missing LOGDIR.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit/ncurses_backend.h"
#include "shell/crash_handler.h"

namespace {

volatile int gZero = 0;
volatile int* volatile gNull = nullptr;

// Each frame keeps a page of its own, so the stack runs out soon.
int Recurse(int depth) {
  if (gZero < 0) return 0;  // never, but the compiler cannot tell
  volatile char pad[4096];
  pad[0] = static_cast<char>(depth);
  pad[4095] = pad[0];
  return Recurse(depth + 1) + pad[4095];
}

// Known values in the registers the report shows, then a read of address 0.
void FaultWithKnownRegisters() {
#if defined(__x86_64__)
  asm volatile(
      "movl $0x11111111, %%eax\n\t"
      "movl $0x22222222, %%ebx\n\t"
      "movl $0x33333333, %%ecx\n\t"
      "movl $0x44444444, %%edx\n\t"
      "movl $0x55555555, %%esi\n\t"
      "movl $0x66666666, %%edi\n\t"
      "xorq %%r8, %%r8\n\t"
      "movl (%%r8), %%r8d\n\t"
      :
      :
      : "rax", "rbx", "rcx", "rdx", "rsi", "rdi", "r8", "memory", "cc");
#endif
}

// The processor's own fault on a division by zero: a build with the undefined-behaviour
// sanitizer would otherwise stop it first, with an abort of its own.
__attribute__((no_sanitize("undefined"))) int DivideByZero() {
  return 7 / gZero;
}

[[noreturn]] void Throw() {
  throw std::runtime_error("nobody catches this");
}

int Crash(const std::string& kind) {
  if (kind == "segv") return *gNull;
  if (kind == "regs") FaultWithKnownRegisters();
  if (kind == "stack") return Recurse(0);
  if (kind == "fpe") return DivideByZero();
  if (kind == "ill") __builtin_trap();
  if (kind == "bus") std::raise(SIGBUS);
  if (kind == "abort") std::abort();
  if (kind == "throw") Throw();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: crash_probe LOGDIR KIND [terminal | mkdir]\n", stderr);
    return 2;
  }
  const rlimit noCore{0, 0};  // crashes on purpose leave no core files
  ::setrlimit(RLIMIT_CORE, &noCore);
  std::string dir = argv[1];
  if (dir.back() != '/') dir += '/';
  editor::InstallCrashHandler(argv[0], dir, argc > 3 && std::strcmp(argv[3], "mkdir") == 0);
  // Something on the heap, so the counters have something to count.
  char* volatile keep = static_cast<char*>(std::malloc(100000));
  keep[0] = 1;

  kit::NcursesBackend backend;
  if (argc > 3 && std::strcmp(argv[3], "terminal") == 0) {
    if (!backend.start()) return 3;
    kit::Screen screen(backend.size().x, backend.size().y);
    const std::string ready = "crash probe ready";
    for (std::size_t i = 0; i < ready.size(); ++i)
      screen.put(static_cast<int>(i), 0, {static_cast<std::uint8_t>(ready[i]), 0x1F});
    backend.flush(screen);
    kit::TEvent ev;
    while (!backend.getEvent(ev, 1000) || ev.what != kit::evKeyDown) {
    }
  }
  const int r = Crash(argv[2]);
  backend.stop();
  std::free(keep);
  return r;
}
