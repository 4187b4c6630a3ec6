// Message parts as views into the packet's bytes: copy on change, saving after edits, and
// a packet file cut or rewritten under an open packet.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "packet/packet_bytes.h"
#include "packet/save.h"
#include "test_util.h"

namespace packet {
namespace {

using testutil::Bytes;

constexpr MsgPart kAllParts[] = {MsgPart::ToName,   MsgPart::FromName, MsgPart::Subject,
                                 MsgPart::AreaName, MsgPart::Head,     MsgPart::Body,
                                 MsgPart::Tail};

std::unique_ptr<TPktMsg> echoMsg(const std::string& subject, const std::string& body) {
  return BuildMsg(
      {.origNode = 100,
       .destNode = 200,
       .origNet = 5020,
       .destNet = 5020,
       .date = "13 Dec 26  09:05:07",
       .toName = "All",
       .fromName = "Vasily Pupkin",
       .subject = subject},
      "AREA:NET.CHAT\r\x01MSGID: 2:5020/100 1a2b3c4d\r" + body +
          "\r--- \r * Origin: here (2:5020/100)\rSEEN-BY: 5020/200\r\x01PATH: 5020/100\r");
}

// Three echomail messages, every part filled, as bytes.
Bytes threeEchoes() {
  auto pkt = TPacket::FromHeader(NewHeader({.orig = {2, 5020, 100, 0, ""},
                                            .dest = {2, 5020, 200, 0, ""},
                                            .when = {2026, 12, 13, 9, 5, 7},
                                            .baud = 2400}));
  pkt->Messages.push_back(echoMsg("One", "First text"));
  pkt->Messages.push_back(echoMsg("Two", "Second text"));
  pkt->Messages.push_back(echoMsg("Three", "Third text"));
  MemoryStream out;
  EXPECT_TRUE(pkt->Store(out));
  return out.data();
}

Bytes store(TPacket& pkt) {
  MemoryStream out;
  EXPECT_TRUE(pkt.Store(out));
  return out.data();
}

std::unique_ptr<TPacket> loadBytes(const Bytes& bytes) {
  MemoryStream in(bytes);
  auto load = TPacket::Load(in);
  EXPECT_EQ(load.msgError, msgOk);
  return std::move(load.packet);
}

// Can this file system give this process a read lease (so a packet file gets mapped)?
bool leasesWork(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
  if (ok) ::fcntl(fd, F_SETLEASE, F_UNLCK);
  ::close(fd);
  return ok;
}

// The packet file at path opened and loaded as QUAVERN does, its bytes mapped under the
// lease; null where the file system gives no lease (the packet would be read instead).
struct OpenPacket {
  FileStream stream;
  std::unique_ptr<TPacket> packet;
};
std::unique_ptr<OpenPacket> openMapped(const std::string& path) {
  if (!leasesWork(path)) return nullptr;
  auto open = std::make_unique<OpenPacket>();
  open->stream.open(path, OpenMode::OpenReadWrite, kPacketBufferSize);
  open->packet = TPacket::Load(open->stream).packet;
  const bool mapped = open->packet && !open->packet->Messages.empty() &&
                      open->packet->Messages[0]->bytes() != nullptr &&
                      open->packet->Messages[0]->bytes()->mapped();
  return mapped ? std::move(open) : nullptr;
}

void expectAllViews(const TPktMsg& m) {
  ASSERT_NE(m.bytes(), nullptr);
  for (const MsgPart part : kAllParts) {
    SCOPED_TRACE(static_cast<int>(part));
    EXPECT_FALSE(m.partOwned(part));
    EXPECT_TRUE(m.part(part).empty() || m.bytes()->contains(m.part(part)));
  }
}

TEST(MessageViews, LoadedPartsPointIntoOneCopyOfTheBytes) {
  const Bytes bytes = threeEchoes();
  auto pkt = loadBytes(bytes);
  ASSERT_TRUE(pkt);
  ASSERT_EQ(pkt->Messages.size(), 3u);
  for (const auto& m : pkt->Messages) {
    expectAllViews(*m);
    EXPECT_EQ(m->bytes(), pkt->Messages[0]->bytes());  // one copy for the whole packet
    EXPECT_FALSE(m->bytes()->mapped());                // read from memory: a buffer
  }
  const TPktMsg& m = *pkt->Messages[1];
  EXPECT_EQ(m.subject(), "Two");
  EXPECT_EQ(m.areaName(), "NET.CHAT");
  EXPECT_EQ(m.body(), "Second text\r--- \r * Origin: here (2:5020/100)\r");
  // The load made no copy of the caller's bytes' addresses: the stream is gone by now.
  EXPECT_EQ(store(*pkt), bytes);
}

// Each part in turn: replaced, it alone gets memory of its own; set back to the packet's
// bytes, it points there again; marking and copying need no copy of any part.
TEST(MessageViews, OnlyAChangedPartIsCopied) {
  const Bytes bytes = threeEchoes();
  const struct {
    MsgPart part;
    std::string text;
  } cases[] = {
      {MsgPart::ToName, "Sysop"},
      {MsgPart::FromName, "Somebody Else"},
      {MsgPart::Subject, "Re: Two"},
      {MsgPart::AreaName, "OTHER.AREA"},
      {MsgPart::Head, "\x01MSGID: 2:5020/100 00000001\r"},
      {MsgPart::Body, "A new body\r"},
      {MsgPart::Tail, "SEEN-BY: 5020/1\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.part));
    auto pkt = loadBytes(bytes);
    ASSERT_TRUE(pkt);
    TPktMsg& m = *pkt->Messages[1];
    const TPktMsg before = m;  // a copy: views too
    expectAllViews(before);
    pkt->ToggleDeleted(1);
    pkt->ToggleDeleted(1);
    expectAllViews(m);

    m.setPart(c.part, c.text);
    EXPECT_EQ(m.part(c.part), c.text);
    for (const MsgPart other : kAllParts) {
      EXPECT_EQ(m.partOwned(other), other == c.part);
      if (other != c.part) {
        EXPECT_EQ(m.part(other), before.part(other));
      }
    }
    EXPECT_FALSE(before.partOwned(c.part));  // the copy kept its view
    expectAllViews(*pkt->Messages[0]);
    expectAllViews(*pkt->Messages[2]);

    // The changed part is written; everything else as it was.
    auto again = loadBytes(store(*pkt));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->Messages.size(), 3u);
    EXPECT_EQ(again->Messages[0]->part(c.part), pkt->Messages[0]->part(c.part));
    EXPECT_EQ(again->Messages[1]->part(c.part), c.text);

    // A copy of the changed message has its own copy of the part.
    auto copy = std::make_unique<TPktMsg>(m);
    m.setPart(c.part, "x");
    EXPECT_EQ(copy->part(c.part), c.text);
    EXPECT_TRUE(copy->partOwned(c.part));

    m.setPart(c.part, before.part(c.part));
    EXPECT_FALSE(m.partOwned(c.part));
    EXPECT_EQ(m, before);
    EXPECT_EQ(store(*pkt), bytes);
  }
}

TEST(MessageViews, PartsOutliveThePacketAndMoveWithTheMessage) {
  std::unique_ptr<TPktMsg> kept;
  {
    auto pkt = loadBytes(threeEchoes());
    ASSERT_TRUE(pkt);
    pkt->Messages[0]->setSubject("Changed");
    kept = std::move(pkt->Messages[0]);
    TPktMsg moved = std::move(*pkt->Messages[1]);
    EXPECT_EQ(moved.subject(), "Two");
    EXPECT_TRUE(pkt->Messages[1]->body().empty());  // what is moved from is empty
  }
  EXPECT_EQ(kept->subject(), "Changed");
  EXPECT_EQ(kept->body(), "First text\r--- \r * Origin: here (2:5020/100)\r");
  EXPECT_EQ(kept->areaName(), "NET.CHAT");
}

// A packet loaded from its file, edited, saved the safe way, edited and saved again: each
// file is what storing the packet in memory gives, and the views keep their bytes though
// the file they were read from was replaced.
TEST(MessageViews, SavesAfterEditsAndAgainAfterTheFileWasReplaced) {
  testutil::TempDir dir;
  const std::string path = (dir / "A.PKT").string();
  const Bytes bytes = threeEchoes();
  testutil::writeFile(path, bytes);
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);
  auto load = TPacket::Load(stream);
  ASSERT_TRUE(load.packet);
  TPacket& pkt = *load.packet;
  // Mapped when a lease could be had; either way the behaviour below is the same.
  RecordProperty("mapped", pkt.Messages[0]->bytes()->mapped() ? "yes" : "no");

