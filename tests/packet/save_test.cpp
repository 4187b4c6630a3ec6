#include "packet/save.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;
using testutil::TempDir;

std::unique_ptr<TPacket> makePacket(int messages) {
  auto pkt = TPacket::FromHeader(NewHeader({.orig = {2, 5020, 100, 5, ""},
                                            .dest = {2, 5020, 200, 0, ""},
                                            .when = {2026, 12, 13, 9, 5, 7},
                                            .baud = 2400}));
  for (int i = 0; i < messages; ++i)
    pkt->Messages.push_back(BuildMsg({.origNode = 100, .destNode = 200, .origNet = 5020,
                                      .destNet = 5020, .toName = "Sysop", .fromName = "Me",
                                      .subject = "Message " + std::to_string(i)},
                                     "Text of message " + std::to_string(i) + "\r"));
  return pkt;
}

Bytes bytesOf(TPacket& pkt) {
  MemoryStream out;
  EXPECT_TRUE(pkt.Store(out));
  return out.data();
}

std::size_t entriesIn(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

Bytes readAll(FileStream& s) {
  Bytes b(static_cast<std::size_t>(s.size()));
  s.seek(0);
  s.read(b.data(), b.size());
  return b;
}

TEST(SavePacketSafely, ReplacesTheFileKeepsItsModeAndTheStream) {
  TempDir dir;
  const auto path = (dir / "OUT.PKT").string();
  auto old = makePacket(1);
  testutil::writeFile(path, bytesOf(*old));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);

  auto pkt = makePacket(3);
  pkt->Messages[1]->setDeleted(true);
  std::string why;
  ASSERT_TRUE(SavePacketSafely(*pkt, path, stream, {}, &why)) << why;

  const Bytes want = bytesOf(*pkt);
  EXPECT_EQ(testutil::firstDiff(testutil::readFile(path), want), "");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entriesIn(dir.path()), 1u);  // no temporary file left
  // The stream is open, read-write, on the saved file.
  EXPECT_EQ(stream.status(), stOk);
  EXPECT_EQ(stream.bufferSize(), kPacketBufferSize);
  EXPECT_EQ(testutil::firstDiff(readAll(stream), want), "");
  const std::uint8_t mark = 0x55;
  stream.seek(0);
  EXPECT_TRUE(stream.write(&mark, 1));
  EXPECT_TRUE(stream.flush());
  EXPECT_EQ(testutil::readFile(path)[0], 0x55);
}

TEST(SavePacketSafely, AFailedWriteLeavesTheOriginalWhole) {
  TempDir dir;
  const auto path = (dir / "OUT.PKT").string();
  auto old = makePacket(2);
  const Bytes oldBytes = bytesOf(*old);
  testutil::writeFile(path, oldBytes);
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);

  auto pkt = makePacket(50);
  for (std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{30}, std::uint64_t{500},
                              std::uint64_t{bytesOf(*pkt).size() - 1}}) {
    SCOPED_TRACE(limit);
    HdrErrorCode = MsgErrorCode = 0;
    SaveHooks hooks{.beforeWrite = [limit](FileStream& out) { out.limitSize(limit); }};
    std::string why;
    EXPECT_FALSE(SavePacketSafely(*pkt, path, stream, hooks, &why));
    EXPECT_NE(why, "");
    EXPECT_NE(HdrErrorCode + MsgErrorCode, 0);
    EXPECT_EQ(testutil::firstDiff(testutil::readFile(path), oldBytes), "");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    EXPECT_EQ(stream.status(), stOk);
    EXPECT_EQ(testutil::firstDiff(readAll(stream), oldBytes), "");
  }
  HdrErrorCode = MsgErrorCode = 0;
}

TEST(SavePacketSafely, RefusesWhatItCannotReplace) {
  TempDir dir;
  auto pkt = makePacket(1);
  FileStream stream;
  std::string why;
  EXPECT_FALSE(SavePacketSafely(*pkt, (dir / "no/such/dir/X.PKT").string(), stream, {}, &why));
  EXPECT_NE(why, "");
  std::filesystem::create_directory(dir / "A.PKT");
  EXPECT_FALSE(SavePacketSafely(*pkt, (dir / "A.PKT").string(), stream, {}, &why));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "A.PKT"));
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(SavePacketSafely, NewFileAndSymbolicLink) {
  TempDir dir;
  auto pkt = makePacket(2);
  FileStream stream;
  const auto fresh = (dir / "NEW.PKT").string();
  ASSERT_TRUE(SavePacketSafely(*pkt, fresh, stream));
  EXPECT_EQ(testutil::readFile(fresh), bytesOf(*pkt));
  EXPECT_TRUE(stream.isOpen());

  const auto link = (dir / "LINK.PKT").string();
  std::filesystem::create_symlink(fresh, link);
  auto other = makePacket(1);
  ASSERT_TRUE(SavePacketSafely(*other, link, stream));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testutil::readFile(fresh), bytesOf(*other));
}

}  // namespace
}  // namespace packet
