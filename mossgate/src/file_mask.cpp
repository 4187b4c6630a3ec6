/*
 * Finds the input files for a mask. splitMask separates the directory from the pattern;
 * findMatches reads that directory and keeps the regular files whose names maskMatches accepts,
 * sorted by name. listedFiles takes shell-expanded names as given. Both leave out the file that
 * skip identifies.
 */
#include "mossgate/file_mask.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace mossgate {
namespace {

char fold(char c) {
  // Only ASCII letters fold, so every other byte must match exactly.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Iterative wildcard match with one backtrack point for the last "*".
bool globMatches(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && fold(p[pi]) == fold(n[ni])))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool isSkipped(const struct stat& st, const FileId* skip) {
  return skip && st.st_dev == skip->device && st.st_ino == skip->inode;
}

}  // namespace

bool maskMatches(std::string_view pattern, std::string_view name) {
  if (globMatches(pattern, name)) return true;
  // "*.*" against "README" fails the first match, which needs a dot, then passes when retried as
  // "*".
  return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         globMatches(pattern.substr(0, pattern.size() - 2), name);
}

MaskParts splitMask(std::string_view mask) {
  const std::size_t slash = mask.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string{mask}};
  return {std::string{mask.substr(0, slash + 1)}, std::string{mask.substr(slash + 1)}};
}

std::vector<InputFile> findMatches(std::string_view mask, const FileId* skip, int* dirError) {
  std::vector<InputFile> found;
  if (dirError) *dirError = 0;
  const MaskParts parts = splitMask(mask);
  DIR* dir = ::opendir(parts.directory.empty() ? "." : parts.directory.c_str());
  if (!dir) {
    if (dirError) *dirError = errno;
    return found;
  }
  // A mask ending in "/" has no pattern and matches nothing.
  if (parts.pattern.empty()) {
    ::closedir(dir);
    return found;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !maskMatches(parts.pattern, name)) continue;
    const std::string path = parts.directory + std::string{name};
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is taken.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || isSkipped(st, skip)) continue;
    found.push_back({path, std::string{name}});
  }
  ::closedir(dir);
  // Sorting makes the result independent of the order readdir returns entries in.
  std::sort(found.begin(), found.end(),
            [](const InputFile& a, const InputFile& b) { return a.name < b.name; });
  return found;
}

std::vector<InputFile> listedFiles(const std::vector<std::string>& paths, const FileId* skip) {
  std::vector<InputFile> files;
  for (const auto& path : paths) {
    struct stat st {};
    // A path that stat cannot read is kept, so opening it later reports the error.
    if (::stat(path.c_str(), &st) == 0 && isSkipped(st, skip)) continue;
    files.push_back({path, splitMask(path).pattern});
  }
  return files;
}

}  // namespace mossgate
