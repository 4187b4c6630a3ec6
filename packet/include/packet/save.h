// Saving a packet into its file without ever losing the file: the packet is written to a
// new file beside it, forced to the disk, and only then put in the old file's place.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "packet/file_stream.h"
#include "packet/packet.h"

namespace packet {

struct SaveHooks {
  // Called with the stream on the new file before anything is written to it; tests use
  // it to make writes fail (FileStream::limitSize).
  std::function<void(FileStream& newFile)> beforeWrite;
};

// What SavePacketSafely did.
struct SaveResult {
  bool saved = false;
  PacketWrite write;   // what writing the packet's bytes said (nothing when not reached)
  std::string reason;  // not saved: the failing step and the system's reason
};

// Writes the whole packet (Store) into a temporary file in the same directory as path,
// flushes it to the disk, gives it the permission bits of the file at path (or the
// usual ones for a new file), renames it over path and makes the rename durable. On
// success stream is open, read-write, on the saved file (same buffer size as before;
// kFileBufferSize when it was closed, as for a packet saved under a name for the first
// time), and the packet's header is the header as written (HeaderAsWritten).
// On any failure the temporary file is removed, and the file at path, stream and the
// packet are left as they were. A packet that is not Whole (its file changed under it)
// is refused before anything is written.
// A symbolic link at path is followed: its target is replaced, the link kept (in a sticky
// directory that anyone may write, only a link of this user's or the directory owner's,
// as the kernel's protected_symlinks rule has it). A write-protected file is refused
// (the reason says so) and left as it was.
SaveResult SavePacketSafely(TPacket& packet, const std::string& path, FileStream& stream,
                            const SaveHooks& hooks = {});

// What ReplaceFile may do when no new file can be made beside the target (a directory the
// program may not write, holding a file it may write).
enum class InPlace {
  Never,           // fail: the old file is never touched
  WhenNoTempFile,  // write over the old file itself; a failure then may leave it damaged
};

// True when the file at path exists and must not be written: no write bit is set for
// anyone (a file marked read-only, which binds the superuser here too, as a safeguard),
// or the system refuses this process write access (another user's file, a read-only
// file system). *why (when given) then names the file and the reason. A file that does
// not exist is not write-protected.
bool IsWriteProtected(const std::string& path, std::string* why = nullptr);

// The mechanism under SavePacketSafely, for any file that must never be left half
// written: `write` fills a new file beside path (a stream with bufferSize), which is
// forced to the disk, given the old file's permissions (a new file the usual ones) and
// renamed over path (a symbolic link is followed, by SavePacketSafely's rule). A write-protected
// file (see IsWriteProtected) is refused before anything is written. On failure the new file is
// removed, path is left as it was and *why names the step; once the new file has taken
// path's place, the answer is true. On success the new file's stream is moved into *keep
// when given, else closed.
// With InPlace::WhenNoTempFile, when the directory refuses a new file (permission) and
// the file at path exists, `write` writes over that file from its start instead; the file
// is cut where the stream stands when `write` returns, forced to the disk, and keeps its
// inode, owner and permissions. A failure after the first write may leave it damaged.
bool ReplaceFile(const std::string& path, const std::function<bool(FileStream&)>& write,
                 std::size_t bufferSize, FileStream* keep = nullptr, std::string* why = nullptr,
                 InPlace inPlace = InPlace::Never);

// Temporary files: a save writes "." + the file's name + "." + its process id + "." + six
// random characters, in the file's directory, and holds a lock on it while it writes.
// TemporaryPrefix is the part before the process id, directory included.
std::string TemporaryPrefix(const std::string& path);
// Removes the temporary files a save of path left behind when its program was killed:
// those whose process has ended and whose lock nobody holds. Another running program's
// file is never touched. ReplaceFile calls it before every save. Answers how many.
int RemoveDeadTemporaries(const std::string& path);

// ReplaceFile with the given bytes as the new content.
bool ReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                      std::string* why = nullptr, InPlace inPlace = InPlace::Never);

}  // namespace packet
