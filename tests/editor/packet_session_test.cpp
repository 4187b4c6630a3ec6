// The packet session on its own, without a screen: what its operations
// answer, and that one that fails leaves the session as it was.
#include "session/packet_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "packet/file_stream.h"
#include "packet/stream.h"
#include "test_util.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

class PacketSessionTest : public ::testing::Test {
 protected:
  fs::path copySample(const std::string& sample, const std::string& as = {}) {
    const fs::path p = dir / (as.empty() ? sample : as);
    fs::copy_file(fs::path(FTN_SAMPLES_DIR) / sample, p, fs::copy_options::overwrite_existing);
    return p;
  }
  testutil::TempDir dir;
  PacketSession session;
};

TEST_F(PacketSessionTest, LoadsAPacketAndTellsWhatWentWrong) {
  const fs::path good = copySample("netmail.pkt");
  const LoadResult loaded = session.load(good.string());
  EXPECT_TRUE(loaded.loaded);
  EXPECT_EQ(loaded.file, good.string());
  EXPECT_EQ(session.fileName(), good.string());
  EXPECT_EQ(session.messageCount(), 3u);
  EXPECT_FALSE(session.msgsModified);

  const struct {
    const char* name;
    std::string bytes;  // none: no file at all
    int openStatus, hdrError;
  } cases[] = {
      {"missing", "", packet::stCannotOpen, packet::hdrOk},
      {"20 bytes", std::string(20, '\0'), packet::stOk, packet::hdrTooShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = dir / c.name;
    if (!c.bytes.empty()) testutil::writeFile(p, testutil::bytesOf(c.bytes));
    const LoadResult r = session.load(p.string());
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.openStatus, c.openStatus);
    EXPECT_EQ(r.hdrError, c.hdrError);
    EXPECT_FALSE(session.hasPacket());
    EXPECT_EQ(session.fileName(), p.string());  // the name stays, as the commands show it
  }
}

TEST_F(PacketSessionTest, ARepairedPacketCountsAsModified) {
  const LoadResult r = session.load(copySample("damaged.pkt").string());
  ASSERT_TRUE(r.loaded);
  EXPECT_TRUE(r.repaired);
  EXPECT_TRUE(session.msgsModified);
}

// A save that fails, whatever it meets, leaves the packet (its header, which
// writing brings into the type 2+ form, included), its file and its name as
// they were; the next save works.
TEST_F(PacketSessionTest, AFailedSaveLeavesThePacketItsFileAndItsName) {
  const fs::path p = copySample("type22.pkt");
  ASSERT_TRUE(session.load(p.string()).loaded);
  const auto bytes = testutil::readFile(p);
  session.toggleDeleted(0);  // then only the header and the terminator are written
  const packet::TPktHeader header = session.packet()->Header;
  const packet::TPktMsg first = *session.message(0);
  session.saveHooks = {.beforeWrite = [](packet::FileStream& s) { s.limitSize(59); }};
  for (const std::string& target : {p.string(), (dir / "other.pkt").string()}) {
    SCOPED_TRACE(target);
    const SaveResult r = session.saveAs(target);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.file, target);
    EXPECT_NE(r.reason, "");
    EXPECT_EQ(r.msgError, packet::msgWriteFailed);
    EXPECT_EQ(session.fileName(), p.string());
    EXPECT_EQ(session.packet()->Header, header);
    EXPECT_EQ(*session.message(0), first);
    EXPECT_TRUE(session.msgsModified);
    EXPECT_EQ(testutil::readFile(p), bytes);
    EXPECT_FALSE(fs::exists(dir / "other.pkt"));
  }
  session.saveHooks = {};
  const SaveResult r = session.save();
  EXPECT_TRUE(r.saved) << r.reason;
  EXPECT_NE(testutil::readFile(p), bytes);
}

TEST_F(PacketSessionTest, AFailedHeaderSaveLeavesTheHeader) {
  // Read-only: the header cannot be written in place.
  session.openHooks = {.refuseWrite = [](const std::string&) { return true; }};
  const fs::path p = copySample("netmail.pkt");
  ASSERT_TRUE(session.load(p.string()).loaded);
  ASSERT_TRUE(session.readOnly());
  session.headerModified = true;
  const packet::TPktHeader header = session.packet()->Header;
  TPktHeaderData data = FillHeaderData(header);
  data.password = "NEWPW";
  SaveResult r = session.saveHeader(data, p.string());
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.reason, kWriteProtectedText);
  EXPECT_EQ(session.packet()->Header, header);
  EXPECT_TRUE(session.headerModified);

  // A packet without a file of its own: the whole packet would be written,
  // and a name that cannot be written leaves the header too.
  session.newPacket(packet::ParseFtnAddr("2:5020/1"));
  const packet::TPktHeader fresh = session.packet()->Header;
  r = session.saveHeader(data, (dir / "no" / "such" / "dir.pkt").string());
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(session.packet()->Header, fresh);
  EXPECT_EQ(session.fileName(), "");
}

TEST_F(PacketSessionTest, ExportedMessageImportsAsTheLastOne) {
  ASSERT_TRUE(session.load(copySample("netmail.pkt").string()).loaded);
  const fs::path msgFile = dir / "one.msg";
  std::string why;
  ASSERT_TRUE(session.exportMessage(1, msgFile.string(), 0, &why)) << why;
  EXPECT_FALSE(session.exportMessage(7, (dir / "none.msg").string(), 0));
  EXPECT_FALSE(fs::exists(dir / "none.msg"));

  EXPECT_EQ(session.importMessage((dir / "missing.msg").string()), packet::stCannotOpen);
  EXPECT_EQ(session.messageCount(), 3u);
  EXPECT_FALSE(session.msgsModified);
  EXPECT_EQ(session.importMessage(msgFile.string()), packet::stOk);
  ASSERT_EQ(session.messageCount(), 4u);
  EXPECT_EQ(session.currentMsg, 3);
  EXPECT_TRUE(session.msgsModified);
  EXPECT_EQ(session.message(3)->body(), session.message(1)->body());
  EXPECT_EQ(session.message(3)->subject(), session.message(1)->subject());
}

}  // namespace
}  // namespace editor
