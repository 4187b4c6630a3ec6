// Loads any bytes as a packet and holds the library to its promises: loading never
// crashes, and what it writes it reads back. A packet that loads is stored, loaded again
// and stored again: the second load must give the same messages and the second store the
// same bytes. Deleted marks and odd packet-date texts are put through the same round trip.
//
// Built with clang and -fsanitize=fuzzer this is a libFuzzer target. Linked with
// replay_main.cpp (the GCC build) it runs every file named on the command line, or found
// in the directories named there: the CTest replay of the saved corpora.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DFTN_FUZZ=ON
//   cmake --build build-fuzz --target packet_load_fuzzer
//   mkdir -p work && cp tests/data/corpus/* work/
//   build-fuzz/bin/packet_load_fuzzer work -max_total_time=600 -max_len=65536
//       -rss_limit_mb=2048 -malloc_limit_mb=256        (all on one line)
// A crasher goes into tests/data/crashers/ under a name that says what it broke, and
// stays there; fuzz/make_seeds.py rewrites the handmade seeds of tests/data/corpus/.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packet/error_codes.h"
#include "packet/file_stream.h"
#include "packet/memory_stream.h"
#include "packet/packet.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "packet_load_fuzzer: %s\n", what);
  std::abort();
}

bool sameMessage(const packet::TPktMsg& a, const packet::TPktMsg& b) {
  return a.fixedHdr() == b.fixedHdr() && a.toName() == b.toName() && a.fromName() == b.fromName() &&
         a.subject() == b.subject() && a.body() == b.body() && a.head() == b.head() &&
         a.tail() == b.tail() && a.deleted() == b.deleted() && a.areaText() == b.areaText() &&
         a.orig() == b.orig() && a.dest() == b.dest() && a.flagsArray() == b.flagsArray() &&
         a.areaName() == b.areaName() && a.areaEnd() == b.areaEnd();
}

// The messages of `want` that are not marked deleted, in order, against all of `got`.
bool sameMessages(const packet::TPacket& got, const packet::TPacket& want) {
  std::size_t i = 0;
  for (const auto& m : want.Messages) {
    if (m->deleted()) continue;
    if (i >= got.Messages.size() || !sameMessage(*got.Messages[i], *m)) return false;
    ++i;
  }
  return i == got.Messages.size();
}

Bytes store(packet::TPacket& pkt) {
  packet::MemoryStream out;
  if (!pkt.Store(out)) broken("storing into memory failed");
  return out.data();
}

// Loads bytes this library wrote: they must load whole, without repair or error.
std::unique_ptr<packet::TPacket> reload(const Bytes& bytes) {
  packet::MemoryStream in{bytes};
  auto again = packet::TPacket::Load(in);
  if (!again.packet) broken("a stored packet does not load");
  if (again.repaired || again.modified) broken("a stored packet needed repair");
  if (again.hdrError != packet::hdrOk || again.msgError != packet::msgOk)
    broken("a stored packet loads with an error code");
  return std::move(again.packet);
}

// Store, load, store: the same messages and the same bytes.
void roundTrip(packet::TPacket& pkt) {
  const Bytes first = store(pkt);
  auto again = reload(first);
  if (!sameMessages(*again, pkt)) broken("a stored packet loads with other messages");
  if (store(*again) != first) broken("a packet stored twice gives other bytes");
}

constexpr packet::MsgPart kParts[] = {packet::MsgPart::ToName,  packet::MsgPart::FromName,
                                      packet::MsgPart::Subject, packet::MsgPart::AreaName,
                                      packet::MsgPart::Head,    packet::MsgPart::Body,
                                      packet::MsgPart::Tail};

// Every part of a loaded message points into the packet's bytes, none into the caller's
// memory, and none has memory of its own.
void checkViews(const packet::TPacket& pkt, const std::uint8_t* data, std::size_t size) {
  const auto* from = reinterpret_cast<const char*>(data);
  for (const auto& m : pkt.Messages) {
    if (m->bytes() == nullptr) broken("a loaded message without the packet's bytes");
    for (const auto part : kParts) {
      const std::string_view text = m->part(part);
      if (m->partOwned(part)) broken("a loaded part was copied");
      if (text.empty()) continue;
      if (!m->bytes()->contains(text)) broken("a loaded part points outside the packet's bytes");
      if (text.data() < from + size && text.data() + text.size() > from)
        broken("a loaded part points into the caller's memory");
    }
  }
}

// Copy on change: one part of a copy of each message, chosen by the input, is replaced
// by text from the input; that part alone gets memory of its own and changes, the
// original keeps its bytes, and the changed packet goes through the round trip.
void changeParts(const packet::TPacket& pkt, const std::uint8_t* data, std::size_t size) {
  auto changed = packet::TPacket::FromHeader(pkt.Header);
  for (std::size_t i = 0; i < pkt.Messages.size(); ++i) {
    const packet::TPktMsg& original = *pkt.Messages[i];
    auto copy = std::make_unique<packet::TPktMsg>(original);
    if (!(*copy == original)) broken("a copied message differs");
    const packet::MsgPart part = kParts[data[i % size] % std::size(kParts)];
    const std::size_t take = std::min<std::size_t>(size, 1 + data[(i + 1) % size]);
    std::string text(reinterpret_cast<const char*>(data), take);
    std::erase(text, '\0');  // a NUL would end the message's text on disk
    if (part <= packet::MsgPart::Subject) text.resize(std::min<std::size_t>(text.size(), 35));
    copy->setPart(part, text);
    if (copy->part(part) != text) broken("a replaced part does not read back");
    if (copy->partOwned(part) == text.empty())  // an empty part needs no memory
      broken("a part replaced from elsewhere is not copied");
    for (const auto other : kParts) {
      if (other == part) continue;
      if (copy->partOwned(other) || copy->part(other) != original.part(other))
        broken("replacing one part touched another");
    }
    // A part set to bytes of the packet is pointed to again, not copied.
    copy->setPart(part, original.part(part));
    if (copy->partOwned(part) && !original.part(part).empty())
      broken("a part of the packet's own bytes was copied");
    if (!(*copy == original)) broken("a part set back differs");
    copy->setPart(part, text);
    changed->Messages.push_back(std::move(copy));
  }
  const Bytes first = store(*changed);
  auto again = reload(first);
  if (store(*again) != first) broken("a changed packet stored twice gives other bytes");
}

