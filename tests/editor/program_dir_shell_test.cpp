// Where QUAVERN looks for its data files.
#include "session/program_dir.h"

#include <gtest/gtest.h>

using editor::ProgramDirFrom;

TEST(ProgramDir, HomeVariableWinsElseTheExecutablesDirectory) {
  const struct {
    const char* home;
    const char* exe;
    const char* want;
  } cases[] = {
      {nullptr, "/opt/ftn/bin/quavern", "/opt/ftn/bin/"},
      {"", "/opt/ftn/bin/quavern", "/opt/ftn/bin/"},
      {"/tmp/q", "/opt/ftn/bin/quavern", "/tmp/q/"},
      {"/tmp/q/", "/opt/ftn/bin/quavern", "/tmp/q/"},
      {nullptr, "/quavern", "/"},
      {nullptr, "", "./"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe);
    EXPECT_EQ(ProgramDirFrom(c.home, c.exe), c.want);
  }
}
