/*
 * Tests codemill::run, the front end that takes the arguments, an output directory, a console
 * callback and a spinner flag. It writes PRODCODE.DAT into that directory only after a clean
 * compile. The fixture runs each call in a temporary directory and collects the console text.
 * Failed runs, refused names, unreadable sources and write-protected databases must each return
 * their own exit code and leave an earlier database byte-for-byte and mode-for-mode as it was. The
 * last two tests spawn the built program instead, checking its exit codes, its output without a
 * terminal and the files it leaves.
 */
#include "codemill/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using testrun::readFile;
using testrun::writeFile;

// Every run's console output begins with this banner.
const std::string kBanner = "\n QUAVERN Fts ProductCode DataBase compiller v02h\n";
const std::string kGood = "{\n0021 Name\n}\n";
// The 31-byte signature, record 00 21, length 4, "Name" and the three-byte trailer. The explicit
// length 10 keeps the embedded zero bytes.
const std::string kGoodDat =
    std::string("QUAVERN FtsProductCode DataBase") + std::string("\x00\x21\x04Name\0\0\0", 10);
// A different database planted before failing runs, so any overwrite shows up as a changed file.
const std::string kOldDat =
    std::string("QUAVERN FtsProductCode DataBase") + std::string("\x00\x01\x03Old\0\0\0", 9);

class CodemillRun : public ::testing::Test {
 protected:
  // The console is cleared on each call, so a check after a loop sees only the output of the last
  // run; the spinner is always off here.
  int run(std::vector<std::string> args) {
    console.clear();
    return codemill::run(
        args, dir.path(), [this](std::string_view t) { console.append(t); }, false);
  }
  fs::path dat() const { return dir / "PRODCODE.DAT"; }
  // Names are sorted so comparisons ignore directory order; the exact list also fails on any stray
  // file a run leaves behind.
  std::vector<std::string> filesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  testrun::TempDir dir;
  std::string console;
};

TEST_F(CodemillRun, CleanSourceWritesTheDatabaseAndSaysDone) {
  writeFile(dir / "a.src", kGood);
  // Only the first argument is used; the second is ignored.
  EXPECT_EQ(run({(dir / "a.src").string(), "ignored"}), codemill::kExitOk);
  EXPECT_EQ(console, kBanner + "\n\n\n Items processed : 1\n  Error messages : 0\n\n Done.\n");
  EXPECT_EQ(readFile(dat()), kGoodDat);
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"PRODCODE.DAT", "a.src"}));
}

TEST_F(CodemillRun, NoArgumentShowsTheSyntaxAndExitCodes) {
  EXPECT_EQ(run({}), codemill::kExitOk);
  const std::string syntax =
      kBanner + " syntax:\n codemill.exe database.src\n out database will calling PRODCODE.DAT\n";
  EXPECT_EQ(console.substr(0, syntax.size()), syntax);
  EXPECT_NE(console.find("exit codes"), std::string::npos);
  EXPECT_TRUE(filesInDir().empty());
}

// Each case plants kOldDat first. "no items" fails without a single error, and with zero items and
// an error both "Can't compille" lines appear.
TEST_F(CodemillRun, FailedRunsKeepThePreviousDatabase) {
  const struct {
    const char* name;
    std::string source;
    std::string tail;  // console after the banner and the empty line
    int code;
  } cases[] = {
      {"no block start", "0021 Name\n",
       "Error! '{' (begin) expected.\n\n\n Items processed : 0\n  Error messages : 1\n\n"
       "Error! Can't compille! 0 items processed.\nError! Can't compille! too many errors.\n "
       "Done.\n",
       codemill::kExitSourceErrors},
      {"bad digit", "{\n0X21 Name\n}\n",
       "Error in line 2\n'0X21 Name'\n  ^   (not heximal symbol)\n\n\n Items processed : 1\n  "
       "Error messages : 1\n\n"
       "Error! Can't compille! too many errors.\n Done.\n",
       codemill::kExitSourceErrors},
      {"empty source", "",
       "Error! '{' (begin) expected.\n\n\n Items processed : 0\n  Error messages : 1\n\n"
       "Error! Can't compille! 0 items processed.\nError! Can't compille! too many errors.\n "
       "Done.\n",
       codemill::kExitSourceErrors},
      {"no items", "{\n}\n",
       "\n\n Items processed : 0\n  Error messages : 0\n\nError! Can't compille! 0 items "
       "processed.\n Done.\n",
       codemill::kExitSourceErrors},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dat(), kOldDat);
    writeFile(dir / "bad.src", c.source);
    EXPECT_EQ(run({(dir / "bad.src").string()}), c.code);
    EXPECT_EQ(console, kBanner + "\n" + c.tail);
    EXPECT_EQ(readFile(dat()), kOldDat);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"PRODCODE.DAT", "bad.src"}));
  }
}

// Each spelling names the database itself: bare, lower case, absolute, with a "." component or
// through a symlink. All must be refused before anything is read or written.
TEST_F(CodemillRun, RefusesTheDatabaseAsSourceUnderAnySpelling) {
  writeFile(dat(), kOldDat);
  fs::create_symlink(dat(), dir / "link.src");
  const std::string spellings[] = {"PRODCODE.DAT", "prodcode.dat", dat().string(),
                                   (dir / "." / "PRODCODE.DAT").string(),
                                   (dir / "link.src").string()};
  for (const auto& s : spellings) {
    SCOPED_TRACE(s);
    EXPECT_EQ(run({s}), codemill::kExitBadArgument);
    EXPECT_EQ(console, kBanner + "Error! invalid input file name\n");
    EXPECT_EQ(readFile(dat()), kOldDat);
  }
}

