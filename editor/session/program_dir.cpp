#include "session/program_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "settings/config.h"

namespace editor {

namespace {

namespace fs = std::filesystem;

std::string gSharedDir;

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool Set(const char* v) {
  return v && *v;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

std::string ProgramDirFrom(const char* home, const std::string& exePath) {
  if (home && *home) return WithSlash(home);
  const auto cut = exePath.find_last_of('/');
  if (cut == std::string::npos) return "./";
  return WithSlash(exePath.substr(0, cut + 1));
}

std::string SharedDataDirFor(const std::string& exePath) {
  const std::string exeDir = ProgramDirFrom(nullptr, exePath);
  return WithSlash((fs::path(exeDir) / ".." / "share" / "quavern").lexically_normal().string());
}

std::string DataDirFrom(const DataDirInputs& in) {
  if (Set(in.quavernHome)) return ProgramDirFrom(in.quavernHome, in.exePath);
  const std::string exeDir = ProgramDirFrom(nullptr, in.exePath);
  if (in.exists && in.exists(exeDir + std::string(kConfigFileName))) return exeDir;
  const bool installed = in.exists && in.exists(SharedDataDirFor(in.exePath));
  if (!installed && in.writable && in.writable(exeDir)) return exeDir;
  if (Set(in.xdgConfigHome) && in.xdgConfigHome[0] == '/')
    return WithSlash(in.xdgConfigHome) + "quavern/";
  if (Set(in.home)) return WithSlash(in.home) + ".config/quavern/";
  return exeDir;
}

std::string FindProgramDir() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  DataDirInputs in;
  in.quavernHome = std::getenv("QUAVERN_HOME");
  in.xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  in.home = std::getenv("HOME");
  in.exePath = ec ? std::string() : exe.string();
  in.exists = Exists;
  in.writable = [](const std::string& p) { return ::access(p.c_str(), W_OK) == 0; };
  const std::string dir = DataDirFrom(in);
  const std::string shared = SharedDataDirFor(in.exePath);
  SetSharedDataDir(!in.exePath.empty() && Exists(shared) ? shared : std::string());
  if (!Set(in.quavernHome) && !Exists(dir)) {
    // The XDG directory, on first use. The base directory's default mode is
    // the one the XDG rules ask for.
    const fs::path base = fs::path(dir).parent_path().parent_path();
    if (!Exists(base.string())) {
      fs::create_directories(base, ec);
      ::chmod(base.c_str(), 0700);
    }
    fs::create_directories(dir, ec);
  }
  return dir;
}

std::string DataFilePath(const std::string& dataDir, std::string_view name) {
  const std::string own = dataDir + std::string(name);
  if (gSharedDir.empty() || Exists(own)) return own;
  const std::string shared = gSharedDir + std::string(name);
  return Exists(shared) ? shared : own;
}

void SetSharedDataDir(std::string dir) {
  gSharedDir = std::move(dir);
}

}  // namespace editor
