// Saving through a temporary file and a rename.
#include "packet/save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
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

// The kernel's rule for protected symbolic links: in a sticky directory that anyone may
// write (such as /tmp), a link is followed only when it is the follower's own or the
// directory owner's. Anyone could have placed any other link there, to make a save write
// where its maker wanted.
bool mayFollow(const std::string& link, const struct stat& linkInfo, std::string* why) {
  struct stat dir {};
  if (::stat(dirOf(link).c_str(), &dir) != 0) return true;  // the open will tell
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  if (!shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == dir.st_uid) return true;
  return failed(why,
                "Cannot follow the link " + link +
                    ": it belongs to another user, in a directory that anyone may write",
                0);
}

// The file a save writes for `path`: path itself, or the end of the chain of symbolic
// links at path (each link checked by mayFollow). A link whose end does not exist fails.
bool followLinks(const std::string& path, std::string& target, std::string* why) {
  target = path;
  bool followed = false;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      if (followed && ::access(target.c_str(), F_OK) != 0)
        return failed(why, "Cannot follow the link " + path, errno);
      return true;
    }
    if (!mayFollow(target, info, why)) return false;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), to, sizeof to - 1);
    if (n < 0) return failed(why, "Cannot follow the link " + path, errno);
    const std::string next(to, static_cast<std::size_t>(n));
    target = next.starts_with('/') ? next : dirOf(target) + "/" + next;
    followed = true;
  }
  return failed(why, "Cannot follow the link " + path, ELOOP);
}

// "<pid>.XXXXXX", the rest of a temporary file's name after TemporaryPrefix; the pid,
// or -1 when the name is not one of ours.
long ownerOf(std::string_view rest) {
  const auto dot = rest.find('.');
  if (dot == 0 || dot == std::string_view::npos || rest.size() - dot - 1 != 6) return -1;
  long pid = 0;
  for (const char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9' || pid > 99999999) return -1;
    pid = pid * 10 + (c - '0');
  }
  for (const char c : rest.substr(dot + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return -1;
  return pid;
}

}  // namespace

std::string TemporaryPrefix(const std::string& path) {
  return dirOf(path) + "/." + baseOf(path) + ".";
}

int RemoveDeadTemporaries(const std::string& path) {
  const std::string dir = dirOf(path);
  const std::string prefix = "." + baseOf(path) + ".";
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(prefix)) continue;
    const long pid = ownerOf(name.substr(prefix.size()));
    if (pid <= 0) continue;
    // A live process of that number may be the owner: its file stays.
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string full = dir + "/" + std::string(name);
    const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Its owner, in whatever process namespace, still holds the lock while it writes.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(full.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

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
  std::string target;
  if (!followLinks(path, target, why)) return false;

  struct stat original {};
  const bool exists = ::stat(target.c_str(), &original) == 0;
  if (exists && !S_ISREG(original.st_mode))
    return failed(why, target + " is not a regular file", 0);
  // As cp does: a file its owner protected is not replaced behind the owner's back.
  if (exists && IsWriteProtected(target, why)) return false;
  const mode_t mode = exists ? (original.st_mode & 07777) : (0666 & ~currentUmask());

  const std::string dir = dirOf(target);
  RemoveDeadTemporaries(target);
  std::string tempName = TemporaryPrefix(target) + std::to_string(::getpid()) + ".XXXXXX";
  // The lock on it says that its owner is alive: it goes with the owner, however it ends.
  const int tempFd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (tempFd < 0) {
    const int err = errno;
    if (inPlace == InPlace::WhenNoTempFile && exists && (err == EACCES || err == EPERM))
      return writeInPlace(target, write, bufferSize, keep, why);
    return failed(why, "Cannot create a file in " + dir, err);
  }
  ::flock(tempFd, LOCK_EX | LOCK_NB);
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } ownerLock{tempFd};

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
  SaveResult result;
  // Refused before any file is made: the reason is about the packet, not a new file.
  if (!packet.Whole()) {
    result.write.msgError = msgReadFailed;
    result.reason = "Cannot save " + path + ": messages changed in the file after loading";
    return result;
  }
  const std::size_t buffer = stream.isOpen() ? stream.bufferSize() : kFileBufferSize;
  FileStream saved;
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
