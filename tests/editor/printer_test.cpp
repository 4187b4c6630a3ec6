// The printer device on Linux: the DOS port names go to the print spooler
// (a stand-in `lp` or `lpr` on the PATH stores what it receives), "|command"
// pipes to the command, anything else is a path appended to.
#include "settings/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_util.h"

namespace {

namespace fs = std::filesystem;

// A PATH of the test's own for the life of the object.
class PathOverride {
 public:
  explicit PathOverride(const std::string& path) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~PathOverride() { ::setenv("PATH", old_.c_str(), 1); }
  // Copying is deleted, because two copies would each restore PATH at their end.
  PathOverride(const PathOverride&) = delete;
  PathOverride& operator=(const PathOverride&) = delete;

 private:
  // Used when PATH was unset, so the destructor still leaves a usable search path.
  std::string old_ = "/usr/bin:/bin";
};

// An executable shell script `name` in dir.
void script(const fs::path& dir, const std::string& name, const std::string& body) {
  const fs::path p = dir / name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // chmod. Mode 0755 makes it runnable.
  std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
  ::chmod(p.c_str(), 0755);
}

std::string readText(const fs::path& p) {
  const auto bytes = testutil::readFile(p);
  return std::string(bytes.begin(), bytes.end());
}

// Each test gets its own temporary directory and a closed printer device.
class PrinterTest : public ::testing::Test {
 protected:
  testutil::TempDir dir;
  editor::PrinterDevice printer;
};

// The cases show these rules. LPT1..LPT3 and PRN match in any case, with an optional colon and
// surrounding blanks. LPT4 or a bare LPT is a plain path. A '|' after blanks makes a command. A
// blank name is no printer.
TEST_F(PrinterTest, NamesAreMapped) {
  using editor::PrinterKind;
  const struct {
    const char* name;
    PrinterKind kind;
  } cases[] = {
      {"LPT1", PrinterKind::Spooler},
      {"lpt2", PrinterKind::Spooler},
      {"Lpt3", PrinterKind::Spooler},
      {"PRN", PrinterKind::Spooler},
      {"prn:", PrinterKind::Spooler},
      {" LPT1 ", PrinterKind::Spooler},
      {"LPT4", PrinterKind::Path},
      {"LPT", PrinterKind::Path},
      {"PRN.txt", PrinterKind::Path},
      {"/dev/usb/lp0", PrinterKind::Path},
      {"|lp -d office", PrinterKind::Command},
      {" |cat", PrinterKind::Command},
      {"", PrinterKind::None},
      {"   ", PrinterKind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(editor::PrinterKindOf(c.name), c.kind);
  }
}

TEST_F(PrinterTest, PortNamesPipeEachPrintoutToLp) {
  const fs::path bin = dir / "bin";
  fs::create_directory(bin);
  // The stand-in keeps its arguments and what it reads, one job after another.
  script(bin, "lp",
         "echo \"args:$*\" >> \"" + (dir / "jobs").string() + "\"\n/bin/cat >> \"" +
             (dir / "jobs").string() + "\"\necho 'request id is x'");
  script(bin, "lpr", "/bin/cat > \"" + (dir / "lpr-used").string() + "\"");
  PathOverride path(bin.string());
  // Both port names resolve to the same lp, which is preferred over lpr when both exist.
  for (const char* name : {"LPT1", "prn"}) {
    SCOPED_TRACE(name);
    std::string why;
    ASSERT_TRUE(printer.open(name, &why)) << why;
    EXPECT_TRUE(printer.isOpen());
    EXPECT_EQ(printer.target(), (bin / "lp").string());
    // The name is relative, so this checks that no file of that name appears in the working
    // directory.
    EXPECT_FALSE(fs::exists(name));  // no file of that name is made
  }
  EXPECT_TRUE(printer.print("first\r\n"));
  EXPECT_TRUE(printer.print("second\r\n"));
  // Each print is a separate lp run with no arguments, so "args:" is empty and the jobs follow one
  // another in the file.
  EXPECT_EQ(readText(dir / "jobs"), "args:\nfirst\r\nargs:\nsecond\r\n");
  EXPECT_FALSE(fs::exists(dir / "lpr-used"));
}

TEST_F(PrinterTest, LprWhenThereIsNoLp) {
  const fs::path bin = dir / "bin";
  fs::create_directory(bin);
  // Only lpr exists here, so the device falls back to it.
  script(bin, "lpr", "/bin/cat > \"" + (dir / "got").string() + "\"");
  PathOverride path(bin.string());
  ASSERT_TRUE(printer.open("LPT2"));
  EXPECT_EQ(printer.target(), (bin / "lpr").string());
  EXPECT_TRUE(printer.print("text\r\n"));
  EXPECT_EQ(readText(dir / "got"), "text\r\n");
}

TEST_F(PrinterTest, NoSpoolerMeansNoPrinter) {
  const fs::path bin = dir / "bin";
  fs::create_directory(bin);
  // The file is named lp but has no execute bit, and there is no lpr. Open must fail with the
  // spooler message.
  std::ofstream(bin / "lp") << "not executable";  // no x bit: not a program
  PathOverride path(bin.string());
  std::string why;
  EXPECT_FALSE(printer.open("LPT1", &why));
  EXPECT_FALSE(printer.isOpen());
  EXPECT_EQ(why, "No print spooler: neither lp nor lpr is on the PATH");
  // A failed open leaves the device closed, and print reports that instead of the spooler reason.
  EXPECT_FALSE(printer.print("x", &why));
  EXPECT_EQ(why, "The printer is not open");
}

TEST_F(PrinterTest, PipeToACommand) {
  const fs::path out = dir / "piped";
  std::string why;
  // The text after '|' runs through a shell, since it uses ";" and ">>". The echoed noise goes to
  // the command's output, not to the file.
  ASSERT_TRUE(printer.open("|cat >> '" + out.string() + "'; echo noise", &why)) << why;
  EXPECT_TRUE(printer.print("one\r\n", &why)) << why;
  EXPECT_TRUE(printer.print("two\r\n", &why)) << why;
  EXPECT_EQ(readText(out), "one\r\ntwo\r\n");
  // A '|' followed only by blanks is refused with its own reason.
  EXPECT_FALSE(printer.open("|   ", &why));
  EXPECT_EQ(why, "No command after \"|\"");
}

TEST_F(PrinterTest, FailedPrintoutsAreReported) {
  // The 1 MiB text is more than a pipe holds, so the writer is still writing when the reader goes
  // away.
  const std::string big(1 << 20, 'x');  // more than a pipe holds
  const struct {
    const char* what;
    std::string command;
    std::string text;
    std::string reason;
  } cases[] = {
      {"a non-zero status", "|cat > /dev/null; exit 3", "x",
       "The print command ended with status 3"},
      {"a command that does not start", "|exec /nonexistent/lp", "x",
       "The print command ended with status 127"},
      {"the reader goes away: no SIGPIPE ends us", "|exec 0<&-; exit 0", big, "Broken pipe"},
      {"killed", "|kill -9 $$", "x", "The print command was ended by signal 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reopened for every case, since each case needs a different command.
    ASSERT_TRUE(printer.open(c.command));
    std::string why;
    EXPECT_FALSE(printer.print(c.text, &why));
    EXPECT_EQ(why, c.reason);
  }
}

TEST_F(PrinterTest, ACommandThatHangsIsEndedAfterTheTimeLimit) {
  // The time limit is set short so the test does not wait for the 60-second sleep. Both the short
  // and the large text must end with an "in time" reason.
  printer.setTimeLimit(300);
  for (const std::string& text : {std::string("x"), std::string(1 << 20, 'x')}) {
    SCOPED_TRACE(text.size());
    ASSERT_TRUE(printer.open("|exec sleep 60"));
    std::string why;
    EXPECT_FALSE(printer.print(text, &why));
    EXPECT_NE(why.find("in time"), std::string::npos) << why;
  }
}

// Text is appended to the existing file. Reopening the file must not empty it.
TEST_F(PrinterTest, APathIsAppendedToAndNeverEmptied) {
  const fs::path file = dir / "printout.txt";
  std::ofstream(file) << "before\n";
  ASSERT_TRUE(printer.open(file.string()));
  EXPECT_TRUE(printer.print("a\r\n"));
  printer.close();
  ASSERT_TRUE(printer.open(file.string()));  // reopening empties nothing
  EXPECT_TRUE(printer.print("b\r\n"));
  EXPECT_EQ(readText(file), "before\na\r\nb\r\n");
  // A missing file is made when the device opens.
  const fs::path fresh = dir / "new.prn";
  ASSERT_TRUE(printer.open(fresh.string()));
  EXPECT_TRUE(fs::exists(fresh));
}

TEST_F(PrinterTest, AFifoWithoutReaderIsRefusedAtOnce) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string why;
  EXPECT_FALSE(printer.open(fifo.string(), &why));
  // This is the standard strerror text for ENXIO, which is what opening a FIFO for writing without
  // a reader fails with when the open does not wait.
  EXPECT_EQ(why, "No such device or address");
}

TEST_F(PrinterTest, AFullDeviceFailsThePrintout) {
  // Every write to /dev/full fails with ENOSPC. Systems without it skip the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(printer.open("/dev/full"));
  std::string why;
  EXPECT_FALSE(printer.print("x", &why));
  EXPECT_EQ(why, "No space left on device");
}

}  // namespace
