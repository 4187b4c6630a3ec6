// The packet's file changed by another program while QUAVERN could not answer: stopped
// (kill -STOP) past the system's lease-break time, another program writes into the file
// in place, QUAVERN goes on (kill -CONT). It must say so at once and never save over the
// other program's bytes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::shellQuote;
using testsupport::TmuxSession;

namespace {

// A packet of 200 echomail messages of some 300 bytes each.
void writePacket(const fs::path& p) {
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader({.orig = {2, 5020, 100, 0, ""},
                                                            .dest = {2, 5020, 200, 0, ""},
                                                            .when = {2026, 12, 13, 9, 5, 7}}));
  for (int i = 0; i < 200; ++i)
    pkt->Messages.push_back(
        packet::BuildMsg({.origNode = 100,
                          .destNode = 200,
                          .origNet = 5020,
                          .destNet = 5020,
                          .date = "13 Dec 26  09:05:07",
                          .toName = "All",
                          .fromName = "Sender " + std::to_string(i + 1),
                          .subject = "Subject " + std::to_string(i + 1)},
                         "AREA:NET.CHAT\r" + std::string(240, 'a' + i % 26) + "\r--- \r"));
  packet::FileStream out(p.string(), packet::OpenMode::Create);
  ASSERT_TRUE(pkt->Store(out) && out.close());
}

// Can this process take a read lease on the file (so QUAVERN maps it under one)?
bool leasesWork(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY);
  const bool ok = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
  if (ok) ::fcntl(fd, F_SETLEASE, F_UNLCK);
  if (fd >= 0) ::close(fd);
  return ok;
}

// The system's lease-break time shortened for the life of the object, then put back.
class ShortLeaseBreak {
 public:
  explicit ShortLeaseBreak(int seconds) {
    std::ifstream(kPath) >> old_;
    ok_ = !old_.empty() && write(std::to_string(seconds));
  }
  ~ShortLeaseBreak() {
    if (ok_) write(old_);
  }
  ShortLeaseBreak(const ShortLeaseBreak&) = delete;
  ShortLeaseBreak& operator=(const ShortLeaseBreak&) = delete;
  bool ok() const { return ok_; }

 private:
  static constexpr const char* kPath = "/proc/sys/fs/lease-break-time";
  static bool write(const std::string& value) {
    std::ofstream out(kPath);
    out << value << "\n";
    out.close();
    return static_cast<bool>(out);
  }
  std::string old_;
  bool ok_ = false;
};

}  // namespace

TEST_F(QuavernTerm, APacketWrittenWhileQuavernWasStoppedIsToldAndNeverSavedOver) {
  const fs::path p = dir / "s.pkt";
  writePacket(p);
  if (!leasesWork(p)) GTEST_SKIP() << "no read lease on this file system: the packet is read";
  ShortLeaseBreak shortBreak(2);
  if (!shortBreak.ok()) GTEST_SKIP() << "needs root to shorten /proc/sys/fs/lease-break-time";

  const std::string cmd = "cd " + shellQuote(dir.path().string()) +
                          " && echo $$ > quavern.pid && exec " +
                          shellQuote(std::string(FTN_BIN_DIR) + "/quavern") + " s.pkt";
  TmuxSession t(cmd, 80, 25, {"QUAVERN_HOME=" + dir.path().string()});
  ASSERT_TRUE(t.waitForText("Header information")) << t.screen();
  pid_t pid = 0;
  std::ifstream(dir / "quavern.pid") >> pid;
  ASSERT_GT(pid, 0);

  // Stopped, QUAVERN cannot answer the lease break: the writer's open waits the
  // lease-break time, then writes 20 KB in place at 10 KB.
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  struct Resume {
    pid_t pid;
    ~Resume() { ::kill(pid, SIGCONT); }  // whatever happens below
  } resume{pid};
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = ::open(p.c_str(), O_WRONLY);
    const std::string junk(20 * 1024, '#');
    const bool ok = fd >= 0 && ::pwrite(fd, junk.data(), junk.size(), 10 * 1024) ==
                                   static_cast<ssize_t>(junk.size());
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(writer, &status, 0) < 0) {
  }
  ::kill(pid, SIGCONT);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto changed = testutil::readFile(p);

  ASSERT_TRUE(t.waitForText("The packet file was changed by")) << t.screen();
  EXPECT_TRUE(t.waitForText("another program; reload it")) << t.screen();
  EXPECT_TRUE(t.waitForText("s.pkt")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitForNoText("The packet file was changed by")) << t.screen();

  // A save over the file is refused with the reason, naming the packet.
  t.key("M-f");
  ASSERT_TRUE(t.waitForText("Save Packet")) << t.screen();
  t.key("p");
  ASSERT_TRUE(t.waitForText("Do you want to save your changes in")) << t.screen();
  t.key("y");
  ASSERT_TRUE(t.waitForText("Error saving packet!")) << t.screen();
  EXPECT_TRUE(t.waitForText("another program; reload it")) << t.screen();
  EXPECT_NE(t.screen().find("s.pkt"), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find(".s.pkt."), std::string::npos) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitForNoText("Error saving packet!")) << t.screen();
  EXPECT_EQ(testutil::readFile(p), changed);

  t.key("M-x");
  ASSERT_TRUE(t.waitForNoText("Header information")) << t.screen();
  t.key("M-x");
  confirmExit(t);
  EXPECT_EQ(testutil::readFile(p), changed);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".s.pkt.")) << e.path();
}
