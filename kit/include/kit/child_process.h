// Running a helper program: a text on its standard input, its output read
// back when wanted, and a time limit after which it is ended with whatever
// it started. The clipboard programs and the print spooler run this way.
// Nothing here draws: it is a library of its own, usable below the views.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The first executable regular file called `program` in the directories of
// `path` (a PATH value; an empty entry is the current directory); a name
// holding "/" is taken as it is. Empty when there is none.
std::string FindOnPath(std::string_view program, std::string_view path);

struct ProgramRun {
  int spawnError = 0;  // errno when the program could not be started
  int inputError = 0;  // errno when its input could not all be written (EPIPE: it stopped reading)
  bool outputFailed = false;    // its output could not be read
  bool outputTooLarge = false;  // it wrote more than was wanted: it was ended at once
  bool inputTimedOut = false;   // the time ran out while it still had input to take
  bool timedOut = false;        // it was still running when the time ran out, and was ended
  bool exited = false;          // it ended by itself: exitStatus holds its status
  int exitStatus = 0;
  int signal = 0;  // the signal that ended it, 0 when none
  std::string output;

  // Started, took its whole input, gave its output, and exited with status 0.
  bool ok() const {
    return spawnError == 0 && inputError == 0 && !outputFailed && !outputTooLarge &&
           !inputTimedOut && !timedOut && exited && exitStatus == 0;
  }
};

// Runs argv (argv[0] a path) in a session of its own, away from the
// terminal, with default signal handling: `input` on its standard input,
// its standard output read into `output` when `wantOutput` (else thrown
// away, as its standard error always is). `timeoutMs` bounds the whole run,
// input, output and its end: after it the program is killed with its whole
// process group. Output past `maxOutput` bytes is not read: `output` then
// holds maxOutput + 1 bytes, outputTooLarge is set and the program is
// killed at once. Never raises SIGPIPE in the caller.
ProgramRun RunProgram(const std::vector<std::string>& argv, std::string_view input, bool wantOutput,
                      int timeoutMs, std::size_t maxOutput = static_cast<std::size_t>(-1) - 1);

// While a write may meet a pipe without a reader, SIGPIPE is held back for
// this thread and one that came is taken away afterwards: the write fails
// with EPIPE instead of ending the program.
class SigPipeGuard {
 public:
  SigPipeGuard();
  ~SigPipeGuard();
  SigPipeGuard(const SigPipeGuard&) = delete;
  SigPipeGuard& operator=(const SigPipeGuard&) = delete;

 private:
  sigset_t pipeSet_;
  sigset_t old_;
  bool wasPending_ = false;
};

}  // namespace kit
