// The kit's one handler for the signals that end a program: the crash
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and the requests to
// terminate (SIGINT, SIGTERM, SIGHUP, SIGQUIT). It gives the terminal back
// first, then lets the program report a crash, then ends the process by the
// same signal, so the parent sees what happened. It runs on an alternate
// signal stack, so a stack overflow reaches it too.
#pragma once

#include <csignal>

namespace kit {

// Called inside the signal handler for a crash signal, after the terminal
// was given back. Only async-signal-safe work belongs here. `context` is the
// ucontext_t of the interrupted code.
using CrashHook = void (*)(int sig, siginfo_t* info, void* context);

// Installs the handler and the alternate signal stack of this thread. Later
// calls change nothing; a program may call it before its terminal exists.
void CatchFatalSignals();
// Adds something that gives the terminal back (the terminal backend, the
// direct console); each must be async-signal-safe and do nothing when the
// terminal is already back. Up to four; adding one twice changes nothing.
void AddTerminalRestorer(void (*restore)());
// The program's crash report (nullptr: none).
void SetCrashHook(CrashHook hook);
// Gives the terminal back now, from outside a signal handler (a program that
// is about to end on its own, e.g. from std::terminate).
void RestoreTerminalNow();
// True for the signals that mean the program itself failed.
bool IsCrashSignal(int sig);

}  // namespace kit
