#include "kit/fatal_signals.h"

#include <atomic>
#include <cstdint>

namespace kit {

namespace {

constexpr int kMaxRestorers = 4;
std::atomic<void (*)()> gRestore[kMaxRestorers] = {};
std::atomic<CrashHook> gHook{nullptr};
std::atomic<bool> gInstalled{false};
volatile std::sig_atomic_t gEntered = 0;

// Big enough for the crash report, which formats into buffers on this stack.
alignas(16) unsigned char gAltStack[128 * 1024];

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void onFatal(int sig, siginfo_t* info, void* context) {
  // A second signal while the first is handled (the report itself failed):
  // straight to the default action.
  if (gEntered) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  gEntered = 1;
  RestoreTerminalNow();
  if (IsCrashSignal(sig))
    if (auto hook = gHook.load()) hook(sig, info, context);
  // The signal stays blocked until the handler returns; then the default
  // action ends the process. A fault that raised it happens again at once.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

bool IsCrashSignal(int sig) {
  for (int s : kCrashSignals)
    if (s == sig) return true;
  return false;
}

void CatchFatalSignals() {
  if (gInstalled.exchange(true)) return;
  stack_t ss{};
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof gAltStack;
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = onFatal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : kCrashSignals) sigaction(sig, &sa, nullptr);
  for (int sig : kEndSignals) sigaction(sig, &sa, nullptr);
}

void AddTerminalRestorer(void (*restore)()) {
  for (auto& slot : gRestore) {
    void (*expected)() = nullptr;
    if (slot.load() == restore || slot.compare_exchange_strong(expected, restore)) return;
  }
}

void SetCrashHook(CrashHook hook) {
  gHook = hook;
}

void RestoreTerminalNow() {
  // The last one added first: it took the terminal over from the ones before.
  for (int i = kMaxRestorers - 1; i >= 0; --i)
    if (auto restore = gRestore[i].load()) restore();
}

}  // namespace kit
