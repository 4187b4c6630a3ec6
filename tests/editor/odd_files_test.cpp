// QUAVERN's own files when they are not what they seem: a directory or a
// FIFO named QUAVERN.INI or PRODCODE.DAT is a file that cannot be opened
// (and opening never waits for a FIFO's other end), and a database too big
// for the memory there is gives "Error reading PRODCODE.DAT" instead of
// ending the program. Loads that could hang or die run in a child process
// with a time limit, so a fault fails the test instead of stopping the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "settings/config.h"
#include "settings/product_codes.h"
#include "settings/regular_file.h"
#include "shell_app_fixture.h"
#include "test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace editor;

// Runs `body` in a child process that is killed after `seconds`; gives its
// exit code, or -1 when it did not end by itself (hung, crashed, aborted).
int InChild(const std::function<int()>& body, unsigned seconds = 10) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum class Odd { Directory, Fifo };

void MakeOdd(const fs::path& p, Odd kind) {
  if (kind == Odd::Directory)
    fs::create_directory(p);
  else
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
}

const char* Name(Odd kind) {
  return kind == Odd::Directory ? "directory" : "FIFO";
}

TEST(OddFiles, AConfigurationThatIsNoRegularFileCannotBeOpened) {
  for (const Odd kind : {Odd::Directory, Odd::Fifo}) {
    SCOPED_TRACE(Name(kind));
    testutil::TempDir dir;
    const fs::path ini = dir / "QUAVERN.INI";
    MakeOdd(ini, kind);
    const int outcome = InChild([&] {
      TConfigRecord record = TConfigRecord::startup();
      AppPalette palette = DefaultPalette(PaletteMode::Color);
      return static_cast<int>(LoadConfiguration(ini.string(), record, palette, false));
    });
    EXPECT_EQ(outcome, static_cast<int>(ConfigLoadOutcome::CreateFailed));
    const int saved = InChild([&] {
      bool forced = true;
      return SaveConfiguration(ini.string(), TConfigRecord::startup(),
                               DefaultPalette(PaletteMode::Color), PaletteMode::Color, forced)
                 ? 1
                 : 0;
    });
    EXPECT_EQ(saved, 0);  // "Error saving QUAVERN.INI"
    // Left as it was.
    EXPECT_EQ(fs::is_directory(ini), kind == Odd::Directory);
    EXPECT_EQ(fs::is_fifo(ini), kind == Odd::Fifo);
  }
}

TEST(OddFiles, AProductDatabaseThatIsNoRegularFileIsNotThere) {
  for (const Odd kind : {Odd::Directory, Odd::Fifo}) {
    SCOPED_TRACE(Name(kind));
    testutil::TempDir dir;
    const fs::path dat = dir / "PRODCODE.DAT";
    MakeOdd(dat, kind);
    const int status =
        InChild([&] { return static_cast<int>(LoadProductCodes(dat.string()).status); });
    EXPECT_EQ(status, static_cast<int>(ProductLoadStatus::NotFound));
  }
}

TEST(OddFiles, OnlyRegularFilesOpenAndNothingWaits) {
  testutil::TempDir dir;
  const fs::path regular = dir / "plain", folder = dir / "folder", fifo = dir / "fifo";
  std::ofstream(regular) << "abc";
  fs::create_directory(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(InChild([&] {
              std::vector<std::uint8_t> bytes;
              const auto plain = ReadRegularFile(regular.string(), bytes);
              return plain == FileReadStatus::Ok && bytes.size() == 3 ? 0 : 1;
            }),
            0);
  for (const fs::path& p : {folder, fifo, dir / "missing", fs::path("/dev/null")}) {
    SCOPED_TRACE(p.string());
    EXPECT_EQ(InChild([&] {
                std::vector<std::uint8_t> bytes;
                return static_cast<int>(ReadRegularFile(p.string(), bytes));
              }),
              static_cast<int>(FileReadStatus::CannotOpen));
    if (p != fs::path("/dev/null")) {
      EXPECT_EQ(InChild([&] { return CreateRegularFile(p.string()) < 0 ? 0 : 1; }),
                p == dir / "missing" ? 1 : 0);
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define FTN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FTN_UNDER_ASAN 1
#endif
#endif

TEST(OddFiles, ADatabaseTooBigForTheMemoryIsAReadError) {
#ifdef FTN_UNDER_ASAN
  GTEST_SKIP() << "an address-space limit and AddressSanitizer do not mix";
#else
  // 20 million empty records (all zero bytes, a sparse file): their list
  // needs far more memory than the limit the child runs under.
  testutil::TempDir dir;
  const fs::path dat = dir / "PRODCODE.DAT";
  {
    std::ofstream out(dat, std::ios::binary);
    out << kProductCodeSignature;
  }
  fs::resize_file(dat, kProductCodeSignature.size() + 3 * 20'000'000 + 3);
  const int status = InChild(
      [&] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
            (200u << 20);
        const rlimit limit{room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return 100;
        return static_cast<int>(LoadProductCodes(dat.string()).status);
      },
      60);
  EXPECT_EQ(status, static_cast<int>(ProductLoadStatus::ReadError));
  EXPECT_EQ(ProductLoadMessage(ProductLoadStatus::ReadError), "Error reading PRODCODE.DAT");
#endif
}

using shelltest::Contains;
using shelltest::ShellTest;

TEST_F(ShellTest, AConfigurationThatIsADirectoryIsReportedAndTheProgramGoesOn) {
  fs::create_directory(dir / "QUAVERN.INI");
  snap();
  key(kit::kbEnter);  // answers the box
  snap();
  key(kit::kbEnter);  // the About box
  ASSERT_TRUE(start());
  ASSERT_EQ(backend.snapshots().size(), 2u);
  EXPECT_TRUE(Contains(snapText(0), "Error opening QUAVERN.INI")) << snapText(0);
  EXPECT_TRUE(Contains(snapText(1), "About information")) << snapText(1);
  EXPECT_TRUE(fs::is_directory(dir / "QUAVERN.INI"));
}

}  // namespace
