// The rule every program here reads its input files by: only a regular file is opened,
// and asking never waits. An ordinary open of a FIFO waits until a writer comes, and a
// device such as /dev/zero can be read for ever; a directory, FIFO, device or socket of
// the name is a file that cannot be opened.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>

namespace packet {

// Opens `path` with `flags` (O_CLOEXEC is added) when it is, or with O_CREAT becomes, a
// regular file: a descriptor in blocking mode, or -1 with errno telling why (EISDIR for
// a directory, EINVAL for another file that is not regular). The check is made on the
// open file itself, so a name swapped meanwhile is no way round it.
int OpenRegularFile(const std::string& path, int flags = O_RDONLY, mode_t mode = 0);

}  // namespace packet
