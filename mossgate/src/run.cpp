#include "mossgate/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "packet/file_stream.h"

namespace mossgate {
namespace {

// Large writes: a 50 MB file goes out in a few dozen system calls.
constexpr std::size_t kPacketBuffer = 1 << 20;

std::string line(std::string_view text) { return std::string{text} + std::string{kCrLf}; }

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string directoryOf(const std::string& path) { return splitMask(path).directory; }

// While the packet is being written, Ctrl+C, a hang-up or a kill removes the temporary
// file before the program ends, so no half-written packet stays behind.
char gTempPath[4096];
volatile std::sig_atomic_t gTempSet = 0;

extern "C" void removeTempAndDie(int sig) {
  if (gTempSet) ::unlink(gTempPath);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

class TempGuard {
 public:
  explicit TempGuard(const std::string& path) {
    if (path.size() >= sizeof gTempPath) return;
    std::memcpy(gTempPath, path.c_str(), path.size() + 1);
    gTempSet = 1;
    for (int i = 0; i < 3; ++i) old_[i] = std::signal(kSignals[i], removeTempAndDie);
  }
  ~TempGuard() {
    if (!gTempSet) return;
    for (int i = 0; i < 3; ++i) std::signal(kSignals[i], old_[i]);
    gTempSet = 0;
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

 private:
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  void (*old_[3])(int) = {};
};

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
  if (cl.outcome == CommandLine::Outcome::Error) {
    say(line(" Error! " + cl.error));
    if (!cl.hint.empty()) say(line(cl.hint));
    return kExitBadCommand;
  }
  Settings& s = cl.settings;
  // A drawn name must not replace a packet that is already waiting there.
  for (int tries = 0; s.packetNameDrawn && exists(s.packetName) && tries < 1000; ++tries)
    s.packetName = packet::NewMsgSerial() + ".PKT";

  // The inputs are fixed before the packet exists, and a packet being replaced is never
  // read as input.
  FileId packetId;
  const FileId* skip = nullptr;
  struct stat st {};
  if (::stat(s.packetName.c_str(), &st) == 0) {
    packetId = {st.st_dev, st.st_ino};
    skip = &packetId;
  }
  int dirError = 0;
  const std::vector<InputFile> files =
      s.inputFiles.empty() ? findMatches(s.fileMask, skip, &dirError) : listedFiles(s.inputFiles, skip);
  if (dirError != 0) {
    const std::string dir = directoryOf(s.fileMask);
    say(line(" Error! can't read the directory " + dir + " of the file mask (" + std::strerror(dirError) + ")"));
    return kExitFileError;
  }

  say(creatingText(s));
  auto failed = [&](const std::string& why) {
    say(line(" Error! Something went wrong."));
    say(line(" " + why));
    return kExitFileError;
  };

  std::string temp = directoryOf(s.packetName) + ".mossgate-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed("can't create a packet in " + (directoryOf(s.packetName).empty() ? std::string{"."} : directoryOf(s.packetName)) + " (" + std::strerror(errno) + ")");
  const TempGuard guard{temp};
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const bool modeSet = ::fchmod(fd, 0666 & ~mask) == 0;
  ::close(fd);

  packet::FileStream out{temp, packet::OpenMode::OpenReadWrite, kPacketBuffer};
  BuildResult built = buildPacket(s, files, out, console);
  std::string why = built.failure;
  if (built.ok && !modeSet) why = "can't set the packet's permissions";
  if (out.systemError() != 0) why += std::string{" ("} + std::strerror(out.systemError()) + ")";
  bool ok = built.ok && modeSet;
  if (ok && !out.sync()) {
    ok = false;
    why = std::string{"writing the packet failed ("} + std::strerror(out.systemError()) + ")";
  }
  if (!out.close() && ok) {
    ok = false;
    why = "writing the packet failed";
  }
  if (ok && std::rename(temp.c_str(), s.packetName.c_str()) != 0) {
    ok = false;
    why = "can't name the packet " + s.packetName + " (" + std::strerror(errno) + ")";
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return failed(why);
  }

  if (files.empty()) {
    say(kCrLf);
    say(" Warning! no file matches " + (s.inputFiles.empty() ? s.fileMask : std::string{"the list"}) +
        ": the packet holds no message");
  }
  say(kCrLf);
  say(kCrLf);
  say(line(" Packet - " + s.packetName + " - Done."));
  return files.empty() ? kExitNoMatch : kExitOk;
}

}  // namespace mossgate
