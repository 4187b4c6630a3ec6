/*
 * Exercises FileStream and MemoryStream through the same calls: read, write, seek, peek, truncate,
 * size and limitSize. A failed open, a read past the end or a failed write sets a status that the
 * following checks show staying set. While it is set, later reads, writes and seeks fail too.
 * MemoryStream's resetStatus clears it.
 */
#include <gtest/gtest.h>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;
using testutil::TempDir;

TEST(FileStream, OpenFailuresSetTheStatus) {
  TempDir dir;
  // OpenReadWrite does not create a missing file.
  FileStream missing((dir / "none.pkt").string(), OpenMode::OpenReadWrite);
  EXPECT_EQ(missing.status(), stCannotOpen);
  EXPECT_FALSE(missing.isOpen());
  FileStream directory(dir.path().string(), OpenMode::OpenRead);
  EXPECT_EQ(directory.status(), stCannotOpen);
  std::uint8_t b = 0;
  EXPECT_FALSE(missing.read(&b, 1));
  // Reads and writes on a stream that failed to open fail and leave the open status as it was.
  EXPECT_FALSE(missing.write(&b, 1));
  EXPECT_EQ(missing.status(), stCannotOpen);
}

TEST(FileStream, WritesReadsSeeksAndTruncates) {
  TempDir dir;
  const auto path = (dir / "f.bin").string();
  {
    FileStream s(path, OpenMode::Create, 16);  // a tiny buffer crosses its edges often
    ASSERT_EQ(s.status(), stOk);
    Bytes data(100);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
    EXPECT_TRUE(s.write(data.data(), 10));
    EXPECT_TRUE(s.write(data.data() + 10, 90));
    EXPECT_EQ(s.size(), 100u);
    EXPECT_TRUE(s.seek(5));
    const std::uint8_t x[3] = {0xAA, 0xBB, 0xCC};
    EXPECT_TRUE(s.write(x, 3));
    std::uint8_t got[6] = {};
    EXPECT_TRUE(s.seek(4));
    EXPECT_TRUE(s.read(got, 6));
    // Position 4 still holds 04, positions 5 to 7 hold the overwrite, then come 08 and 09 from the
    // first write.
    EXPECT_EQ(testutil::hex(got), "04 AA BB CC 08 09");
    // peek shows the next bytes without moving the position, which stays at 10 after the six-byte
    // read from 4.
    const std::uint8_t* view = s.peek(4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 10);
    EXPECT_EQ(s.position(), 10u);
    EXPECT_EQ(s.peek(17), nullptr);  // more than the buffer holds
    EXPECT_TRUE(s.seek(50));
    // Truncation cuts the file at the current position, 50.
    EXPECT_TRUE(s.truncate());
    EXPECT_EQ(s.size(), 50u);
    EXPECT_TRUE(s.close());
  }
  const Bytes onDisk = testutil::readFile(path);
  ASSERT_EQ(onDisk.size(), 50u);
  EXPECT_EQ(onDisk[5], 0xAA);
  EXPECT_EQ(onDisk[49], 49);
}

TEST(FileStream, StatusStaysAfterReadingPastTheEnd) {
  TempDir dir;
  const auto path = (dir / "f.bin").string();
  testutil::writeFile(path, Bytes{1, 2, 3});
  FileStream s(path, OpenMode::OpenReadWrite, kPacketBufferSize);
  std::uint8_t got[4] = {9, 9, 9, 9};
  EXPECT_FALSE(s.read(got, 4));
  EXPECT_EQ(s.status(), stReadPastEnd);
  // The failed read zero-fills the caller's buffer and leaves the position at 0.
  EXPECT_EQ(testutil::hex(got), "00 00 00 00");
  EXPECT_EQ(s.position(), 0u);
  // From here every call fails because stReadPastEnd stays set, and the file on disk is left
  // unchanged.
  EXPECT_FALSE(s.seek(0));
  EXPECT_FALSE(s.read(got, 1));
  EXPECT_FALSE(s.write(got, 1));
  EXPECT_EQ(s.status(), stReadPastEnd);
  s.close();
  EXPECT_EQ(testutil::readFile(path), (Bytes{1, 2, 3}));
}

TEST(FileStream, SizeLimitFailsWritesLikeAFullDisk) {
  TempDir dir;
  FileStream s((dir / "f.bin").string(), OpenMode::Create);
  s.limitSize(4);
  const std::uint8_t b[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(s.write(b, 3));
  // 3 bytes fit under the limit of 4; two more would make 5, so this write fails with
  // stWriteFailed.
  EXPECT_FALSE(s.write(b, 2));
  EXPECT_EQ(s.status(), stWriteFailed);
}

TEST(FileStream, OpenReadOnlyRefusesWrites) {
  TempDir dir;
  const auto path = (dir / "f.bin").string();
  testutil::writeFile(path, Bytes{1, 2, 3});
  FileStream s(path, OpenMode::OpenRead);
  const std::uint8_t b = 7;
  // The test does not check this write; the failure it expects is reported by flush.
  s.write(&b, 1);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(s.status(), stWriteFailed);
}

TEST(FileStream, MovesKeepTheOpenFile) {
  TempDir dir;
  const auto path = (dir / "f.bin").string();
  FileStream a(path, OpenMode::Create);
  const std::uint8_t b[2] = {5, 6};
  a.write(b, 2);
  FileStream moved = std::move(a);
  // The moved-from stream no longer holds the file, and closing the new one writes the two bytes
  // out.
  EXPECT_FALSE(a.isOpen());
  EXPECT_TRUE(moved.close());
  EXPECT_EQ(testutil::readFile(path), (Bytes{5, 6}));
}

TEST(MemoryStream, BehavesLikeTheFileStream) {
  MemoryStream s(Bytes{1, 2, 3});
  std::uint8_t got[2] = {};
  EXPECT_TRUE(s.read(got, 2));
  // After reading two of three bytes, peek(1) sees the last byte and peek(2) asks past the end.
  EXPECT_EQ(s.peek(1)[0], 3);
  EXPECT_EQ(s.peek(2), nullptr);
  // Writing at position 2 overwrites the 3 and grows the data by one byte.
  EXPECT_TRUE(s.write(got, 2));
  EXPECT_EQ(s.data(), (Bytes{1, 2, 1, 2}));
  s.seek(1);
  // Truncates at position 1, so the read that follows is past the end.
  s.truncate();
  EXPECT_EQ(s.data(), (Bytes{1}));
  EXPECT_FALSE(s.read(got, 1));
  EXPECT_EQ(s.status(), stReadPastEnd);
  s.limitSize(0);
  // resetStatus clears stReadPastEnd, so the failure that follows comes from the zero size limit
  // alone.
  s.resetStatus();
  EXPECT_FALSE(s.write(got, 1));
  EXPECT_EQ(s.status(), stWriteFailed);
}

}  // namespace
}  // namespace packet