  pkt.Messages[0]->setBody("Edited first\r");
  pkt.Messages[2]->setSubject("Three, edited");
  pkt.ToggleDeleted(1);
  const Bytes want1 = store(pkt);
  ASSERT_TRUE(SavePacketSafely(pkt, path, stream).saved);
  EXPECT_EQ(testutil::readFile(path), want1);
  EXPECT_EQ(pkt.Messages[1]->body(), "Second text\r--- \r * Origin: here (2:5020/100)\r");

  pkt.ToggleDeleted(1);
  pkt.Messages[1]->setTail("SEEN-BY: 5020/300\r");
  const Bytes want2 = store(pkt);
  ASSERT_TRUE(SavePacketSafely(pkt, path, stream).saved);
  EXPECT_EQ(testutil::readFile(path), want2);

  // The saved file loads with the edits.
  FileStream again(path, OpenMode::OpenRead);
  auto reloaded = TPacket::Load(again);
  ASSERT_TRUE(reloaded.packet);
  ASSERT_EQ(reloaded.packet->Messages.size(), 3u);
  EXPECT_EQ(reloaded.packet->Messages[0]->body(), "Edited first\r");
  EXPECT_EQ(reloaded.packet->Messages[1]->tail(), "SEEN-BY: 5020/300\r");
  EXPECT_EQ(reloaded.packet->Messages[2]->subject(), "Three, edited");
}

enum class Change { CutInPlace, CutByChild, HeaderWrittenThroughTheStream };

// The file under an open packet is cut and rewritten with other bytes (by this process,
// by another one, or by the program's own stream): the packet keeps every byte it read,
// and saves what it held.
TEST(MessageViews, AFileCutAndRewrittenUnderAnOpenPacketChangesNothing) {
  for (const Change change :
       {Change::CutInPlace, Change::CutByChild, Change::HeaderWrittenThroughTheStream}) {
    SCOPED_TRACE(static_cast<int>(change));
    testutil::TempDir dir;
    const std::string path = (dir / "A.PKT").string();
    const Bytes bytes = threeEchoes();
    testutil::writeFile(path, bytes);
    const bool mappable = leasesWork(path);
    FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);
    auto load = TPacket::Load(stream);
    ASSERT_TRUE(load.packet);
    TPacket& pkt = *load.packet;
    PacketBytes* held = pkt.Messages[0]->bytes();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mapped(), mappable);
    const auto reference = loadBytes(bytes);

