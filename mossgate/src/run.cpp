#include "mossgate/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "packet/console_text.h"
#include "packet/file_stream.h"
#include "packet/save.h"

namespace mossgate {
namespace {

// Large writes: a 50 MB file goes out in a few dozen system calls.
constexpr std::size_t kPacketBuffer = 1 << 20;

// One console line. Its text may hold names from outside (files, the mask, the packet
// name, arguments), so control bytes are written out: none reaches the terminal.
std::string line(std::string_view text) {
  return packet::ConsoleText(text) + std::string{kCrLf};
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string directoryOf(const std::string& path) {
  return splitMask(path).directory;
}

// While the packet is being written, Ctrl+C, Ctrl+\, a hang-up or a kill removes the
// temporary file before the program ends, so no half-written packet stays behind.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
char gTempPath[4096];
volatile std::sig_atomic_t gTempSet = 0;

extern "C" void removeTempAndDie(int sig) {
  if (gTempSet) ::unlink(gTempPath);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// From its making until watch() names the temporary file, the signals wait (blocked), so
// none can end the program between the file's creation and its cleanup being armed.
class TempGuard {
 public:
  TempGuard() {
    sigset_t cleanup;
    sigemptyset(&cleanup);
    for (const int sig : kCleanupSignals) sigaddset(&cleanup, sig);
    ::sigprocmask(SIG_BLOCK, &cleanup, &oldMask_);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
      oldHandlers_[i] = std::signal(kCleanupSignals[i], removeTempAndDie);
  }
  void watch(const std::string& path) {
    if (path.size() < sizeof gTempPath) {
      std::memcpy(gTempPath, path.c_str(), path.size() + 1);
      gTempSet = 1;
    }
    ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
  }
  ~TempGuard() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    gTempSet = 0;
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
      std::signal(kCleanupSignals[i], oldHandlers_[i]);
    ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

 private:
  sigset_t oldMask_{};
  void (*oldHandlers_[std::size(kCleanupSignals)])(int) = {};
};

bool sameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int run(const std::vector<std::string>& args, const Console& console) {
  auto say = [&](std::string_view text) {
    if (console.write) console.write(text);
  };
  say(bannerText());
  if (args.empty()) {
    say(helpText());
    return kExitOk;
  }
  CommandLine cl = parseCommandLine(args);
  if (cl.outcome == CommandLine::Outcome::Help) {
    say(helpText());
    return kExitOk;
  }
  for (const std::string& warning : cl.warnings) say(line(" " + warning));
  if (cl.outcome == CommandLine::Outcome::Error) {
    say(line(" Error! " + cl.error));
    if (!cl.hint.empty()) say(line(cl.hint));
    return kExitBadCommand;
  }
  Settings& s = cl.settings;
  // A drawn name must not replace a packet that is already waiting there.
  for (int tries = 0; s.packetNameDrawn && exists(s.packetName) && tries < 1000; ++tries)
    s.packetName = packet::NewMsgSerial() + ".PKT";

  // The inputs are fixed before the packet exists.
  int dirError = 0;
  const std::vector<InputFile> files = s.inputFiles.empty()
                                           ? findMatches(s.fileMask, nullptr, &dirError)
                                           : listedFiles(s.inputFiles, nullptr);
  if (dirError == ENOENT || dirError == ENOTDIR) {
    say(line(" Error! directory does not exist - \"" + directoryOf(s.fileMask) + "\""));
    return kExitFileError;
  }
  if (dirError != 0) {
    const std::string dir = directoryOf(s.fileMask);
    say(line(" Error! can't read the directory " + dir + " of the file mask (" +
             std::strerror(dirError) + ")"));
    return kExitFileError;
  }
  // The packet never replaces one of its own inputs: that would lose the user's text.
  struct stat packetInfo {};
  if (::stat(s.packetName.c_str(), &packetInfo) == 0) {
    for (const InputFile& file : files) {
      if (!sameFile(packetInfo, file.path)) continue;
      say(line(" Error! the packet would replace an input file - \"" + file.path + "\""));
      say(line(" Hint: give the packet (-n) a name the file mask does not match"));
      return kExitBadCommand;
    }
  }
  // As cp does, a write-protected file is not replaced.
  std::string why;
  if (packet::IsWriteProtected(s.packetName, &why)) {
    say(line(" Error! " + why));
    return kExitFileError;
  }

  say(creatingText(s));
  auto failed = [&](const std::string& reason) {
    say(line(" Error! Something went wrong."));
    say(line(" " + reason));
    return kExitFileError;
  };

  // The library writes the packet beside its name, forces it to the disk, gives it the
  // mode of the packet it replaces and renames it into place; on failure it removes it.
  BuildResult built;
  int buildError = 0;
  bool ok = false;
  {
    TempGuard guard;
    ok = packet::ReplaceFile(
        s.packetName,
        [&](packet::FileStream& out) {
          guard.watch(out.name());
          built = buildPacket(s, files, out, console);
          buildError = out.systemError();
          return built.ok;
        },
        kPacketBuffer, nullptr, &why);
  }
  if (!ok) {
    if (!built.failure.empty()) {
      why = built.failure;
      if (buildError != 0) why += std::string{" ("} + std::strerror(buildError) + ")";
    }
    return failed(why);
  }

  if (files.empty()) {
    say(kCrLf);
    say(packet::ConsoleText(" Warning! no file matches " +
                            (s.inputFiles.empty() ? s.fileMask : std::string{"the list"}) +
                            ": the packet holds no message"));
  }
  say(kCrLf);
  say(kCrLf);
  say(line(" Packet - " + s.packetName + " - Done."));
  return files.empty() ? kExitNoMatch : kExitOk;
}

}  // namespace mossgate