// The same bytes in a file, loaded as QUAVERN opens a packet (mapped under a lease where the
// file system gives one, and then read in pieces): the load tells and holds what the load
// from memory did.
void loadAsFile(const std::uint8_t* data, std::size_t size, const packet::PacketLoad& want) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                           "/packet_load_fuzzer." + std::to_string(::getpid());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;  // no room for the file: nothing to compare
  const bool written = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!written) return;
  packet::FileStream file(path, packet::OpenMode::OpenReadWrite, packet::kPacketBufferSize);
  auto got = packet::TPacket::Load(file);
  file.close();
  ::unlink(path.c_str());  // the loaded bytes stay, mapped or copied
  if (got.hdrError != want.hdrError || got.msgError != want.msgError ||
      got.repaired != want.repaired || got.damageAt != want.damageAt ||
      static_cast<bool>(got.packet) != static_cast<bool>(want.packet))
    broken("a packet file loads other than its bytes in memory");
  if (!got.packet) return;
  if (!sameMessages(*got.packet, *want.packet) || store(*got.packet) != store(*want.packet))
    broken("a packet file loads with other messages than its bytes in memory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  packet::MemoryStream in{std::span<const std::uint8_t>(data, size)};
  auto loaded = packet::TPacket::Load(in);
  if ((loaded.hdrError != packet::hdrOk || loaded.msgError != packet::msgOk || loaded.repaired) &&
      loaded.damageAt > size)
    broken("damage found past the end of the bytes");
  if (loaded.repaired != loaded.modified) broken("repaired without modified, or the reverse");
  loadAsFile(data, size, loaded);
  if (!loaded.packet) {
    if (loaded.hdrError == packet::hdrOk) broken("no packet and no header error");
    return 0;
  }
  if (loaded.hdrError != packet::hdrOk) broken("a packet with a header error");
  packet::TPacket& pkt = *loaded.packet;
  // Messages are written from their records' bytes until something takes them apart; taken
  // apart, they are written from their parts: both give the same bytes.
  const Bytes asRead = store(pkt);
  checkViews(pkt, data, size);  // takes every message apart
  if (store(pkt) != asRead) broken("a message taken apart is written other than as read");
  roundTrip(pkt);
  const Bytes before = store(pkt);
  changeParts(pkt, data, size);
  if (store(pkt) != before) broken("changing copies of the messages changed the packet");

  // A packet that loaded whole, without repair, stores every message byte as it was read,
  // up to its terminator. Only a name or subject that filled its field may have lost the
  // byte that stood in place of its NUL.
  if (!loaded.repaired && loaded.msgError == packet::msgOk) {
    bool fieldsFilled = false;
    for (const auto& m : pkt.Messages)
      fieldsFilled = fieldsFilled || m->toName().size() == packet::kNameField - 1 ||
                     m->fromName().size() == packet::kNameField - 1 ||
                     m->subject().size() == packet::kSubjectField - 1;
    const Bytes stored = store(pkt);
    if (!fieldsFilled &&
        (stored.size() > size || !std::equal(stored.begin() + packet::kPktHeaderSize, stored.end(),
                                             data + packet::kPktHeaderSize)))
      broken("a packet that loaded whole is not stored with its own message bytes");
  }

  // Deleted marks, chosen by the input's bytes: marked messages are left out, and
  // toggling twice changes nothing.
  const std::size_t count = pkt.Messages.size();
  if (pkt.ToggleDeleted(count)) broken("toggled a message past the end");
  for (std::size_t i = 0; i < count; ++i)
    if (data[i % size] & 1) pkt.ToggleDeleted(i);
  roundTrip(pkt);
  for (std::size_t i = 0; i < count; ++i) pkt.ToggleDeleted(i);
  roundTrip(pkt);
  for (std::size_t i = 0; i < count; ++i) pkt.ToggleDeleted(i);

  // A packet date from the tail of the input, taken as text.
  const std::size_t take = size < 40 ? size : 40;
  const std::string_view text(reinterpret_cast<const char*>(data + size - take), take);
  packet::SetPacketDate(pkt, text);
  roundTrip(pkt);
  auto dated = reload(store(pkt));
  const auto& h = dated->Header;
  if (h.Year != pkt.Header.Year || h.Month != pkt.Header.Month || h.Day != pkt.Header.Day ||
      h.Hour != pkt.Header.Hour || h.Minute != pkt.Header.Minute || h.Second != pkt.Header.Second)
    broken("the packet date does not read back");
  return 0;
}
