// The crash report's text, and the crash handler at work in a program that
// crashes on purpose (crash_probe, built beside the tests).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/crash_handler.h"
#include "shell/crash_report.h"
#include "test_util.h"
#include "tmux_session.h"

namespace fs = std::filesystem;
using namespace editor;

namespace {

// Formats the first half of the report into a stack buffer, whose size comes from kReportPartMax,
// and keeps the number of characters the formatter returns.
std::string A(const CrashFacts& f) {
  char buf[kReportPartMax];
  return std::string(buf, FormatReportA(f, buf));
}
std::string B(const CrashFacts& f) {
  char buf[kReportPartMax];
  return std::string(buf, FormatReportB(f, buf));
}

// Facts with a distinct value in every field, so each one can be found in the formatted text.
CrashFacts SampleFacts() {
  CrashFacts f;
  f.error = 216;
  f.address = 0x0040123A;
  f.exceptionCode = 0x000B0001;
  f.threadId = 0x1F2E;
  // The values go to EAX, EBX, ECX, EDX, ESI, EDI and FLAGS in that order. A prints the first
  // three, and B prints the rest.
  const std::uint32_t regs[7] = {0x1, 0xABCDEF01, 0x22, 0x33, 0x44, 0x55, 0x10246};
  for (int i = 0; i < 7; ++i) f.regs[i] = regs[i];
  // The ten heap counters are 0x100..0xA00, printed five to a line after "HPS=".
  for (int i = 0; i < 10; ++i) f.heap[i] = static_cast<std::uint32_t>(0x100 * (i + 1));
  f.sourceFile = "packet_ops.cpp";
  f.line = 42;
  return f;
}

}  // namespace

TEST(CrashReport, StringsAAndBAsLaidOut) {
  const CrashFacts f = SampleFacts();
  EXPECT_EQ(A(f),
            " Abnormal termination\r\n"
            " error#216(General protection fault)\r\n"
            " error^0040123A\r\n"
            " filename packet_ops.cpp#42\r\n"
            " exeption#000B0001\r\n"
            " tid#00001F2E\r\n"
            " EAX=00000001 EBX=ABCDEF01 ECX=00000022\r\n");
  EXPECT_EQ(B(f),
            " EDX=00000033 ESI=00000044 EDI=00000055\r\n"
            " FLAGS=00010246\r\n"
            " HPS=\r\n"
            " 00000100 00000200 00000300 00000400 00000500\r\n"
            " 00000600 00000700 00000800 00000900 00000A00\r\n"
            "\r\n");
}

// Only 202 and 216 have names here; the other codes print empty parentheses.
TEST(CrashReport, ErrorNamesAndUnresolvedSource) {
  const struct {
    std::uint32_t error;
    const char* line;
  } cases[] = {
      {202, " error#202(Stack overflow error)\r\n"},
      {216, " error#216(General protection fault)\r\n"},
      {200, " error#200()\r\n"},
      {217, " error#217()\r\n"},
      {227, " error#227()\r\n"},
  };
  for (const auto& c : cases) {
    CrashFacts f = SampleFacts();
    f.error = c.error;
    // A null source name prints the placeholder in place of the file name and line.
    f.sourceFile = nullptr;
    const std::string a = A(f);
    EXPECT_NE(a.find(c.line), std::string::npos) << a;
    EXPECT_NE(a.find(" filename { can't calculate }\r\n"), std::string::npos) << a;
  }
}

TEST(CrashReport, ALongSourceNameIsCutAt255) {
  CrashFacts f = SampleFacts();
  const std::string name(400, 'x');
  f.sourceFile = name.c_str();
  const std::string a = A(f);
  // A 400-character name makes A exceed its limit, so the text stops at exactly 255 characters,
  // while its opening is still intact.
  EXPECT_EQ(a.size(), 255u);
  EXPECT_EQ(a.substr(0, 22), " Abnormal termination\r");
}

