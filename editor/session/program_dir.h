// Where QUAVERN keeps its data files (QUAVERN.INI, QUAVERN.TPL, PRODCODE.DAT,
// QUAERROR.LOG), and where an installed copy finds the shipped ones.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// $QUAVERN_HOME when it is set and not empty, else the directory of the
// running executable; always with a trailing "/". `home` and `exePath`
// stand for the environment and /proc/self/exe.
std::string ProgramDirFrom(const char* home, const std::string& exePath);

// What the data directory is chosen from: the environment, the executable's
// path, and two questions about the file system.
struct DataDirInputs {
  const char* quavernHome = nullptr;    // $QUAVERN_HOME
  const char* xdgConfigHome = nullptr;  // $XDG_CONFIG_HOME
  const char* xdgStateHome = nullptr;   // $XDG_STATE_HOME
  const char* xdgDataDirs = nullptr;    // $XDG_DATA_DIRS
  const char* home = nullptr;           // $HOME
  std::string exePath;                  // /proc/self/exe
  std::function<bool(const std::string&)> exists;
  std::function<bool(const std::string&)> writable;
};

// The data directory, with a trailing "/":
// 1. $QUAVERN_HOME when set;
// 2. the executable's directory when it holds QUAVERN.INI;
// 3. the executable's directory when it can be written and is not an
//    installed one (an installed copy has share/quavern beside its bin
//    directory: a build tree or a copy in a directory of one's own);
// 4. $XDG_CONFIG_HOME/quavern (when absolute), else $HOME/.config/quavern;
// 5. the executable's directory when there is no home either.
std::string DataDirFrom(const DataDirInputs& in);

// Where QUAERROR.LOG goes, with a trailing "/": the data directory, except
// when that is the XDG configuration directory (step 4 above): then
// $XDG_STATE_HOME/quavern (when absolute), else $HOME/.local/state/quavern.
std::string CrashLogDirFrom(const DataDirInputs& in);

// Where an installation keeps the shipped data files: share/quavern beside
// the executable's bin directory, with a trailing "/".
std::string SharedDataDirFor(const std::string& exePath);

// Where the shipped data files (PRODCODE.DAT, QUAVERN.TPL) are looked for
// after the data directory, in this order, each once and with a trailing
// "/": the installation's share/quavern, then quavern in each absolute
// directory of $XDG_DATA_DIRS (when unset or empty: /usr/local/share and
// /usr/share).
std::vector<std::string> SharedDataDirsFrom(const DataDirInputs& in);

// The data directory of this run from the real environment; creates it (and
// its parents) when it is the XDG one and missing. Also notes the shared
// data directories for DataFilePath.
std::string FindProgramDir();

// CrashLogDirFrom with the real environment. The directory is not made here:
// the crash handler makes it when it first writes there.
std::string FindCrashLogDir();

// The data file `name`: in `dataDir` when it is there, else in the first
// shared data directory that holds it, else in `dataDir`.
std::string DataFilePath(const std::string& dataDir, std::string_view name);
// The shared data directories DataFilePath falls back to (none when empty).
void SetSharedDataDirs(std::vector<std::string> dirs);

}  // namespace editor
