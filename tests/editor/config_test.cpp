/*
 * Checks how the configuration file is loaded and saved against its fixed 475-byte layout. The
 * layout is a 26-byte signature, 132 palette bytes, length-prefixed strings and a two-byte options
 * field. Each test works on a file in its own temporary directory, and it reads the raw bytes back
 * to check exact offsets. LoadConfiguration either fills the record and palette from a valid file
 * or writes them out as a new one. SaveConfiguration needs an existing file, and it writes either
 * the whole record or only the options bytes, depending on the forced flag, which it then clears.
 */
#include "settings/config.h"

#include "as_ordinary_user.h"
#include "file_size_limit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Fixture giving each test a fresh directory, the config path inside it, and a colour default
// palette to pass to the loader.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests from sharing or
    // deleting each other's file.
    dir_ = fs::temp_directory_path() /
           ("config-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "QUAVERN.INI").string();
    palette_ = editor::DefaultPalette(editor::PaletteMode::Color);
  }
  // Removes the whole directory, including any file a test left behind.
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the file's bytes, or an empty vector when the file cannot be opened.
  Bytes read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const Bytes& b) const {
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Takes n bytes starting at offset at as text; the caller must keep at + n within b.
  static std::string str(const Bytes& b, std::size_t at, std::size_t n) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
  }

  fs::path dir_;
  std::string path_;
  editor::AppPalette palette_;
};

// Strings are stored as a length byte followed by the text, so a length of 4 at 216 precedes
// "LPT1" at 217..220. The record passed in also receives the default tear line.
TEST_F(ConfigTest, FirstStartCreatesTheFileWithDefaults) {
  auto rec = editor::TConfigRecord::startup();
  EXPECT_EQ(editor::LoadConfiguration(path_, rec, palette_, false),
            editor::ConfigLoadOutcome::Created);
  const Bytes b = read();
  ASSERT_EQ(b.size(), 475u);
  EXPECT_EQ(str(b, 0, 26), "QUAVERN Configuration File");
  // The palette occupies bytes 26..157, so entry k lies at offset 25 + k.
  EXPECT_EQ(b[26], 0x74);   // colour palette entry 1
  EXPECT_EQ(b[157], 0x8E);  // entry 132
  EXPECT_EQ(b[158], 0);     // empty name
  EXPECT_EQ(b[212], 3);     // options at offset 212
  EXPECT_EQ(b[216], 4);     // printer "LPT1"
  EXPECT_EQ(str(b, 217, 4), "LPT1");
  EXPECT_EQ(b[297], 30);  // origin
  EXPECT_EQ(str(b, 298, 30), "QUAVERN Utility, Ver 01h/Win32");
  EXPECT_EQ(b[378], 10);  // tear
  EXPECT_EQ(str(b, 379, 10), "it iz good");
  EXPECT_EQ(rec.tear.str(), "it iz good");
}

TEST_F(ConfigTest, ValidFileReplacesRecordAndPalette) {
  auto rec = editor::TConfigRecord::startup();
  rec.name = "Tovel Marsh";
  rec.address = packet::ParseFtnAddr("2:5020/100.5@fidonet");
  rec.options = editor::cfShowKludges | editor::cfSound;
  rec.reserved[3] = 0x5A;
  palette_[0] = 0x1F;
  bool forced = true;
  // Four hundred seventy-five zero bytes are enough, because a full save overwrites the whole
  // layout.
  write(Bytes(475, 0));  // must exist for a save
  ASSERT_TRUE(editor::SaveConfiguration(path_, rec, palette_, editor::PaletteMode::Color, forced));
  // A successful save clears the forced flag, so the next save writes only the options unless it
  // is forced again.
  EXPECT_FALSE(forced);

  auto loaded = editor::TConfigRecord::startup();
  editor::AppPalette pal = editor::DefaultPalette(editor::PaletteMode::Color);
  EXPECT_EQ(editor::LoadConfiguration(path_, loaded, pal, false),
            editor::ConfigLoadOutcome::Loaded);
  EXPECT_EQ(loaded.name.str(), "Tovel Marsh");
  EXPECT_EQ(packet::FormatFtnAddr(loaded.address), "2:5020/100.5@fidonet");
  EXPECT_EQ(loaded.options, editor::cfShowKludges | editor::cfSound);
  EXPECT_EQ(loaded.reserved[3], 0x5A);
  EXPECT_EQ(pal[0], 0x1F);
  EXPECT_EQ(loaded.toBytes(), rec.toBytes());

  // Monochrome start: the palette in the file is not taken.
  editor::AppPalette mono = editor::DefaultPalette(editor::PaletteMode::Monochrome);
  // Passing true for monochrome still loads the record but leaves the given palette untouched.
  EXPECT_EQ(editor::LoadConfiguration(path_, loaded, mono, true),
            editor::ConfigLoadOutcome::Loaded);
  EXPECT_EQ(mono, editor::DefaultPalette(editor::PaletteMode::Monochrome));
}

