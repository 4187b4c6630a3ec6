// Saving through a temporary file and a rename.
#include "packet/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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

// Writes over the file itself: for a directory where no new file can be made.
bool writeInPlace(const std::string& target, const std::function<bool(FileStream&)>& write,
                  std::size_t bufferSize, FileStream* keep, std::string* why) {
  FileStream out(target, OpenMode::OpenReadWrite, bufferSize);
  if (out.status() != stOk) return failed(why, "Cannot open " + target, out.systemError());
  // Cut where the writing ended, so a shorter content leaves no tail of the old one.
  if (!write(out) || !out.truncate() || !out.sync())
    return failed(why, "Cannot write " + target + " in place", out.systemError());
  // The content is on the disk now; what close could still say changes nothing.
  if (keep != nullptr)
    *keep = std::move(out);
  else
    out.close();
  return true;
}

}  // namespace

bool IsWriteProtected(const std::string& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // The superuser may write anything; a file with no write bit at all is still taken as
  // the owner's wish that it stays as it is.
  if ((st.st_mode & 0222) == 0) {
    failed(why, path + " is write-protected", 0);
    return true;
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    failed(why, path + " is write-protected", errno);
    return true;
  }
  return false;
}

bool ReplaceFile(const std::string& path, const std::function<bool(FileStream&)>& write,
                 std::size_t bufferSize, FileStream* keep, std::string* why, InPlace inPlace) {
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
  // As cp does: a file its owner protected is not replaced behind the owner's back.
  if (exists && IsWriteProtected(target, why)) return false;
  const mode_t mode = exists ? (original.st_mode & 07777) : (0666 & ~currentUmask());

  const std::string dir = dirOf(target);
  std::string tempName = dir + "/." + baseOf(target) + ".XXXXXX";
  const int tempFd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (tempFd < 0) {
    const int err = errno;
    if (inPlace == InPlace::WhenNoTempFile && exists && (err == EACCES || err == EPERM))
      return writeInPlace(target, write, bufferSize, keep, why);
    return failed(why, "Cannot create a file in " + dir, err);
  }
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
  // Everything that can fail happens before the rename: once the new file has taken the
  // old one's place, the replacement has succeeded. A stream that is not kept is closed
  // first, so that a failing close still leaves the old file in place.
  if (keep == nullptr) {
    if (!out.close()) return discard("Cannot write " + tempName, out.systemError());
    if (std::rename(tempName.c_str(), target.c_str()) != 0) {
      const int err = errno;
      ::unlink(tempName.c_str());
      return failed(why, "Cannot replace " + target, err);
    }
  } else if (!out.renameTo(target)) {
    return discard("Cannot replace " + target, out.systemError());
  }

  // Make the new directory entry durable; file systems that cannot sync a directory
  // answer EINVAL, which is no failure of the save.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  if (keep != nullptr) *keep = std::move(out);
  return true;
}

bool ReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                      std::string* why, InPlace inPlace) {
  return ReplaceFile(
      path, [&](FileStream& out) { return out.write(bytes.data(), bytes.size()); }, kFileBufferSize,
      nullptr, why, inPlace);
}

SaveResult SavePacketSafely(TPacket& packet, const std::string& path, FileStream& stream,
                            const SaveHooks& hooks) {
  const std::size_t buffer = stream.isOpen() ? stream.bufferSize() : kFileBufferSize;
  FileStream saved;
  SaveResult result;
  result.saved = ReplaceFile(
      path,
      [&](FileStream& out) {
        if (hooks.beforeWrite) hooks.beforeWrite(out);
        result.write = packet.Store(out);
        return result.write.ok();
      },
      buffer, &saved, &result.reason);
  if (result.saved) {
    stream = std::move(saved);
    packet.Header = HeaderAsWritten(packet.Header);
    result.reason.clear();
  }
  return result;
}

}  // namespace packet
