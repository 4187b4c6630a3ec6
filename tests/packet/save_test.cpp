/*
 * Checks how files are replaced on disk. ReplaceFile writes new content through a callback into a
 * temporary file beside the target, named from TemporaryPrefix and the process id, and only then
 * puts it in the target's place. The replacement keeps the mode, follows symbolic links and can
 * leave a caller's stream open on the result; ReplaceFileBytes and SavePacketSafely take a byte
 * run or a packet instead of a callback. Any failure leaves the old file whole and gives a reason
 * text. Tests needing a second user run as root and use asOrdinaryUser, which runs a function as
 * another user and returns its int and reason.
 */
#include "packet/save.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "as_ordinary_user.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;
using testutil::TempDir;

// Numbered messages make packets with different counts differ in their bytes.
std::unique_ptr<TPacket> makePacket(int messages) {
  auto pkt = TPacket::FromHeader(NewHeader({.orig = {2, 5020, 100, 5, ""},
                                            .dest = {2, 5020, 200, 0, ""},
                                            .when = {2026, 12, 13, 9, 5, 7},
                                            .baud = 2400}));
  for (int i = 0; i < messages; ++i)
    pkt->Messages.push_back(BuildMsg({.origNode = 100,
                                      .destNode = 200,
                                      .origNet = 5020,
                                      .destNet = 5020,
                                      .toName = "Sysop",
                                      .fromName = "Me",
                                      .subject = "Message " + std::to_string(i)},
                                     "Text of message " + std::to_string(i) + "\r"));
  return pkt;
}

// Expected image of a packet, built in memory without touching the disk.
Bytes bytesOf(TPacket& pkt) {
  MemoryStream out;
  EXPECT_TRUE(pkt.Store(out));
  return out.data();
}

// directory_iterator lists dot files too, so a leftover temporary whose name begins with a dot is
// counted.
std::size_t entriesIn(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// Reads from offset 0 through the given stream, showing what that stream sees rather than what is
// on disk.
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
  // A mode other than the default lets the test see whether the replacement keeps it.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);

  auto pkt = makePacket(3);
  // want comes from Store as well, so the deleted message is left out of both.
  pkt->Messages[1]->setDeleted(true);
  const SaveResult saved = SavePacketSafely(*pkt, path, stream);
  ASSERT_TRUE(saved.saved) << saved.reason;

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
  // A byte written through the stream reaches the file by path, so the stream is read-write on the
  // new file, not on the replaced one.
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
  // A header as read from a type 2.2 packet: writing brings it into the 2+ form, which
  // a failed save must not leave behind in memory.
  pkt->Header.Baud = 2;
  pkt->Header.CapWord = pkt->Header.CapValid = 0;
  pkt->Header.QOrigZone = 0;
  const TPktHeader headerBefore = pkt->Header;
  // Limits run from 0 to one byte short of the full packet, so each write fails at a different
  // point.
  for (std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{30}, std::uint64_t{500},
                              std::uint64_t{bytesOf(*pkt).size() - 1}}) {
    SCOPED_TRACE(limit);
    // Each pass restores the 2.2-like header, so every save starts alike whatever an earlier pass
    // did.
    pkt->Header = headerBefore;
    // The hook gets the temporary file's stream, so the limit applies to the new file only.
    SaveHooks hooks{.beforeWrite = [limit](FileStream& out) { out.limitSize(limit); }};
    const SaveResult saved = SavePacketSafely(*pkt, path, stream, hooks);
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.reason, "");
    EXPECT_FALSE(saved.write.ok());
    EXPECT_EQ(testutil::firstDiff(testutil::readFile(path), oldBytes), "");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    // The caller's stream survives the failure and still reads the old bytes.
    EXPECT_EQ(stream.status(), stOk);
    EXPECT_EQ(testutil::firstDiff(readAll(stream), oldBytes), "");
    EXPECT_EQ(pkt->Header, headerBefore);
  }
}