// The crash time is printed day-month-year with dashes, while the build time is printed
// year.month.day. The tail is a line of 50 dashes.
TEST(CrashReport, LogHeadAndTail) {
  CrashTime now{2026, 3, 7, 9, 5, 1};
  CrashTime build{2026, 12, 13, 0, 25, 46};
  char buf[512];
  EXPECT_EQ(std::string(buf, FormatLogHead(now, "/usr/bin/quavern", build, buf, sizeof buf)),
            "\r\n"
            " 07-03-2026  09:05:01\r\n"
            " /usr/bin/quavern (Ver 01h/Win32/fifteenth test edition)\r\n"
            " 2026.12.13, 00:25:46\r\n");
  EXPECT_EQ(std::string(buf, FormatLogTail(buf, sizeof buf)), std::string(50, '-') + "\r\n");
}

TEST(CrashReport, CalendarFromSeconds) {
  const struct {
    std::int64_t seconds;
    CrashTime t;
  } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0}},  // a leap day
      {1798761599, {2026, 12, 31, 23, 59, 59}},
      {-1, {1969, 12, 31, 23, 59, 59}},
  };
  for (const auto& c : cases) {
    // Seconds count from 1970-01-01 00:00:00; a negative value such as -1 gives the last second of
    // 1969.
    const CrashTime t = CrashTimeFromLocalSeconds(c.seconds);
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(t.year, c.t.year);
    EXPECT_EQ(t.month, c.t.month);
    EXPECT_EQ(t.day, c.t.day);
    EXPECT_EQ(t.hour, c.t.hour);
    EXPECT_EQ(t.minute, c.t.minute);
    EXPECT_EQ(t.second, c.t.second);
  }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FTN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FTN_ASAN 1
#endif

// Counter index 7 is compared, so a 50000-byte block must raise it by at least 50000.
TEST(CrashReport, HeapCountersFollowTheAllocator) {
#ifdef FTN_ASAN
  GTEST_SKIP() << "AddressSanitizer's allocator replaces malloc and keeps no mallinfo counters";
#endif
  std::uint32_t before[10], after[10];
  ReadHeapCounters(before);
  void* volatile p = std::malloc(50000);
  ReadHeapCounters(after);
  std::free(p);
  // uordblks, the bytes in use, grew by at least the block.
  EXPECT_GE(after[7], before[7] + 50000);
}

namespace {

// The outcome of one crash_probe run: everything it printed, plus the end state decoded from the
// status that pclose returns.
struct ProbeRun {
  std::string out;
  int signal = 0;  // the signal that ended it, 0 for a normal exit
  int exitCode = -1;
};

const std::string kProbe = std::string(FTN_BIN_DIR) + "/crash_probe";

// Runs `program LOGDIR KIND [extra]`.
ProbeRun RunProbe(const fs::path& dir, const std::string& kind, bool withErrors = false,
                  const std::string& program = kProbe, const std::string& extra = "") {
  // exitCode stays at -1 when popen fails or the status is not a normal exit.
  ProbeRun r;
  // The program path and the directory are quoted for the shell, but kind and extra are not.
  // Standard error is merged into the output only when withErrors is set.
  const std::string cmd = "'" + program + "' '" + dir.string() + "' " + kind + " " + extra +
                          (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = ::pclose(p);
  // popen's shell reports a child killed by a signal as 128 + the signal.
  if (WIFEXITED(st)) {
    r.exitCode = WEXITSTATUS(st);
    // For example, exit code 139 gives signal 11. A real exit code above 128 would be read the
    // same way.
    if (r.exitCode > 128) r.signal = r.exitCode - 128;
  }
  return r;
}

std::string ReadText(const fs::path& p) {
  const auto b = testutil::readFile(p);
  return std::string(b.begin(), b.end());
}

std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping occurrences are counted too.
  for (auto pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + 1)) ++n;
  return n;
}

// The line that ends each log entry, matching what FormatLogTail produces.
const std::string kDashes = std::string(50, '-') + "\r\n";

}  // namespace

