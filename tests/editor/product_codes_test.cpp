/*
 * Covers reading the product code database: a signature, then records of a high code byte, a low
 * code byte, a name length byte and the name, ending in three zero bytes. The tests check the
 * status each kind of damaged file gets and the message each status shows. The fixture writes the
 * bytes into a fresh directory per test, using record() and file() to build them. ProductName is
 * then tested on a list in memory: first match, revision text, and the remembered index.
 */
#include "settings/product_codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ProductCodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name combines the process id and the test's name, so parallel runs and
    // separate tests never share a file.
    dir_ = fs::temp_directory_path() /
           ("prodcode-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& bytes) {
    const auto path = (dir_ / "PRODCODE.DAT").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The length byte is the name's size cast to char, so a name over 255 bytes would wrap.
  static std::string record(unsigned hi, unsigned lo, const std::string& name) {
    return std::string{static_cast<char>(hi), static_cast<char>(lo),
                       static_cast<char>(name.size())} +
           name;
  }
  static std::string file(const std::string& records) {
    // Signature, then the records, then the three zero bytes that end the list.
    return std::string(editor::kProductCodeSignature) + records + std::string(3, '\0');
  }

  fs::path dir_;
};

TEST_F(ProductCodesTest, SignatureAndTrailerAloneIsAnEmptyDatabase) {
  const auto r = editor::LoadProductCodes(write(file("")));
  EXPECT_EQ(r.status, editor::ProductLoadStatus::Loaded);
  EXPECT_TRUE(r.items.empty());
}

// A 40-byte name is cut to 30 bytes, and records keep their file order.
TEST_F(ProductCodesTest, RecordsLoadInFileOrderWithLongNamesCut) {
  const std::string longName(40, 'x');
  const auto r = editor::LoadProductCodes(
      write(file(record(0, 0x21, "FastEcho") + record(0x1A, 0xFF, longName))));
  ASSERT_EQ(r.status, editor::ProductLoadStatus::Loaded);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].codeHi, 0);
  EXPECT_EQ(r.items[0].codeLo, 0x21);
  EXPECT_EQ(r.items[0].name, "FastEcho");
  EXPECT_EQ(r.items[1].codeHi, 0x1A);
  EXPECT_EQ(r.items[1].name, std::string(30, 'x'));
}

TEST_F(ProductCodesTest, DamagedFilesGiveTheirMessages) {
  const struct {
    const char* what;
    std::string bytes;
    editor::ProductLoadStatus status;
    const char* message;
  } cases[] = {
      {"shorter than the signature", "QUAVERN", editor::ProductLoadStatus::ReadError,
       "Error reading PRODCODE.DAT"},
      {"wrong signature", file("").replace(0, 7, "quavern"), editor::ProductLoadStatus::Invalid,
       "File PRODCODE.DAT is invalid"},
      {"non-zero trailer on sound records", file(record(0, 1, "Rover")).replace(39, 1, "\x01"),
       editor::ProductLoadStatus::Corrupted, "File PRODCODE.DAT corrupted"},
      {"signature only", std::string(editor::kProductCodeSignature),
       editor::ProductLoadStatus::Corrupted, "File PRODCODE.DAT corrupted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = editor::LoadProductCodes(write(c.bytes));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(editor::ProductLoadMessage(r.status), c.message);
    // No damaged case returns any records, not even the sound ones.
    EXPECT_TRUE(r.items.empty());
  }
}

TEST_F(ProductCodesTest, MissingFileIsSilent) {
  const auto r = editor::LoadProductCodes((dir_ / "nothing.dat").string());
  EXPECT_EQ(r.status, editor::ProductLoadStatus::NotFound);
  // A missing file gives an empty message, so the caller shows no box.
  EXPECT_EQ(editor::ProductLoadMessage(r.status), "");
}

// The length byte '\xC8' claims 200 bytes where only "ab" and the trailer follow. Loading stops
// there, keeps Rover, and still reports Loaded.
TEST_F(ProductCodesTest, RecordRunningIntoTheTrailerEndsTheList) {
  // The second record claims 200 name bytes that are not there.
  const std::string bytes = file(record(0, 1, "Rover") + std::string{'\0', '\2', '\xC8'} + "ab");
  const auto r = editor::LoadProductCodes(write(bytes));
  ASSERT_EQ(r.status, editor::ProductLoadStatus::Loaded);
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].name, "Rover");
}

// The first record matching both code bytes wins ("First", at index 1), and `last` is set to that
// index. The minor revision is printed as a plain number: 5 gives "2.5" and 35 gives "2.35". A
// revision of 0.0 gives the bare name. No match, or a null list, gives "Unknown" and leaves `last`
// unchanged.
TEST(ProductName, FirstMatchWithRevisionAndRememberedIndex) {
  const editor::ProductList db = {{0, 0x20, "Other"}, {0, 0x21, "First"}, {0, 0x21, "Second"}};
  int last = 7;
  EXPECT_EQ(editor::ProductName(&db, 0, 0x21, 2, 5, last), "First 2.5");
  EXPECT_EQ(last, 1);
  EXPECT_EQ(editor::ProductName(&db, 0, 0x21, 2, 35, last), "First 2.35");
  EXPECT_EQ(editor::ProductName(&db, 0, 0x21, 0, 0, last), "First");
  last = 7;
  EXPECT_EQ(editor::ProductName(&db, 1, 0x21, 1, 0, last), "Unknown");
  EXPECT_EQ(last, 7);
  EXPECT_EQ(editor::ProductName(nullptr, 0, 0x21, 1, 0, last), "Unknown");
}

}  // namespace
