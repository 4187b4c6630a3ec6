// Where QUAVERN looks for its data files.
#include "session/program_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_util.h"

using editor::ProgramDirFrom;

// A non-empty home wins, with one trailing slash kept; otherwise the executable's path is cut
// after its last slash, so "/quavern" gives "/" and an empty path gives "./".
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

namespace {

// A file system of the given paths; the writable ones are listed apart.
struct FakeFs {
  // Paths that the exists callback reports as present: directories end in a slash, files are full
  // names.
  std::set<std::string> paths;
  // Checked apart from paths, so buildTree's directory is writable without being listed as
  // existing.
  std::set<std::string> writable;
};

// The callbacks capture fs by reference, so fs must outlive the returned inputs; here the FakeFs
// constants last through the whole loop.
editor::DataDirInputs Inputs(const FakeFs& fs, const char* exe) {
  editor::DataDirInputs in;
  in.exePath = exe;
  in.exists = [&fs](const std::string& p) { return fs.paths.count(p) > 0; };
  in.writable = [&fs](const std::string& p) { return fs.writable.count(p) > 0; };
  return in;
}

}  // namespace

// The crash log lies beside the data files, except that Linux keeps the logs
// of a user's programs in the XDG state directory, not among their settings.
TEST(DataDir, ChosenInTheOrderLinuxUsersExpect) {
  // The cases show the order: the quavernHome value first; then the executable's directory if it
  // holds QUAVERN.INI, or if it is writable and no shared directory such as /usr/share/quavern
  // exists; otherwise the XDG config directory, with home/.config used when that is unset, empty
  // or relative; and the executable's directory again when no home is known.
  const FakeFs buildTree{{}, {"/src/build/bin/"}};
  const FakeFs portable{{"/home/op/ftn/QUAVERN.INI"}, {}};
  const FakeFs installed{{"/usr/share/quavern/"}, {"/usr/bin/"}};  // root may write /usr/bin
  const FakeFs installedWithIni{{"/usr/share/quavern/", "/usr/bin/QUAVERN.INI"}, {}};
  const FakeFs readOnly{{}, {}};
  const struct {
    const char* name;
    const FakeFs& fs;
    const char* exe;
    const char* quavernHome;
    const char* xdg;    // $XDG_CONFIG_HOME
    const char* state;  // $XDG_STATE_HOME
    const char* home;
    const char* want;
    // Equal to want except in the installed cases, where the log goes to XDG_STATE_HOME, or
    // home/.local/state, plus quavern/; a trailing slash in "/st/" still yields a single slash.
    const char* wantLog;
  } cases[] = {
      {"home variable", installed, "/usr/bin/quavern", "/data/q", "/x", "/st", "/home/op",
       "/data/q/", "/data/q/"},
      {"build tree", buildTree, "/src/build/bin/quavern", nullptr, nullptr, "/st", "/home/op",
       "/src/build/bin/", "/src/build/bin/"},
      {"portable copy with its INI", portable, "/home/op/ftn/quavern", nullptr, nullptr, nullptr,
       "/home/op", "/home/op/ftn/", "/home/op/ftn/"},
      {"installed", installed, "/usr/bin/quavern", nullptr, nullptr, nullptr, "/home/op",
       "/home/op/.config/quavern/", "/home/op/.local/state/quavern/"},
      {"installed, XDG set", installed, "/usr/bin/quavern", nullptr, "/cfg", "/st/", "/home/op",
       "/cfg/quavern/", "/st/quavern/"},
      {"installed, XDG relative", installed, "/usr/bin/quavern", nullptr, "cfg", "st", "/home/op",
       "/home/op/.config/quavern/", "/home/op/.local/state/quavern/"},
      {"installed with an INI beside it", installedWithIni, "/usr/bin/quavern", nullptr, nullptr,
       "/st", "/home/op", "/usr/bin/", "/usr/bin/"},
      {"read-only directory", readOnly, "/opt/q/quavern", nullptr, "", "", "/home/op/",
       "/home/op/.config/quavern/", "/home/op/.local/state/quavern/"},
      {"no home at all", readOnly, "/opt/q/quavern", nullptr, nullptr, nullptr, nullptr, "/opt/q/",
       "/opt/q/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor::DataDirInputs in = Inputs(c.fs, c.exe);
    in.quavernHome = c.quavernHome;
    in.xdgConfigHome = c.xdg;
    in.xdgStateHome = c.state;
    in.home = c.home;
    EXPECT_EQ(editor::DataDirFrom(in), c.want);
    EXPECT_EQ(editor::CrashLogDirFrom(in), c.wantLog);
  }
}

TEST(DataDir, SharedDirectoriesAreTheInstallationsThenXdgDataDirs) {
  EXPECT_EQ(editor::SharedDataDirFor("/usr/bin/quavern"), "/usr/share/quavern/");
  EXPECT_EQ(editor::SharedDataDirFor("/tmp/p/bin/quavern"), "/tmp/p/share/quavern/");
  const struct {
    const char* exe;
    const char* dataDirs;
    // The installation's share directory comes first, then each absolute XDG_DATA_DIRS entry with
    // quavern/ appended. Unset or empty falls back to /usr/local/share and /usr/share, and a
    // repeat of an earlier entry is dropped, so for /usr/bin only two remain. An empty exe path
    // adds no installation directory.
    std::vector<std::string> want;
  } cases[] = {
      {"/opt/q/bin/quavern",
       nullptr,
       {"/opt/q/share/quavern/", "/usr/local/share/quavern/", "/usr/share/quavern/"}},
      {"/usr/bin/quavern", "", {"/usr/share/quavern/", "/usr/local/share/quavern/"}},
      // Relative and empty entries are ignored; each directory comes once.
      {"/usr/bin/quavern",
       "/x/share:rel/share::/usr/share/:/x/share/",
       {"/usr/share/quavern/", "/x/share/quavern/"}},
      {"", "/x", {"/x/quavern/"}},
  };
  for (const auto& c : cases) {
    // dataDirs may be null, so "(unset)" is printed rather than building a string from null.
    SCOPED_TRACE(std::string(c.exe) + " " + (c.dataDirs ? c.dataDirs : "(unset)"));
    editor::DataDirInputs in;
    in.exePath = c.exe;
    in.xdgDataDirs = c.dataDirs;
    EXPECT_EQ(editor::SharedDataDirsFrom(in), c.want);
  }
}

TEST(DataDir, ShippedFilesFallBackToTheSharedDirectoriesInTurn) {
  testutil::TempDir data, shared, xdg;
  // Sets the list that DataFilePath searches on later calls; it is cleared below so the temporary
  // directories do not reach other tests.
  editor::SetSharedDataDirs({shared.path().string() + "/", xdg.path().string() + "/"});
  const std::string dataDir = data.path().string() + "/";
  // Neither has it: the data directory's name (the error names that file).
  EXPECT_EQ(editor::DataFilePath(dataDir, "PRODCODE.DAT"), dataDir + "PRODCODE.DAT");
  // Each write to an earlier place in the order changes the answer: first the data directory, then
  // the shared directories in the order they were set.
  testutil::writeFile(xdg / "PRODCODE.DAT", testutil::bytesOf("x"));
  EXPECT_EQ(editor::DataFilePath(dataDir, "PRODCODE.DAT"), (xdg / "PRODCODE.DAT").string());
  testutil::writeFile(shared / "PRODCODE.DAT", testutil::bytesOf("x"));
  EXPECT_EQ(editor::DataFilePath(dataDir, "PRODCODE.DAT"), (shared / "PRODCODE.DAT").string());
  testutil::writeFile(data / "PRODCODE.DAT", testutil::bytesOf("y"));
  EXPECT_EQ(editor::DataFilePath(dataDir, "PRODCODE.DAT"), dataDir + "PRODCODE.DAT");
  editor::SetSharedDataDirs({});
  // With no shared directories and no such file, the data directory's path is still returned.
  EXPECT_EQ(editor::DataFilePath(dataDir, "QUAVERN.TPL"), dataDir + "QUAVERN.TPL");
}
