// QUAVERN's crash handler. When the program dies of a crash signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, a stack overflow among them) or
// of an exception nobody caught (std::terminate), the kit gives the terminal
// back, and the handler prints a short technical report on standard output
// and appends it, with the date and the program's version, to QUAERROR.LOG
// in the program's data directory. The process then ends by the signal
// (SIGABRT after std::terminate), so its status is never 0.
//
// Signals -> error numbers of the report:
//   SIGSEGV at the end of the stack      202 Stack overflow error
//   SIGSEGV, SIGBUS (invalid access)     216 General protection fault
//   SIGFPE integer or float division     200
//   SIGFPE integer overflow              215
//   SIGFPE float overflow / underflow    205 / 206
//   SIGFPE other (invalid operation)     207
//   SIGILL                               218
//   SIGABRT (abort, a failed check)      227
//   std::terminate (uncaught exception)  217
// The exception code is the signal number in the high 16 bits and the
// signal's si_code in the low 16 (0 after std::terminate). The error address
// is the faulting instruction, as an offset into the executable when it lies
// there (what addr2line and a debugger take), else its low 32 bits. The
// source position comes from the executable's own DWARF line tables
// (line_info.h), read by a child process; a stripped (packaged) program's
// come from its debug file, found by its build ID under lib/debug of its
// installation (/usr/lib/debug for /usr/bin), else under /usr/lib/debug.
#pragma once

#include <cstdint>
#include <string>

#include "shell/crash_report.h"

namespace editor {

// Installs the handler. `programPath` is argv[0] as started; `logDir` ends
// in "/" and is where QUAERROR.LOG goes; with `makeLogDir` a crash first makes
// that directory (and its parents) when it is missing. Everything the handler
// needs later is prepared here.
void InstallCrashHandler(const std::string& programPath, const std::string& logDir,
                         bool makeLogDir = false);

// The ten heap counters: mallinfo2's arena, ordblks, smblks, hblks, hblkhd,
// usmblks, fsmblks, uordblks, fordblks and keepcost, in its order, each cut
// to 32 bits (a bigger value shows as FFFFFFFF). After a crash signal they
// are read by a child process (the allocator's lock may be held by the
// crashed code); all 0 when it could not answer.
void ReadHeapCounters(std::uint32_t (&out)[10]);

}  // namespace editor
