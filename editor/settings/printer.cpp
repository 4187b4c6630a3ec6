/*
 * Sends printed text to one of three kinds of target, chosen from the configured name by
 * PrinterKindOf: a port name (LPT1 to LPT3 or PRN, optionally with a colon) goes to lp or lpr
 * found on the PATH; a name starting with "|" runs the rest through /bin/sh; any other name is a
 * file or device opened for appending. PrinterDevice::open must succeed before print. Spooler and
 * command targets start one job per print call and feed it the text on standard input, while a
 * path keeps its descriptor until close or destruction. Each failure gives a readable reason
 * through `why`.
 */
#include "settings/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/child_process.h"

namespace editor {

namespace {

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// "lpt1:" becomes "LPT1"; the length check drops longer names before upper-casing.
bool isPortName(std::string_view s) {
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  if (s.size() != 3 && s.size() != 4) return false;
  std::string upper;
  for (char c : s) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper == "LPT1" || upper == "LPT2" || upper == "LPT3" || upper == "PRN";
}

// The full name of an executable program on the PATH, empty when none.
std::string findOnPath(std::string_view program) {
  // Used when PATH is unset.
  const char* env = std::getenv("PATH");
  return kit::FindOnPath(program, env ? env : "/usr/local/bin:/usr/bin:/bin");
}

std::string systemReason(int err) {
  return err != 0 ? std::strerror(err) : "Unknown error";
}

// Writes everything to the device's descriptor; a FIFO whose reader went
// away fails with EPIPE instead of ending the program.
bool writeAll(int fd, std::string_view bytes, std::string* why) {
  kit::SigPipeGuard guard;
  std::size_t done = 0;
  // Partial writes continue from where they stopped and EINTR is retried; a write of zero bytes is
  // an error, so the loop cannot spin.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (why) *why = n < 0 ? systemReason(errno) : "Nothing could be written";
    return false;
  }
  return true;
}

// One print job: the program gets the text on its standard input.
bool runJob(const std::vector<std::string>& argv, std::string_view bytes, int timeLimitMs,
            std::string* why) {
  const kit::ProgramRun run = kit::RunProgram(argv, bytes, false, timeLimitMs);
  std::string reason;
  // The first matching check gives the reason, so a command that exits with status 0 but did not
  // read all the text still fails.
  if (run.spawnError != 0)
    reason = systemReason(run.spawnError);
  else if (run.timedOut)
    reason = "The print command did not finish in time";
  else if (run.exited && run.exitStatus != 0)
    reason = "The print command ended with status " + std::to_string(run.exitStatus);
  else if (run.signal != 0)
    reason = "The print command was ended by signal " + std::to_string(run.signal);
  else if (run.inputTimedOut)
    reason = "The print command did not take the text in time";
  else if (run.inputError != 0)
    reason = systemReason(run.inputError);
  else
    return true;
  if (why) *why = reason;
  return false;
}

}  // namespace

PrinterKind PrinterKindOf(std::string_view name) {
  const std::string_view t = trimmed(name);
  if (t.empty()) return PrinterKind::None;
  if (t.front() == '|') return PrinterKind::Command;
  if (isPortName(t)) return PrinterKind::Spooler;
  return PrinterKind::Path;
}

PrinterDevice::~PrinterDevice() {
  close();
}

// Closes any earlier target first; after a failure the target is cleared and the device stays
// closed.
bool PrinterDevice::open(std::string_view name, std::string* why) {
  close();
  name_ = std::string(name);
  kind_ = PrinterKindOf(name);
  target_.clear();
  const std::string_view t = trimmed(name);
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    target_.clear();
    return false;
  };
  switch (kind_) {
    case PrinterKind::None:
      return fail("No device name");
    case PrinterKind::Spooler:
      // lp is tried before lpr.
      target_ = findOnPath("lp");
      if (target_.empty()) target_ = findOnPath("lpr");
      if (target_.empty()) return fail("No print spooler: neither lp nor lpr is on the PATH");
      break;
    case PrinterKind::Command:
      // "| lpr -P x" gives the command "lpr -P x"; blanks after the bar are dropped.
      target_ = std::string(trimmed(t.substr(1)));
      if (target_.empty()) return fail("No command after \"|\"");
      break;
    case PrinterKind::Path: {
      target_ = std::string(t);
      // Not blocking while it opens: a FIFO without a reader is refused
      // instead of hanging the program.
      const int fd = ::open(
          target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
      if (fd < 0) return fail(systemReason(errno));
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      fd_ = fd;
      break;
    }
  }
  open_ = true;
  return true;
}

std::string PrinterOpenErrorText(std::string_view name, const std::string& why) {
  std::string text =
      "\x03"
      "Error opening ";
  text += name;
  // The reason goes on a second line after a CR, with the same leading mark as the first line.
  if (!why.empty()) text += "\r\x03" + why;
  return text;
}

void PrinterDevice::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
}

// A closed device answers an empty name, so no stale target shows.
const std::string& PrinterDevice::target() const {
  static const std::string none;
  return open_ ? target_ : none;
}

bool PrinterDevice::print(std::string_view bytes, std::string* why) {
  if (!open_) {
    if (why) *why = "The printer is not open";
    return false;
  }
  switch (kind_) {
    case PrinterKind::Spooler:
      return runJob({target_}, bytes, timeLimitMs_, why);
    case PrinterKind::Command:
      return runJob({"/bin/sh", "-c", target_}, bytes, timeLimitMs_, why);
    case PrinterKind::Path:
      return writeAll(fd_, bytes, why);
    case PrinterKind::None:
      break;
  }
  if (why) *why = "The printer is not open";
  return false;
}

}  // namespace editor