TEST_F(ConfigTest, WrongSignatureIsReportedAndLeavesEverything) {
  // The bytes are the right size, so only the signature check rejects the file. The file is read
  // back afterwards to confirm that nothing rewrote it.
  Bytes b(475, 0x41);
  write(b);
  auto rec = editor::TConfigRecord::startup();
  rec.name = "kept";
  const auto before = rec.toBytes();
  EXPECT_EQ(editor::LoadConfiguration(path_, rec, palette_, false),
            editor::ConfigLoadOutcome::Invalid);
  EXPECT_EQ(rec.toBytes(), before);
  EXPECT_EQ(read(), b);
  EXPECT_EQ(editor::ConfigInvalidText(), "Invalid QUAVERN.INI");
}

TEST_F(ConfigTest, WrongSizeIsRebuiltFromMemory) {
  // Sizes one byte short and one byte long are both treated as foreign, and they are rebuilt from
  // the in-memory record, name included.
  for (std::size_t size : {474u, 476u}) {
    SCOPED_TRACE(size);
    write(Bytes(size, 0));
    auto rec = editor::TConfigRecord::startup();
    rec.name = "Point 5";
    EXPECT_EQ(editor::LoadConfiguration(path_, rec, palette_, false),
              editor::ConfigLoadOutcome::Created);
    const Bytes b = read();
    ASSERT_EQ(b.size(), 475u);
    EXPECT_EQ(str(b, 159, 7), "Point 5");
    EXPECT_EQ(str(b, 217, 4), "LPT1");
  }
}

// With forced false, only bytes 212..213 are written, so the name change and every other byte stay
// as they were on disk.
TEST_F(ConfigTest, OptionsOnlySaveChangesTwoBytes) {
  auto rec = editor::TConfigRecord::startup();
  editor::LoadConfiguration(path_, rec, palette_, false);
  const Bytes before = read();
  // The options are stored little-endian. The 0x01 of 0x0104 lands in byte 213, and byte 212
  // becomes 0x05 once cfCrByWords is combined with the 0x04.
  rec.options = 0x0104 | editor::cfCrByWords;  // a bit in the second byte too
  rec.name = "not written";
  bool forced = false;
  ASSERT_TRUE(editor::SaveConfiguration(path_, rec, palette_, editor::PaletteMode::Color, forced));
  Bytes after = read();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[212], 0x05);
  EXPECT_EQ(after[213], 0x01);
  // Restoring the two option bytes must leave the file identical to its state before the save.
  after[212] = before[212];
  after[213] = before[213];
  EXPECT_EQ(after, before);
}

// Loading a missing file creates it with palette entry 6 set to 0x4E. A forced save passing the
// monochrome palette must then leave both that entry and entry 1 as stored.
TEST_F(ConfigTest, FullSaveOutsideColourModeKeepsTheStoredColours) {
  auto rec = editor::TConfigRecord::startup();
  palette_[5] = 0x4E;
  editor::LoadConfiguration(path_, rec, palette_, false);  // created with entry 6 = 0x4E
  bool forced = true;
  const auto& mono = editor::DefaultPalette(editor::PaletteMode::Monochrome);
  ASSERT_TRUE(editor::SaveConfiguration(path_, rec, mono, editor::PaletteMode::Monochrome, forced));
  const Bytes b = read();
  EXPECT_EQ(b[26 + 5], 0x4E);
  EXPECT_EQ(b[26], 0x74);
}