    const Bytes other(20, 'Z');
    switch (change) {
      case Change::CutInPlace:
        ASSERT_EQ(::truncate(path.c_str(), 10), 0);
        testutil::writeFile(path, other);
        break;
      case Change::CutByChild: {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
          const bool ok = fd >= 0 && ::write(fd, other.data(), other.size()) == 20;
          ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      case Change::HeaderWrittenThroughTheStream: {
        TPktHeader h = pkt.Header;
        h.DestNode = 999;
        ASSERT_TRUE(stream.seek(0) && WriteHeader(h, stream) && stream.flush());
        break;
      }
    }
    if (mappable) {
      EXPECT_TRUE(held->copiedIn());
    }
    EXPECT_FALSE(held->lost());
    // Copied while the other writer still waited: provably the bytes loaded.
    EXPECT_TRUE(held->Unchanged());
    EXPECT_FALSE(pkt.SourceChanged());
    ASSERT_EQ(pkt.Messages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(*pkt.Messages[i], *reference->Messages[i]);
    EXPECT_EQ(store(pkt), bytes);
    ASSERT_TRUE(SavePacketSafely(pkt, path, stream).saved);
    EXPECT_EQ(testutil::readFile(path), bytes);
  }
}

// The lease lost while the program could not answer (stopped past the lease-break time,
// here let go on purpose), and the file written in place meanwhile: the mapped bytes
// changed under the packet without any signal. The packet knows, and is never written
// from those bytes: not over the file (which keeps the other program's bytes), not under
// another name. A packet whose messages to be written all hold texts of their own is
// still whole and may be saved elsewhere.
TEST(MessageViews, BytesWrittenInPlaceUnderALostLeaseAreKnownAndNeverSaved) {
  testutil::TempDir dir;
  const std::string path = (dir / "A.PKT").string();
  const Bytes bytes = threeEchoes();
  testutil::writeFile(path, bytes);
  auto open = openMapped(path);
  if (!open) GTEST_SKIP() << "no read lease on this file system: not mapped";
  TPacket& pkt = *open->packet;
  FileStream& stream = open->stream;
  PacketBytes* held = pkt.Messages[0]->bytes();
  EXPECT_TRUE(held->Unchanged());  // the lease is held: nobody can have written
  EXPECT_FALSE(pkt.SourceChanged());

  held->LetLeaseGo();
  const std::size_t at = bytes.size() / 2;  // inside the second message's text
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "#####", 5, static_cast<off_t>(at)), 5);
  ::close(fd);
  Bytes changed = bytes;
  std::fill_n(changed.begin() + static_cast<std::ptrdiff_t>(at), 5, '#');
  ASSERT_EQ(testutil::readFile(path), changed);

  EXPECT_FALSE(held->Unchanged());
  EXPECT_FALSE(held->lost());
  EXPECT_TRUE(pkt.SourceChanged());
  EXPECT_FALSE(pkt.Whole());
  MemoryStream out;
  const PacketWrite stored = pkt.Store(out);
  EXPECT_FALSE(stored);
  EXPECT_EQ(stored.msgError, msgReadFailed);
  EXPECT_TRUE(out.data().empty());
  for (const std::string& target : {path, (dir / "B.PKT").string()}) {
    SCOPED_TRACE(target);
    const SaveResult saved = SavePacketSafely(pkt, target, stream);
    EXPECT_FALSE(saved.saved);
    EXPECT_EQ(saved.reason,
              "Cannot save " + target + ": messages changed in the file after loading");
  }
  EXPECT_EQ(testutil::readFile(path), changed);
  EXPECT_FALSE(std::filesystem::exists(dir / "B.PKT"));
  EXPECT_EQ(stream.status(), stOk);

  // Messages given texts of their own (as edited ones have) no longer depend on the bytes.
  for (auto& msg : pkt.Messages) {
    if (msg == pkt.Messages[1]) continue;  // stays in the bytes, but marked deleted
    for (const MsgPart part : kAllParts) msg->setPart(part, std::string(msg->part(part)));
    EXPECT_EQ(msg->sharedBytes(), nullptr);
  }
  pkt.Messages[1]->setDeleted(true);
  EXPECT_EQ(pkt.Messages[1]->sharedBytes(), held);
  EXPECT_TRUE(pkt.SourceChanged());  // the file still holds another program's bytes
  EXPECT_TRUE(pkt.Whole());
}

