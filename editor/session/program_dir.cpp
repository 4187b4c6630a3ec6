/*
 * Chooses where the program keeps its data, crash log and shipped files, from environment
 * variables, the executable's path and two file-system questions. The *From functions take
 * everything through DataDirInputs, so any input can be supplied by the caller. RealInputs fills
 * those inputs from getenv, /proc/self/exe, std::filesystem and access(). FindProgramDir records
 * the shared directories in file-level state and makes a missing XDG directory. DataFilePath reads
 * that state, so it sees shared directories only after FindProgramDir or SetSharedDataDirs has
 * run.
 */
#include "session/program_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "settings/config.h"

namespace editor {

namespace {

namespace fs = std::filesystem;

// The directories DataFilePath searches after the data directory, in order; empty until
// SetSharedDataDirs fills it.
std::vector<std::string> gSharedDirs;

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// A variable counts only when present and non-empty, so QUAVERN_HOME="" falls through to the later
// rules.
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
  // "/opt/q/bin/quavern" gives "/opt/q/bin/"; a path with no slash, including the empty one
  // RealInputs leaves when the link cannot be read, gives "./".
  const auto cut = exePath.find_last_of('/');
  if (cut == std::string::npos) return "./";
  return WithSlash(exePath.substr(0, cut + 1));
}

std::string SharedDataDirFor(const std::string& exePath) {
  const std::string exeDir = ProgramDirFrom(nullptr, exePath);
  // "/opt/q/bin/" becomes "/opt/q/share/quavern/"; lexically_normal folds the ".." by text alone,
  // without asking the file system.
  return WithSlash((fs::path(exeDir) / ".." / "share" / "quavern").lexically_normal().string());
}

namespace {

// An XDG base directory: the variable when it is absolute, else `fallback`
// under $HOME; "" without either.
std::string XdgBase(const char* variable, const char* home, const char* fallback) {
  if (Set(variable) && variable[0] == '/') return WithSlash(variable);
  if (Set(home)) return WithSlash(home) + fallback;
  return {};
}

// True when the data directory is the XDG configuration directory, that is
// when nothing before it in DataDirFrom's order applies.
bool UsesXdgDataDir(const DataDirInputs& in) {
  if (Set(in.quavernHome)) return false;
  const std::string exeDir = ProgramDirFrom(nullptr, in.exePath);
  // An absent `exists` or `writable` callback answers false, so that step does not apply.
  if (in.exists && in.exists(exeDir + std::string(kConfigFileName))) return false;
  const bool installed = in.exists && in.exists(SharedDataDirFor(in.exePath));
  if (!installed && in.writable && in.writable(exeDir)) return false;
  // Without an absolute XDG_CONFIG_HOME or a HOME, the executable's directory is the data
  // directory.
  return !XdgBase(in.xdgConfigHome, in.home, ".config/").empty();
}

DataDirInputs RealInputs() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  DataDirInputs in;
  in.quavernHome = std::getenv("QUAVERN_HOME");
  in.xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  in.xdgStateHome = std::getenv("XDG_STATE_HOME");
  in.xdgDataDirs = std::getenv("XDG_DATA_DIRS");
  in.home = std::getenv("HOME");
  in.exePath = ec ? std::string() : exe.string();
  in.exists = Exists;
  in.writable = [](const std::string& p) { return ::access(p.c_str(), W_OK) == 0; };
  return in;
}

}  // namespace

std::string DataDirFrom(const DataDirInputs& in) {
  if (UsesXdgDataDir(in)) return XdgBase(in.xdgConfigHome, in.home, ".config/") + "quavern/";
  return ProgramDirFrom(in.quavernHome, in.exePath);
}

std::string CrashLogDirFrom(const DataDirInputs& in) {
  if (UsesXdgDataDir(in)) return XdgBase(in.xdgStateHome, in.home, ".local/state/") + "quavern/";
  return DataDirFrom(in);
}

std::vector<std::string> SharedDataDirsFrom(const DataDirInputs& in) {
  std::vector<std::string> dirs;
  const auto add = [&dirs](std::string dir) {
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
  };
  if (!in.exePath.empty()) add(SharedDataDirFor(in.exePath));
  const std::string list =
      Set(in.xdgDataDirs) ? std::string(in.xdgDataDirs) : "/usr/local/share/:/usr/share/";
  // The `<=` bound makes the last item, and an empty list, get one pass. "/a::b" yields "/a", ""
  // and "b"; only "/a" is absolute and kept.
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t colon = std::min(list.find(':', from), list.size());
    const std::string base = list.substr(from, colon - from);
    if (!base.empty() && base[0] == '/')
      add(WithSlash((fs::path(base) / "quavern").lexically_normal().string()));
    from = colon + 1;
  }
  return dirs;
}

std::string FindProgramDir() {
  std::error_code ec;
  const DataDirInputs in = RealInputs();
  const std::string dir = DataDirFrom(in);
  SetSharedDataDirs(SharedDataDirsFrom(in));
  // With QUAVERN_HOME set, nothing is created here.
  if (!Set(in.quavernHome) && !Exists(dir)) {
    // The XDG directory, on first use. The base directory's default mode is
    // the one the XDG rules ask for.
    const fs::path base = fs::path(dir).parent_path().parent_path();
    // base is the XDG base, e.g. "/h/.config" for "/h/.config/quavern/"; only a base made here
    // gets mode 0700. Errors land in ec and are not reported.
    if (!Exists(base.string())) {
      fs::create_directories(base, ec);
      ::chmod(base.c_str(), 0700);
    }
    fs::create_directories(dir, ec);
  }
  return dir;
}

std::string FindCrashLogDir() {
  return CrashLogDirFrom(RealInputs());
}

std::string DataFilePath(const std::string& dataDir, std::string_view name) {
  const std::string own = dataDir + std::string(name);
  // A file in the data directory takes precedence over any shipped copy; when no copy exists
  // anywhere, the data directory's path is answered all the same.
  if (Exists(own)) return own;
  for (const std::string& dir : gSharedDirs) {
    const std::string shared = dir + std::string(name);
    if (Exists(shared)) return shared;
  }
  return own;
}

void SetSharedDataDirs(std::vector<std::string> dirs) {
  gSharedDirs = std::move(dirs);
}

}  // namespace editor