TEST(SavePacketSafely, RefusesWhatItCannotReplace) {
  TempDir dir;
  auto pkt = makePacket(1);
  FileStream stream;
  const SaveResult noDir = SavePacketSafely(*pkt, (dir / "no/such/dir/X.PKT").string(), stream);
  EXPECT_FALSE(noDir.saved);
  EXPECT_NE(noDir.reason, "");
  // A directory in the target's place is refused and left standing, with no temporary beside it.
  std::filesystem::create_directory(dir / "A.PKT");
  EXPECT_FALSE(SavePacketSafely(*pkt, (dir / "A.PKT").string(), stream).saved);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "A.PKT"));
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(SavePacketSafely, NewFileAndSymbolicLink) {
  TempDir dir;
  auto pkt = makePacket(2);
  FileStream stream;
  const auto fresh = (dir / "NEW.PKT").string();
  // A new path works too, and the stream, closed before, is left open.
  ASSERT_TRUE(SavePacketSafely(*pkt, fresh, stream).saved);
  EXPECT_EQ(testutil::readFile(fresh), bytesOf(*pkt));
  EXPECT_TRUE(stream.isOpen());

  const auto link = (dir / "LINK.PKT").string();
  std::filesystem::create_symlink(fresh, link);
  auto other = makePacket(1);
  // Saving through the link rewrites its target and leaves the link a link.
  ASSERT_TRUE(SavePacketSafely(*other, link, stream).saved);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testutil::readFile(fresh), bytesOf(*other));
}

// In a sticky directory that anyone may write (such as /tmp) a link is followed only as
// the kernel's protected_symlinks rule would: when it is this user's or the directory
// owner's. Another user's link there is refused with a reason, its target untouched.
TEST(ReplaceFile, FollowsALinkInASharedStickyDirectoryOnlyAsTheKernelWould) {
  // Giving files to another owner with chown needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of other users";
  TempDir top;
  const auto shared = top / "shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const auto target = (top / "target.pkt").string();
  const struct {
    const char* what;
    uid_t linkOwner;
    uid_t dirOwner;
    mode_t dirMode;
    bool followed;
  } cases[] = {
      {"another user's link in a sticky shared directory", 65534, 0, 01777, false},
      {"my own link there", 0, 0, 01777, true},
      {"the directory owner's link there", 65534, 65534, 01777, true},
      {"another user's link in a shared directory without the sticky bit", 65534, 0, 0777, true},
      {"another user's link in a sticky directory only its owner writes", 65534, 0, 01755, true},
  };
  // Each case rebuilds target, link, link owner, and directory owner and mode, so no case depends
  // on another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testutil::writeFile(target, Bytes{'o', 'l', 'd'});
    const auto link = (shared / "link.pkt").string();
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.dirOwner, c.dirOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.dirMode), 0);
    std::string why;
    const Bytes fresh{'n', 'e', 'w'};
    EXPECT_EQ(ReplaceFileBytes(link, fresh, &why), c.followed) << why;
    const Bytes old{'o', 'l', 'd'};
    EXPECT_EQ(testutil::readFile(target), c.followed ? fresh : old);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    if (!c.followed) {
      EXPECT_NE(why.find("belongs to another user, in a directory that anyone may write"),
                std::string::npos)
          << why;
    }
    // Either way only the link remains in the shared directory, with no temporary left.
    EXPECT_EQ(entriesIn(shared), 1u);
  }
}

