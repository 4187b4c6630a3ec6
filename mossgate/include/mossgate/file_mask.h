// File masks: the files a mask names, found the same way on every run.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace mossgate {

// True when name matches the wildcard pattern: "*" any run of characters, "?" one
// character, letters in either case. A pattern ending in ".*" also takes names without
// any ".", so "*.*" takes every name.
bool maskMatches(std::string_view pattern, std::string_view name);

struct MaskParts {
  std::string directory;  // with its trailing "/", empty for the current directory
  std::string pattern;    // the last part; wildcards only here
};
MaskParts splitMask(std::string_view mask);

struct InputFile {
  std::string path;  // directory + name, as the file is opened
  std::string name;  // name without directory: the default subject and the console name
};

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
};

// The regular files the mask matches, sorted by name (byte order). Entries that are the
// file identified by skip (the packet being replaced) are left out. When the mask's
// directory cannot be read, *dirError (if given) gets the errno and the list is empty.
std::vector<InputFile> findMatches(std::string_view mask, const FileId* skip,
                                   int* dirError = nullptr);

// The named files as given, with their names taken from their paths.
std::vector<InputFile> listedFiles(const std::vector<std::string>& paths, const FileId* skip);

}  // namespace mossgate
