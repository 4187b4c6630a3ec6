#include "session/program_dir.h"

#include <cstdlib>
#include <filesystem>

namespace editor {

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::string ProgramDirFrom(const char* home, const std::string& exePath) {
  if (home && *home) return WithSlash(home);
  const auto cut = exePath.find_last_of('/');
  if (cut == std::string::npos) return "./";
  return WithSlash(exePath.substr(0, cut + 1));
}

std::string FindProgramDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ProgramDirFrom(std::getenv("QUAVERN_HOME"), ec ? std::string() : exe.string());
}

}  // namespace editor