// The expected signals are the Linux numbers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. An
// uncaught exception ends through std::terminate, which aborts, hence signal 6 for "throw".
TEST(CrashHandler, EachKindOfCrashGivesItsReport) {
  const struct {
    const char* kind;
    const char* errorLine;
    int signal;
  } cases[] = {
      {"segv", " error#216(General protection fault)\r\n", 11},
      {"bus", " error#216(General protection fault)\r\n", 7},
      {"stack", " error#202(Stack overflow error)\r\n", 11},
      {"fpe", " error#200()\r\n", 8},
      {"ill", " error#218()\r\n", 4},
      {"abort", " error#227()\r\n", 6},
      {"throw", " error#217()\r\n", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    testutil::TempDir dir;
    const ProbeRun r = RunProbe(dir.path(), c.kind);
    EXPECT_EQ(r.signal, c.signal) << r.out;
    // The report must start at the very beginning of the output, with A printed first.
    ASSERT_EQ(r.out.rfind(" Abnormal termination\r\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.errorLine), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" That information now stored in " +
                         (dir.path() / "QUAERROR.LOG").string() + "\r\n\r\n"),
              std::string::npos)
        << r.out;
    // The log holds the same A and B, after its head and before the dashes.
    const std::string log = ReadText(dir / "QUAERROR.LOG");
    // The printed A and B are everything that comes before the line naming the log.
    const std::string ab = r.out.substr(0, r.out.find(" That information"));
    // Each entry begins with an empty line, which comes from the log head.
    ASSERT_EQ(log.rfind("\r\n ", 0), 0u) << log;
    EXPECT_NE(log.find(" (Ver 01h/Win32/fifteenth test edition)\r\n 2000.10.21, 00:25:46\r\n"),
              std::string::npos)
        << log;
    // The log's last bytes must be exactly the printed report followed by the dashes.
    EXPECT_EQ(log.substr(log.size() - ab.size() - kDashes.size()), ab + kDashes) << log;
  }
}

// The "segv" crash happens inside crash_probe.cpp itself, so a line number is expected there.
TEST(CrashHandler, SourcePositionComesFromTheBuildsDebugInformation) {
  testutil::TempDir dir;
  const ProbeRun r = RunProbe(dir.path(), "segv");
  EXPECT_NE(r.out.find(" filename crash_probe.cpp#"), std::string::npos) << r.out;
  // An address outside the program (abort() lies in the C library) has none.
  const ProbeRun a = RunProbe(dir.path(), "abort");
  EXPECT_NE(a.out.find(" filename { can't calculate }\r\n"), std::string::npos) << a.out;
}

// A stripped program: as the package strips it (line tables kept), stripped of
// everything, and so with its debug information in a file named by its build
// ID under lib/debug of its installation (the Debian way).
TEST(CrashHandler, AStrippedProgramFindsItsLinesInItsTablesOrItsDebugFile) {
  // The build ID comes from the unstripped probe's notes; a result shorter than four characters
  // counts as missing tools.
  const std::string id = testsupport::runCapture("readelf -n '" + kProbe +
                                                 "' 2>/dev/null | sed -n 's/.*Build ID: //p'");
  if (testsupport::runCapture("command -v objcopy").empty() || id.size() < 4)
    GTEST_SKIP() << "objcopy or readelf is not installed";
  testutil::TempDir prefix;
  fs::create_directories(prefix / "bin");
  const std::string stripped = (prefix / "bin/crash_probe").string();
  const auto strip = [&](const std::string& keep) {
    return std::system(
        ("objcopy --strip-all " + keep + " '" + kProbe + "' '" + stripped + "'").c_str());
  };
  // This strip keeps only the line-table sections, which is enough to resolve the file and line.
  ASSERT_EQ(strip("--keep-section=.debug_line --keep-section=.debug_line_str"), 0);
  const ProbeRun packaged = RunProbe(prefix.path(), "segv", false, stripped);
  EXPECT_NE(packaged.out.find(" filename crash_probe.cpp#"), std::string::npos) << packaged.out;

  // With everything stripped and no debug file present, the source cannot be resolved.
  ASSERT_EQ(strip(""), 0);
  const ProbeRun bare = RunProbe(prefix.path(), "segv", false, stripped);
  EXPECT_NE(bare.out.find(" filename { can't calculate }\r\n"), std::string::npos) << bare.out;

  // The debug file's path takes the first two hex digits as a directory and the rest as the name.
  // The capture ends with a newline, so the length is cut at that newline.
  const fs::path debug = prefix / ("lib/debug/.build-id/" + id.substr(0, 2) + "/" +
                                   id.substr(2, id.find('\n') - 2) + ".debug");
  fs::create_directories(debug.parent_path());
  ASSERT_EQ(
      std::system(("objcopy --only-keep-debug '" + kProbe + "' '" + debug.string() + "'").c_str()),
      0);
  // The program is the same fully stripped copy, now resolved through the debug file under its
  // installation prefix.
  const ProbeRun r = RunProbe(prefix.path(), "segv", false, stripped);
  EXPECT_NE(r.out.find(" filename crash_probe.cpp#"), std::string::npos) << r.out;
}

TEST(CrashHandler, MakesTheLogDirectoryOnlyWhenAsked) {
  testutil::TempDir dir;
  const fs::path state = dir / "state/quavern";
  // Without "mkdir", the handler must not create the missing directory, not even its parent.
  RunProbe(state, "segv");
  EXPECT_FALSE(fs::exists(dir / "state"));
  // With "mkdir", both levels are created and the log is written into the innermost one.
  const ProbeRun r = RunProbe(state, "segv", false, kProbe, "mkdir");
  EXPECT_NE(r.out.find(" That information now stored in " + (state / "QUAERROR.LOG").string()),
            std::string::npos)
      << r.out;
  EXPECT_NE(ReadText(state / "QUAERROR.LOG").find(" Abnormal termination\r\n"), std::string::npos);
  // Private to the user, as the XDG rules ask of the directories they make.
  EXPECT_EQ(fs::status(dir / "state").permissions(), fs::perms::owner_all);
}

TEST(CrashHandler, TwoCrashesAppendTwoEntries) {
  testutil::TempDir dir;
  RunProbe(dir.path(), "segv");
  const std::string first = ReadText(dir / "QUAERROR.LOG");
  RunProbe(dir.path(), "fpe");
  const std::string both = ReadText(dir / "QUAERROR.LOG");
  // The second crash appends, so the first entry must remain as an unchanged prefix of the file.
  ASSERT_EQ(both.rfind(first, 0), 0u);
  EXPECT_EQ(Count(both, kDashes), 2u);
  EXPECT_EQ(Count(both, " Abnormal termination\r\n"), 2u);
  EXPECT_EQ(both.substr(first.size(), 3), "\r\n ");  // each entry starts with an empty line
  EXPECT_NE(both.find(" error#200()", first.size()), std::string::npos);
}

// A normal exit must print nothing, create no log and leave an existing log byte for byte as it
// was.
TEST(CrashHandler, NormalExitLeavesTheLogAlone) {
  testutil::TempDir dir;
  ProbeRun r = RunProbe(dir.path(), "exit");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir / "QUAERROR.LOG"));
  testutil::writeFile(dir / "QUAERROR.LOG", testutil::bytesOf("old entry\r\n"));
  r = RunProbe(dir.path(), "exit");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadText(dir / "QUAERROR.LOG"), "old entry\r\n");
}

TEST(CrashHandler, ALogThatCannotBeWrittenIsSaidSo) {
  testutil::TempDir dir;
  const fs::path missing = dir / "no such directory";
  // Standard error is merged here, because that is where the failure to write the log is reported.
  const ProbeRun r = RunProbe(missing, "segv", true);
  EXPECT_EQ(r.signal, 11);
  EXPECT_EQ(r.out.rfind(" Abnormal termination\r\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" Error writing " + (missing / "QUAERROR.LOG").string() + "\r\n"),
            std::string::npos)
      << r.out;
}

#if defined(__x86_64__)
// The probe loads fixed values into six registers and then reads address 0. The report must show
// those values, so it has to take them from the faulting context rather than from the handler's
// own state.
TEST(CrashHandler, RegistersAreTheFaultingCodes) {
  testutil::TempDir dir;
  const ProbeRun r = RunProbe(dir.path(), "regs");
  EXPECT_EQ(r.signal, 11);
  EXPECT_NE(
      r.out.find(
          " EAX=11111111 EBX=22222222 ECX=33333333\r\n EDX=44444444 ESI=55555555 EDI=66666666\r\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" filename crash_probe.cpp#"), std::string::npos) << r.out;
}
#endif