// Only a regular file is read: a FIFO is refused at once instead of waited on for ever,
// a device such as /dev/zero instead of read for ever.
TEST_F(CodemillRun, MissingOrUnreadableSourceLeavesTheDatabaseAlone) {
  writeFile(dat(), kOldDat);
  fs::create_directory(dir / "folder.src");
  ASSERT_EQ(::mkfifo((dir / "fifo.src").c_str(), 0600), 0);
  const std::string sources[] = {(dir / "missing.src").string(), (dir / "folder.src").string(),
                                 (dir / "fifo.src").string(), "/dev/zero"};
  for (const auto& s : sources) {
    SCOPED_TRACE(s);
    EXPECT_EQ(run({s}), codemill::kExitFileError);
    EXPECT_NE(console.find("Error! can't "), std::string::npos);
    EXPECT_NE(console.find(s), std::string::npos);
    EXPECT_EQ(readFile(dat()), kOldDat);
  }
  EXPECT_NE(console.find("(not a regular file)"), std::string::npos);
}

// A name from outside is shown with its control bytes written out.
TEST_F(CodemillRun, ANameWithControlBytesIsShownEscaped) {
  // The file does not exist; the run fails to open it, and the point is how its name is echoed.
  const std::string name = (dir / "e\x1b]0;T\a.src").string();
  EXPECT_EQ(run({name}), codemill::kExitFileError);
  EXPECT_EQ(console.find('\x1b'), std::string::npos);
  EXPECT_EQ(console.find('\a'), std::string::npos);
  EXPECT_NE(console.find("e\\e]0;T\\x07.src"), std::string::npos) << console;
}

// The output directory is missing, so writing fails after a clean compile and nothing at all is
// created.
TEST_F(CodemillRun, DatabaseThatCannotBeWrittenIsAnError) {
  writeFile(dir / "a.src", kGood);
  console.clear();
  const int code = codemill::run(
      {(dir / "a.src").string()}, dir / "no-such-dir",
      [this](std::string_view t) { console.append(t); }, false);
  EXPECT_EQ(code, codemill::kExitFileError);
  EXPECT_NE(console.find("Error! can't write"), std::string::npos) << console;
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"a.src"}));
}

// For each protected mode the compile summary is still printed, but the database and its mode stay
// unchanged. Once the mode is 0640 the rewrite succeeds and the file keeps 0640 rather than a new
// default.
TEST_F(CodemillRun, AWriteProtectedDatabaseIsRefusedAndAnotherKeepsItsMode) {
  writeFile(dir / "a.src", kGood);
  for (const mode_t mode : {0444, 0400, 0000}) {
    SCOPED_TRACE(mode);
    writeFile(dat(), kOldDat);
    ASSERT_EQ(::chmod(dat().c_str(), mode), 0);
    EXPECT_EQ(run({(dir / "a.src").string()}), codemill::kExitFileError);
    EXPECT_EQ(
        console,
        kBanner + "\n\nError! " + dat().string() +
            " is write-protected\n\n\n Items processed : 1\n  Error messages : 0\n\n Done.\n");
    EXPECT_EQ(readFile(dat()), kOldDat);
    struct stat st {};
    ASSERT_EQ(::stat(dat().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"PRODCODE.DAT", "a.src"}));
  }
  ASSERT_EQ(::chmod(dat().c_str(), 0640), 0);
  EXPECT_EQ(run({(dir / "a.src").string()}), codemill::kExitOk);
  EXPECT_EQ(readFile(dat()), kGoodDat);
  struct stat st {};
  ASSERT_EQ(::stat(dat().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The real program, spawned in a directory of its own.
TEST(CodemillProgram, AnswersVersionAndHelp) {
  testrun::TempDir dir;
  const auto version = testrun::run(CODEMILL_EXE, {"--version"}, dir.path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "codemill " FTN_VERSION "\n");
  const auto help = testrun::run(CODEMILL_EXE, {"--help"}, dir.path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find(" syntax:\n codemill.exe database.src\n"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The cases run in order in one directory: exit codes 0, 3, 1 and 2 mean done, missing file,
// source errors and the database given as source, with mixed-case "PRODCODE.dat" refused too. The
// final bad run must leave the good run's database in place.
TEST(CodemillProgram, WritesIntoTheCurrentDirectoryAndReportsByExitCode) {
  testrun::TempDir dir;
  writeFile(dir / "good.src", kGood);
  writeFile(dir / "bad.src", "{\n0021\n}\n");
  const struct {
    std::vector<std::string> args;
    int code;
    bool dat;
  } cases[] = {
      {{}, 0, false},          {{"missing.src"}, 3, false},
      {{"bad.src"}, 1, false}, {{"PRODCODE.dat"}, 2, false},
      {{"good.src"}, 0, true}, {{"bad.src"}, 1, true},  // the database of the good run survives
  };
  for (const auto& c : cases) {
    const auto r = testrun::run(CODEMILL_EXE, c.args, dir.path());
    SCOPED_TRACE(r.output);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_EQ(r.output.substr(0, kBanner.size()), kBanner);
    // Without a terminal the spinner's carriage returns must not appear.
    EXPECT_EQ(r.output.find('\r'), std::string::npos);  // no spinner without a terminal
    EXPECT_EQ(fs::exists(dir / "PRODCODE.DAT"), c.dat);
    if (c.dat) {
      EXPECT_EQ(readFile(dir / "PRODCODE.DAT"), kGoodDat);
    }
  }
}

}  // namespace