// The directory exists but the file does not, and the save must neither create it nor succeed.
TEST_F(ConfigTest, SavingWithoutAFileFails) {
  auto rec = editor::TConfigRecord::startup();
  bool forced = true;
  EXPECT_FALSE(editor::SaveConfiguration(path_, rec, palette_, editor::PaletteMode::Color, forced));
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(editor::ConfigSaveErrorText(), "Error saving QUAVERN.INI");
}

TEST_F(ConfigTest, CreationFailureIsReported) {
  auto rec = editor::TConfigRecord::startup();
  // The parent directory is absent, so creating the file fails before anything is written.
  const std::string bad = (dir_ / "missing-dir" / "QUAVERN.INI").string();
  EXPECT_EQ(editor::LoadConfiguration(bad, rec, palette_, false),
            editor::ConfigLoadOutcome::CreateFailed);
  EXPECT_EQ(editor::ConfigOpenErrorText(), "Error opening QUAVERN.INI");
}

// Writing the file anew can fail after it was created (a full disk): that
// is reported, not taken for a file that was made.
TEST_F(ConfigTest, AFailedWriteOfTheNewFileIsReported) {
  auto rec = editor::TConfigRecord::startup();
  editor::ConfigLoadOutcome outcome{};
  {
    // The limit holds only inside this block, so the reload below runs with no size cap.
    edtest::FileSizeLimit limit(100);  // the file takes 475 bytes
    ASSERT_TRUE(limit.ok());
    outcome = editor::LoadConfiguration(path_, rec, palette_, false);
  }
  EXPECT_EQ(outcome, editor::ConfigLoadOutcome::WriteFailed);
  // A partial file may remain, but it is never larger than the limit allowed.
  EXPECT_LE(read().size(), 100u);
  // With room again, the next start makes it whole.
  EXPECT_EQ(editor::LoadConfiguration(path_, rec, palette_, false),
            editor::ConfigLoadOutcome::Created);
  EXPECT_EQ(read().size(), 475u);
}

// An installation whose program directory the user may not write, but whose
// QUAVERN.INI the user may: a full save writes the file in place.
TEST_F(ConfigTest, AFullSaveInAReadOnlyDirectoryWritesTheFileInPlace) {
  auto rec = editor::TConfigRecord::startup();
  ASSERT_EQ(editor::LoadConfiguration(path_, rec, palette_, false),
            editor::ConfigLoadOutcome::Created);
  ::chmod(path_.c_str(), 0666);
  ::chmod(dir_.c_str(), 0555);
  // The directory's write bit is removed so that nothing can be created beside the file, and it is
  // restored before any assertion so that TearDown can still delete it.
  std::string said;
  const int code = testutil::asOrdinaryUser(
      [&](std::string& text) {
        auto changed = rec;
        changed.options ^= editor::cfAskForExit;
        bool forced = true;
        const bool ok =
            editor::SaveConfiguration(path_, changed, palette_, editor::PaletteMode::Color, forced);
        text = ok ? "saved" : "refused";
        return ok ? 0 : 1;
      },
      &said);
  ::chmod(dir_.c_str(), 0755);
  // An exit code of 99 from asOrdinaryUser means the switch of user failed, so the result says
  // nothing about the save.
  ASSERT_NE(code, 99) << "could not become an ordinary user";
  EXPECT_EQ(said, "saved");
  const Bytes b = read();
  ASSERT_EQ(b.size(), 475u);
  // Only two option bytes are stored, so the expected value is masked to 16 bits before it is
  // compared.
  const auto options = static_cast<std::uint32_t>(b[212] | b[213] << 8);
  EXPECT_EQ(options, (rec.options ^ editor::cfAskForExit) & 0xFFFF);
}

}  // namespace