// A packet of a few megabytes, so that a load reads its file in several pieces: messages of
// about a kilobyte, records cut by every piece's end, and one text longer than a piece.
Bytes manyEchoes() {
  auto pkt = TPacket::FromHeader(NewHeader({.orig = {2, 5020, 100, 0, ""}}));
  for (int i = 0; i < 1600; ++i) {
    const std::size_t size = i == 1400 ? 1200 * 1024 : 600 + static_cast<std::size_t>(i % 7) * 97;
    pkt->Messages.push_back(echoMsg("Re: " + std::to_string(i), std::string(size, 'a' + i % 26)));
  }
  return store(*pkt);
}

// Where each message's record (its type word) stands in the bytes.
std::vector<std::size_t> recordOffsets(const Bytes& bytes) {
  auto pkt = loadBytes(bytes);
  std::vector<std::size_t> at;
  for (const auto& m : pkt->Messages)
    at.push_back(static_cast<std::size_t>(m->rawRecord().data() - m->bytes()->data()));
  return at;
}

// A load of the packet file (mapped) tells and holds what a load of the same bytes from
// memory does (and writes the same bytes, when it may be written).
void expectLoadedAsFromMemory(PacketLoad& file, const Bytes& bytes, bool writable = true) {
  MemoryStream in(bytes);
  PacketLoad memory = TPacket::Load(in);
  ASSERT_EQ(static_cast<bool>(file.packet), static_cast<bool>(memory.packet));
  EXPECT_EQ(file.hdrError, memory.hdrError);
  EXPECT_EQ(file.msgError, memory.msgError);
  EXPECT_EQ(file.repaired, memory.repaired);
  EXPECT_EQ(file.modified, memory.modified);
  EXPECT_EQ(file.damageAt, memory.damageAt);
  if (!memory.packet) return;
  ASSERT_EQ(file.packet->Messages.size(), memory.packet->Messages.size());
  // Written before and after being taken apart: each record as read, or as mended.
  if (writable) {
    EXPECT_EQ(testutil::firstDiff(store(*file.packet), store(*memory.packet)), "");
  }
  for (std::size_t i = 0; i < memory.packet->Messages.size(); ++i)
    ASSERT_EQ(*file.packet->Messages[i], *memory.packet->Messages[i]) << "message " << i;
  if (writable) {
    EXPECT_EQ(testutil::firstDiff(store(*file.packet), store(*memory.packet)), "");
  }
}