// A save's temporary file names its process; one left by a killed save is removed at the
// next save of that file, one of a program still running (or whose lock is still held)
// never is.
TEST(ReplaceFile, RemovesTheTemporaryFilesOfKilledSavesOnly) {
  TempDir dir;
  const auto path = (dir / "S.PKT").string();
  const std::string prefix = TemporaryPrefix(path);
  // The prefix is a dot, the file name and a dot, in the target's own directory.
  EXPECT_EQ(prefix, (dir / ".S.PKT.").string());

  // A save killed while it writes: its temporary file stays behind.
  int ready[2];
  // The pipe lets the parent wait until the child has written and flushed its temporary file.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t killed = ::fork();
  if (killed == 0) {
    // The child blocks in pause, so ReplaceFile never finishes; SIGKILL then ends it with no
    // cleanup.
    ReplaceFile(
        path,
        [&](FileStream& out) {
          out.write("partial", 7);
          out.flush();
          [[maybe_unused]] const auto n = ::write(ready[1], "x", 1);
          ::pause();
          return true;
        },
        kFileBufferSize);
    ::_exit(0);
  }
  char x;
  // Blocks until the child's byte arrives; only then is the kill sent.
  ASSERT_EQ(::read(ready[0], &x, 1), 1);
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].substr(0, prefix.size() + std::to_string(killed).size() + 1),
            prefix + std::to_string(killed) + ".");

  // A running program's temporary file (this test's own process), a dead process's whose
  // lock is still held (another namespace's owner), and names that are not ours.
  const std::string mine = prefix + std::to_string(::getpid()) + ".abcDEF";
  const std::string held = prefix + std::to_string(killed) + ".HELD01";
  // A non-numeric pid field, a short suffix and a name without the leading dot; none of them is
  // touched.
  const std::vector<std::string> others = {prefix + "12x.abcdef", prefix + "1.abc",
                                           (dir / "S.PKT.1.abcdef").string()};
  for (const auto& name : others) testutil::writeFile(name, Bytes{1});
  testutil::writeFile(mine, Bytes{1});
  testutil::writeFile(held, Bytes{1});
  // flock holds the lock as long as this descriptor stays open.
  const int heldFd = ::open(held.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(heldFd, LOCK_EX), 0);

  std::string why;
  // The next save of the same path removes the killed save's file only.
  ASSERT_TRUE(ReplaceFileBytes(path, Bytes{'o', 'k'}, &why)) << why;
  EXPECT_FALSE(std::filesystem::exists(left[0]));
  for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
  EXPECT_TRUE(std::filesystem::exists(mine));
  EXPECT_TRUE(std::filesystem::exists(held));
  ::close(heldFd);
  // RemoveDeadTemporaries answers with how many files it removed, and the file named with this
  // process's pid still stays.
  EXPECT_EQ(RemoveDeadTemporaries(path), 1);  // the held one, now that its lock is gone
  EXPECT_TRUE(std::filesystem::exists(mine));
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  // A failed stat gives 0, the same as mode 0000.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  // Compared before and after an in-place write to show the file was rewritten, not replaced.
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

using testutil::asOrdinaryUser;

// A directory the ordinary user may enter but not write, holding one file that user may
// write: the program directory of an installation where only QUAVERN.INI is writable.
struct ReadOnlyDirectory {
  // dir and file are built from top in their initialisers, so these members must keep this
  // declaration order.
  TempDir top;
  std::filesystem::path dir = top / "program";
  std::string file = (dir / "QUAVERN.INI").string();

  // The file gets fileMode, 0666 by default so the ordinary user may write it; top is made
  // traversable, and dir becomes 0555 last, so nothing new can be created in it.
  explicit ReadOnlyDirectory(const Bytes& content, mode_t fileMode = 0666) {
    std::filesystem::create_directory(dir);
    testutil::writeFile(file, content);
    ::chmod(file.c_str(), fileMode);
    ::chmod(top.path().c_str(), 0755);
    ::chmod(dir.c_str(), 0555);
  }
  // Restores write permission so TempDir can remove the contents.
  ~ReadOnlyDirectory() { ::chmod(dir.c_str(), 0755); }  // so that it can be removed
};

TEST(ReplaceFile, RefusesAWriteProtectedFileAndLeavesItAsItWas) {
  TempDir dir;
  const Bytes old = testutil::bytesOf("old content");
  const Bytes fresh = testutil::bytesOf("new");
  // None of these modes has a write bit; 0555 has execute bits only.
  for (const mode_t mode : {0444, 0400, 0000, 0555}) {
    SCOPED_TRACE(mode);
    const auto path = (dir / "PRODCODE.DAT").string();
    std::filesystem::remove(path);
    testutil::writeFile(path, old);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    std::string why, probe;
    // IsWriteProtected gives the same reason text as the refused replacement.
    EXPECT_TRUE(IsWriteProtected(path, &probe));
    EXPECT_FALSE(ReplaceFileBytes(path, fresh, &why));
    EXPECT_EQ(why, path + " is write-protected");
    EXPECT_EQ(probe, why);
    EXPECT_EQ(testutil::readFile(path), old);
    EXPECT_EQ(modeOf(path), mode);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
  }
  // A write bit for anyone, a missing file: not protected.
  const auto path = (dir / "PRODCODE.DAT").string();
  // Any write bit counts as writable, even 0604, whose only write bit is for others.
  for (const mode_t mode : {0640, 0604, 0200}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    std::string why;
    EXPECT_FALSE(IsWriteProtected(path));
    ASSERT_TRUE(ReplaceFileBytes(path, fresh, &why)) << why;
    EXPECT_EQ(testutil::readFile(path), fresh);
    EXPECT_EQ(modeOf(path), mode);  // the replacement keeps the mode
  }
  // A missing file is not protected, so it can be created.
  EXPECT_FALSE(IsWriteProtected((dir / "none").string()));
}

