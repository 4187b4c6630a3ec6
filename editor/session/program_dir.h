// Where QUAVERN keeps its data files.
#pragma once

#include <string>

namespace editor {

// $QUAVERN_HOME when it is set and not empty, else the directory of the
// running executable; always with a trailing "/". `home` and `exePath`
// stand for the environment and /proc/self/exe.
std::string ProgramDirFrom(const char* home, const std::string& exePath);
std::string FindProgramDir();

}  // namespace editor
