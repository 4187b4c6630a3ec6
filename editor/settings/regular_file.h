// The program's own files (QUAVERN.INI, PRODCODE.DAT, templates, palette
// files) are read only when they are regular files (packet::OpenRegularFile):
// a directory, FIFO, device or socket of that name is a file that cannot be
// opened, and asking never waits.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace editor {

enum class FileReadStatus {
  Ok,
  CannotOpen,  // missing, not allowed, or not a regular file
  ReadFailed,  // opened, but reading it failed
  NoMemory,    // no memory for its bytes
};

// Reads at most `limit` bytes from the start of the regular file `path`
// into `bytes`; `fileSize`, when given, receives the file's whole size.
FileReadStatus ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                               std::size_t limit = std::numeric_limits<std::size_t>::max(),
                               std::uint64_t* fileSize = nullptr);

// Opens `path` for writing from its start, creating it (mode 0644 before
// the umask) or emptying it; a name that is there but not a regular file is
// refused (-1) and left as it is. A descriptor in blocking mode, or -1.
int CreateRegularFile(const std::string& path);

}  // namespace editor