PacketLoad loadFile(const std::string& path, const Bytes& bytes) {
  testutil::writeFile(path, bytes);
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);
  return TPacket::Load(stream);
}

// A mapped packet file is read in pieces, and its plain records found there; whatever the
// records are, where the pieces end and however damaged the bytes, the load is that of the
// same bytes in memory.
TEST(MessageViews, AMappedFileLoadsAsItsBytesDo) {
  testutil::TempDir dir;
  const std::string path = (dir / "A.PKT").string();
  const Bytes good = manyEchoes();
  testutil::writeFile(path, good);
  if (!leasesWork(path)) GTEST_SKIP() << "no read lease on this file system: not mapped";
  const auto at = recordOffsets(good);
  ASSERT_GT(good.size(), std::size_t{2} << 20);

  // A name filling its field without its NUL, in the second half of the first piece.
  std::size_t late = 0;
  while (at[late] < 900 * 1024) ++late;
  Bytes longName = good;
  longName.insert(longName.begin() + static_cast<long>(at[late] + 34 + 3), 33, 'x');
  // The first text's NUL written after the next record's type word, past the first piece.
  std::size_t second = late;
  while (at[second] < 1100 * 1024) ++second;
  Bytes shifted = good;
  shifted.erase(shifted.begin() + static_cast<long>(at[second]) - 1);
  shifted.insert(shifted.begin() + static_cast<long>(at[second]) + 1, 0);
  Bytes badType = good;
  badType[at[second + 40]] = 7;
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"whole", good},
      {"a long name", longName},
      {"realigned", shifted},
      {"a bad type word", badType},
      {"no terminator", Bytes(good.begin(), good.end() - 2)},
      {"half a terminator", Bytes(good.begin(), good.end() - 1)},
      {"the last text without its NUL", Bytes(good.begin(), good.end() - 3)},
      {"cut inside the long text", Bytes(good.begin(), good.begin() + at[1400] + 1024 * 1024)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PacketLoad file = loadFile(path, c.bytes);
    ASSERT_TRUE(file.packet && !file.packet->Messages.empty());
    EXPECT_TRUE(file.packet->Messages[0]->bytes()->mapped());
    expectLoadedAsFromMemory(file, c.bytes);
  }

  // Bytes damaged at random: the same packet, or none, either way.
  const Bytes small = threeEchoes();
  std::mt19937 rng(2026);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    Bytes bytes = small;
    for (int e = 1 + static_cast<int>(rng() % 3); e > 0 && !bytes.empty(); --e) {
      const std::size_t where = rng() % bytes.size();
      if (rng() % 2 == 0)
        bytes[where] = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0 : rng());
      else
        bytes.erase(bytes.begin() + static_cast<long>(where));
    }
    if (bytes.empty()) continue;
    PacketLoad file = loadFile(path, bytes);
    expectLoadedAsFromMemory(file, bytes);
  }
}

// The lease broken before the load has read the mapped bytes (another program writes the
// file in place): the break copies the bytes in first, so the packet is loaded from them and
// not from what the file holds now; and as nothing proves those are the bytes of the file as
// it was, the packet is never saved over the file.
TEST(MessageViews, ALeaseBrokenBeforeTheBytesAreReadLoadsThemAndNeverSavesOverTheFile) {
  testutil::TempDir dir;
  const std::string path = (dir / "A.PKT").string();
  const Bytes bytes = manyEchoes();
  testutil::writeFile(path, bytes);
  if (!leasesWork(path)) GTEST_SKIP() << "no read lease on this file system: not mapped";
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);
  BytesRef mapped(PacketBytes::MapFile(stream));
  ASSERT_TRUE(mapped && mapped->mapped());

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY);  // waits for the lease to be let go
    const std::string other(4096, 'Z');
    bool ok = fd >= 0;
    for (off_t at = 1 << 20; ok && at < (2 << 20); at += 1 << 18)
      ok = ::pwrite(fd, other.data(), other.size(), at) == 4096;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(mapped->copiedIn());
  const Bytes changed = testutil::readFile(path);
  ASSERT_NE(changed, bytes);

  BytesStream in(mapped);
  PacketLoad load = TPacket::Load(in);
  expectLoadedAsFromMemory(load, bytes, false);
  TPacket& pkt = *load.packet;
  EXPECT_TRUE(pkt.SourceChanged());
  EXPECT_FALSE(pkt.Whole());
  const SaveResult saved = SavePacketSafely(pkt, path, stream);
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(saved.reason, "Cannot save " + path + ": messages changed in the file after loading");
  EXPECT_EQ(testutil::readFile(path), changed);
}