TEST(ReplaceFile, RefusesAnotherUsersFileEvenInAWritableDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
  TempDir top;
  const auto dir = top / "shared";
  std::filesystem::create_directory(dir);
  ::chmod(top.path().c_str(), 0755);
  ::chmod(dir.c_str(), 0777);
  const auto path = (dir / "OTHER.PKT").string();
  const Bytes old = testutil::bytesOf("root's packet");
  // The ordinary user may read this file but not write it, though the 0777 directory would let a
  // temporary be created there.
  testutil::writeFile(path, old);
  ::chmod(path.c_str(), 0644);

  std::string why;
  EXPECT_EQ(asOrdinaryUser(
                [&](std::string& out) {
                  auto pkt = makePacket(1);
                  FileStream stream;
                  const SaveResult saved = SavePacketSafely(*pkt, path, stream);
                  out = saved.reason;
                  return saved.saved ? 1 : 0;
                },
                &why),
            0);
  // This reason ends with the system's error text, unlike the refusal judged by mode bits.
  EXPECT_EQ(why, path + " is write-protected: Permission denied");
  EXPECT_EQ(testutil::readFile(path), old);
  EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(SavePacketSafely, RefusesAReadOnlyPacketAndKeepsTheStream) {
  TempDir dir;
  const auto path = (dir / "IN.PKT").string();
  auto old = makePacket(2);
  const Bytes oldBytes = bytesOf(*old);
  testutil::writeFile(path, oldBytes);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // A read-only stream; after the refusal it must still be open on the old bytes.
  FileStream stream(path, OpenMode::OpenRead, kPacketBufferSize);

  auto pkt = makePacket(3);
  const SaveResult saved = SavePacketSafely(*pkt, path, stream);
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(saved.reason, path + " is write-protected");
  EXPECT_EQ(testutil::readFile(path), oldBytes);
  EXPECT_EQ(modeOf(path), 0444u);
  EXPECT_EQ(stream.status(), stOk);
  EXPECT_EQ(testutil::firstDiff(readAll(stream), oldBytes), "");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ReplaceFile, AnAnswerOfFailureAlwaysLeavesTheOldFile) {
  // Every step that can fail runs before the new file takes the old one's place: the
  // flush and sync, the permissions and the final close of a stream that is not kept.
  TempDir dir;
  const auto path = (dir / "QUAVERN.INI").string();
  const Bytes old = testutil::bytesOf("old settings");
  const Bytes fresh(5000, 0x41);
  testutil::writeFile(path, old);
  const struct {
    const char* name;
    std::function<bool(FileStream&)> write;
  } cases[] = {
      {"write refused",
       [&](FileStream& out) { return out.write(fresh.data(), fresh.size()) && false; }},
      {"disk full at the flush",
       [&](FileStream& out) {
         out.limitSize(100);
         return out.write(fresh.data(), fresh.size());  // buffered: fails only when flushed
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs once with nothing to keep and once with a fresh stream, which must be closed
    // after a failure.
    for (FileStream* keep : {static_cast<FileStream*>(nullptr), new FileStream}) {
      std::string why;
      EXPECT_FALSE(ReplaceFile(path, c.write, kFileBufferSize, keep, &why));
      EXPECT_NE(why, "");
      EXPECT_EQ(testutil::readFile(path), old);
      EXPECT_EQ(entriesIn(dir.path()), 1u);
      if (keep != nullptr) {
        EXPECT_FALSE(keep->isOpen());
        delete keep;
      }
    }
  }
  // And success means the new content is there, with the stream closed or kept on it.
  std::string why;
  // After the failures the same path still takes a replacement.
  ASSERT_TRUE(ReplaceFileBytes(path, fresh, &why)) << why;
  EXPECT_EQ(testutil::readFile(path), fresh);
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ReplaceFile, WritesInPlaceOnlyWhenAskedAndNoFileCanBeMadeBeside) {
  const Bytes old = testutil::bytesOf("the old settings, longer than the new ones");
  const struct {
    const char* name;
    Bytes content;
  } contents[] = {
      {"shorter", testutil::bytesOf("new")},
      {"longer", Bytes(20000, 0x5A)},  // more than one buffer
      {"empty", {}},
  };
  for (const auto& c : contents) {
    SCOPED_TRACE(c.name);
    ReadOnlyDirectory ro(old);
    // The inode is recorded to tell rewriting from replacing.
    const ino_t inode = inodeOf(ro.file);

    std::string why;
    EXPECT_EQ(
        asOrdinaryUser(
            [&](std::string& out) { return ReplaceFileBytes(ro.file, c.content, &out) ? 1 : 0; },
            &why),
        0);
    // Without InPlace the missing right to create files is the failure, reported with the
    // directory's name.
    EXPECT_EQ(why, "Cannot create a file in " + ro.dir.string() + ": Permission denied");
    EXPECT_EQ(testutil::readFile(ro.file), old);

    EXPECT_EQ(asOrdinaryUser(
                  [&](std::string& out) {
                    // Success maps to 0 here, the reverse of the call above.
                    return ReplaceFileBytes(ro.file, c.content, &out, InPlace::WhenNoTempFile) ? 0
                                                                                               : 1;
                  },
                  &why),
              0)
        << why;
    // Longer, shorter and empty content all come out exact, so the file is cut to the new length.
    EXPECT_EQ(testutil::firstDiff(testutil::readFile(ro.file), c.content), "");
    // Same inode and mode: the file was written where it stands.
    EXPECT_EQ(inodeOf(ro.file), inode);
    EXPECT_EQ(modeOf(ro.file), 0666u);
    EXPECT_EQ(entriesIn(ro.dir), 1u);
  }
}

TEST(ReplaceFile, InPlaceKeepsTheStreamAndStillRefusesWhatItMustNotWrite) {
  ReadOnlyDirectory ro(testutil::bytesOf("old"));
  const Bytes fresh = testutil::bytesOf("fresh bytes");
  // The stream kept is open, read-write, on the file itself.
  EXPECT_EQ(
      asOrdinaryUser([&](std::string& out) {
        FileStream kept;
        if (!ReplaceFile(
                ro.file, [&](FileStream& s) { return s.write(fresh.data(), fresh.size()); },
                kPacketBufferSize, &kept, &out, InPlace::WhenNoTempFile))
          return 1;
        const std::uint8_t mark = 'g';
        // The kept stream has the requested buffer size and the new length, 11 bytes.
        if (!kept.isOpen() || kept.bufferSize() != kPacketBufferSize || kept.size() != fresh.size())
          return 2;
        return kept.seek(0) && kept.write(&mark, 1) && kept.flush() ? 0 : 3;
      }),
      0);
  // The 'g' written through the kept stream replaced the first byte on disk.
  EXPECT_EQ(testutil::readFile(ro.file), testutil::bytesOf("gresh bytes"));

  // A write-protected file, a missing one, a write that fails: each answered as such.
  ReadOnlyDirectory locked(testutil::bytesOf("locked"), 0444);
  std::string why;
  EXPECT_EQ(asOrdinaryUser(
                [&](std::string& out) {
                  return ReplaceFileBytes(locked.file, fresh, &out, InPlace::WhenNoTempFile) ? 1
                                                                                             : 0;
                },
                &why),
            0);
  // rfind at position 0 checks that the reason starts with the write-protected text.
  EXPECT_EQ(why.rfind(locked.file + " is write-protected", 0), 0u) << why;
  EXPECT_EQ(testutil::readFile(locked.file), testutil::bytesOf("locked"));

  const std::string missing = (ro.dir / "NEW.INI").string();
  EXPECT_EQ(asOrdinaryUser(
                [&](std::string& out) {
                  return ReplaceFileBytes(missing, fresh, &out, InPlace::WhenNoTempFile) ? 1 : 0;
                },
                &why),
            0);
  // In-place writing cannot create a missing file, so it fails the same way the normal path does.
  EXPECT_EQ(why, "Cannot create a file in " + ro.dir.string() + ": Permission denied");
  EXPECT_FALSE(std::filesystem::exists(missing));

  EXPECT_EQ(asOrdinaryUser(
                [&](std::string& out) {
                  return ReplaceFile(
                             ro.file, [](FileStream&) { return false; }, kFileBufferSize, nullptr,
                             &out, InPlace::WhenNoTempFile)
                             ? 1
                             : 0;
                },
                &why),
            0);
  // A callback that answers false gives this reason when writing in place.
  EXPECT_EQ(why, "Cannot write " + ro.file + " in place");
}

}  // namespace
}  // namespace packet
