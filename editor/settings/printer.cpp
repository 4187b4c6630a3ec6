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

struct PrinterDevice {
  std::string name;
  PrinterKind kind = PrinterKind::None;
  std::string target;  // spooler program, command, or path
  int fd = -1;         // the path's descriptor
  bool open = false;
  int timeLimitMs = 20000;
};

PrinterDevice& device() {
  static PrinterDevice d;
  return d;
}

std::string_view trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool isPortName(std::string_view s) {
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  if (s.size() != 3 && s.size() != 4) return false;
  std::string upper;
  for (char c : s) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper == "LPT1" || upper == "LPT2" || upper == "LPT3" || upper == "PRN";
}

// The full name of an executable program on the PATH, empty when none.
std::string findOnPath(std::string_view program) {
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

bool OpenPrinterDevice(std::string_view name, std::string* why) {
  ClosePrinterDevice();
  PrinterDevice& d = device();
  d.name = std::string(name);
  d.kind = PrinterKindOf(name);
  d.target.clear();
  const std::string_view t = trimmed(name);
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    d.target.clear();
    return false;
  };
  switch (d.kind) {
    case PrinterKind::None:
      return fail("No device name");
    case PrinterKind::Spooler:
      d.target = findOnPath("lp");
      if (d.target.empty()) d.target = findOnPath("lpr");
      if (d.target.empty()) return fail("No print spooler: neither lp nor lpr is on the PATH");
      break;
    case PrinterKind::Command:
      d.target = std::string(trimmed(t.substr(1)));
      if (d.target.empty()) return fail("No command after \"|\"");
      break;
    case PrinterKind::Path: {
      d.target = std::string(t);
      // Not blocking while it opens: a FIFO without a reader is refused
      // instead of hanging the program.
      const int fd =
          ::open(d.target.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
      if (fd < 0) return fail(systemReason(errno));
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      d.fd = fd;
      break;
    }
  }
  d.open = true;
  return true;
}

std::string PrinterOpenErrorText(std::string_view name, const std::string& why) {
  std::string text =
      "\x03"
      "Error opening ";
  text += name;
  if (!why.empty()) text += "\r\x03" + why;
  return text;
}

void ClosePrinterDevice() {
  PrinterDevice& d = device();
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  d.open = false;
}

void ResetPrinterDevice() {
  ClosePrinterDevice();
  PrinterDevice& d = device();
  d.name.clear();
  d.target.clear();
  d.kind = PrinterKind::None;
  d.timeLimitMs = 20000;
}

bool PrinterOpen() {
  return device().open;
}

const std::string& PrinterDeviceName() {
  return device().name;
}

const std::string& PrinterTarget() {
  static const std::string none;
  return device().open ? device().target : none;
}

bool PrintText(std::string_view bytes, std::string* why) {
  PrinterDevice& d = device();
  if (!d.open) {
    if (why) *why = "The printer is not open";
    return false;
  }
  switch (d.kind) {
    case PrinterKind::Spooler:
      return runJob({d.target}, bytes, d.timeLimitMs, why);
    case PrinterKind::Command:
      return runJob({"/bin/sh", "-c", d.target}, bytes, d.timeLimitMs, why);
    case PrinterKind::Path:
      return writeAll(d.fd, bytes, why);
    case PrinterKind::None:
      break;
  }
  if (why) *why = "The printer is not open";
  return false;
}

void SetPrintTimeLimit(int ms) {
  device().timeLimitMs = ms > 0 ? ms : 1;
}

}  // namespace editor