TEST(Checksum, EveryChangedBitAndTheLengthCount) {
  Bytes data(1001);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const auto sum = [](const Bytes& b) {
    return Checksum(reinterpret_cast<const char*>(b.data()), b.size());
  };
  const std::uint64_t base = sum(data);
  EXPECT_EQ(sum(data), base);
  for (std::size_t i = 0; i < data.size(); ++i)
    for (int bit = 0; bit < 8; bit += 3) {
      Bytes flipped = data;
      flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
      ASSERT_NE(sum(flipped), base) << "byte " << i << " bit " << bit;
    }
  Bytes longer = data;
  longer.push_back(0);
  EXPECT_NE(sum(longer), base);
  EXPECT_NE(Checksum("", 0), Checksum("\0", 1));

  // Taken piece by piece, as a load reads the bytes, the sum is the same.
  for (const std::size_t cut : {0, 32, 64, 992}) {
    ChecksumRun run;
    const auto* chars = reinterpret_cast<const char*>(data.data());
    run.blocks(chars, cut);
    run.blocks(chars + cut, 992 - cut);
    EXPECT_EQ(run.finish(chars + 992, data.size() - 992, data.size()), base) << cut;
  }
}

// Mapped bytes count as unchanged once their lease is gone only with the sum given while
// the lease held; a sum given after the lease went is not taken.
TEST(MessageViews, MappedBytesAreJudgedByTheSumGivenUnderTheLease) {
  testutil::TempDir dir;
  const std::string path = (dir / "A.PKT").string();
  const Bytes bytes = threeEchoes();
  testutil::writeFile(path, bytes);
  if (!leasesWork(path)) GTEST_SKIP() << "no read lease on this file system: not mapped";
  const std::uint64_t sum = Checksum(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  FileStream stream(path, OpenMode::OpenReadWrite, kPacketBufferSize);
  enum class Given { UnderTheLease, AfterIt, Never };
  for (const Given given : {Given::UnderTheLease, Given::AfterIt, Given::Never}) {
    SCOPED_TRACE(static_cast<int>(given));
    BytesRef mapped(PacketBytes::MapFile(stream));
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->Unchanged());  // the lease holds
    if (given == Given::UnderTheLease) mapped->SetLoadSum(sum);
    mapped->CopyIn();
    if (given == Given::AfterIt) mapped->SetLoadSum(sum);
    EXPECT_EQ(mapped->Unchanged(), given == Given::UnderTheLease);
  }
}

// Should the file be cut all the same while no lease guards it (the program stopped past
// the system's lease-break time), the vanished bytes read as zeros instead of ending the
// program, and the packet refuses to be saved rather than write them.
TEST(MessageViews, BytesLostFromUnderThePacketAreNeverSaved) {
  testutil::TempDir dir;
  const std::string path = (dir / "A.PKT").string();
  Bytes bytes = threeEchoes();
  const std::size_t fill = 3 * 4096;  // a long last body, so whole pages vanish
  {
    auto pkt = loadBytes(bytes);
    pkt->Messages[2]->setBody(std::string(fill, 'b') + "\r");
    bytes = store(*pkt);
  }
  testutil::writeFile(path, bytes);
  auto open = openMapped(path);
  if (!open) GTEST_SKIP() << "no read lease on this file system: not mapped";
  TPacket& pkt = *open->packet;
  FileStream& stream = open->stream;
  PacketBytes* held = pkt.Messages[2]->bytes();
  // The message as shown before the cut (a message is taken apart when first looked at).
  const std::string_view body = pkt.Messages[2]->body();
  held->LetLeaseGo();
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);

  ASSERT_EQ(body.size(), fill + 1);
  EXPECT_EQ(body[fill - 1], '\0');  // read as zero, not a bus error
  EXPECT_TRUE(held->lost());
  EXPECT_TRUE(pkt.SourceChanged());

  MemoryStream out;
  EXPECT_EQ(pkt.Store(out).msgError, msgReadFailed);
  EXPECT_TRUE(out.data().empty());
  const Bytes cut = testutil::readFile(path);
  // The reason names the packet, not a temporary file that was never made.
  const SaveResult refused = SavePacketSafely(pkt, path, stream);
  EXPECT_FALSE(refused.saved);
  EXPECT_EQ(refused.reason, "Cannot save " + path + ": messages changed in the file after loading");
  EXPECT_EQ(testutil::readFile(path), cut);
}

}  // namespace
}  // namespace packet
