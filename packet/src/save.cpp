// Saving through a temporary file and a rename.
#include "packet/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace packet {

namespace {

std::string dirOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool failed(std::string* why, const std::string& step, int err) {
  if (why != nullptr) *why = step + (err != 0 ? std::string(": ") + std::strerror(err) : "");
  return false;
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(FileStream&)>& write,
                 std::size_t bufferSize, FileStream* keep, std::string* why) {
  // Follow a symbolic link so the link itself survives.
  std::string target = path;
  struct stat linkInfo {};
  if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
      return failed(why, "Cannot follow the link " + path, errno);
    target = resolved;
  }

  struct stat original {};
  const bool exists = ::stat(target.c_str(), &original) == 0;
  if (exists && !S_ISREG(original.st_mode))
    return failed(why, target + " is not a regular file", 0);
  const mode_t mode = exists ? (original.st_mode & 07777) : (0666 & ~currentUmask());

  const std::string dir = dirOf(target);
  std::string tempName = dir + "/." + baseOf(target) + ".XXXXXX";
  const int tempFd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (tempFd < 0) return failed(why, "Cannot create a file in " + dir, errno);
  ::close(tempFd);

  FileStream out(tempName, OpenMode::OpenReadWrite, bufferSize);
  auto discard = [&](const std::string& step, int err) {
    out.close();
    ::unlink(tempName.c_str());
    return failed(why, step, err);
  };
  if (out.status() != stOk) return discard("Cannot open " + tempName, out.systemError());

  if (!write(out) || !out.sync()) return discard("Cannot write " + tempName, out.systemError());
  if (::fchmod(out.fd(), mode) != 0) return discard("Cannot set the permissions", errno);
  if (exists && (original.st_uid != ::geteuid() || original.st_gid != ::getegid())) {
    // Keep the owner where we may; an ordinary user cannot, and that is no failure.
    [[maybe_unused]] const int ignored = ::fchown(out.fd(), original.st_uid, original.st_gid);
  }
  if (!out.renameTo(target)) return discard("Cannot replace " + target, out.systemError());

  // Make the new directory entry durable; file systems that cannot sync a directory
  // answer EINVAL, which is no failure of the save.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  if (keep != nullptr)
    *keep = std::move(out);
  else if (!out.close())
    return failed(why, "Cannot close " + target, out.systemError());
  return true;
}

bool ReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                      std::string* why) {
  return ReplaceFile(
      path, [&](FileStream& out) { return out.write(bytes.data(), bytes.size()); },
      kFileBufferSize, nullptr, why);
}

bool SavePacketSafely(TPacket& packet, const std::string& path, FileStream& stream,
                      const SaveHooks& hooks, std::string* why) {
  const std::size_t buffer = stream.isOpen() ? stream.bufferSize() : kFileBufferSize;
  FileStream saved;
  const bool ok = ReplaceFile(
      path,
      [&](FileStream& out) {
        if (hooks.beforeWrite) hooks.beforeWrite(out);
        return packet.Store(out);
      },
      buffer, &saved, why);
  if (ok) stream = std::move(saved);
  return ok;
}

}  // namespace packet
