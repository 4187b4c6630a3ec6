// Reads any bytes as a stored-message (*.MSG) file and holds the record to its promises:
// reading never crashes, fails exactly for fewer than the header's 190 bytes, and what it
// reads it writes back byte for byte; a packet message built from it and exported again
// carries the same names, subject, date, nodes, nets, attribute and text.
//
// Built with clang and -fsanitize=fuzzer this is a libFuzzer target. Linked with
// replay_main.cpp (the GCC build) it runs every file named on the command line, or found
// in the directories named there: the CTest replay of the saved corpus.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DFTN_FUZZ=ON
//   cmake --build build-fuzz --target msg_record_fuzzer
//   mkdir -p work && cp tests/data/msg_corpus/* work/
//   build-fuzz/bin/msg_record_fuzzer work -max_total_time=300 -max_len=4096
// fuzz/make_msg_seeds.py rewrites the handmade seeds of tests/data/msg_corpus/.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "packet/stored_msg.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "msg_record_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  packet::TStoredMsg m;
  const bool read = packet::ReadStoredMsg(in, m);
  if (read != (size >= packet::kStoredMsgHeaderSize)) broken("read answered wrongly for the size");
  if (!read) {
    if (!(m == packet::TStoredMsg{})) broken("a failed read changed the record");
    return 0;
  }

  // read -> write -> read: the same bytes and the same record.
  const Bytes written = packet::WriteStoredMsg(m);
  if (written.size() != size || !std::equal(written.begin(), written.end(), data))
    broken("a record read and written gives other bytes");
  packet::TStoredMsg again;
  if (!packet::ReadStoredMsg(written, again) || !(again == m))
    broken("written bytes read back as another record");

  // Import, then export: the fields a packet message carries come back.
  const auto msg = packet::PktMsgFromStored(m);
  if (!msg) return 0;  // out of memory
  const std::uint32_t stamp =
      size >= 4 ? (std::uint32_t{data[0]} << 24 | data[1] << 16 | data[2] << 8 | data[3]) : 0;
  const packet::TStoredMsg out = packet::StoredMsgFromPkt(*msg, stamp);
  if (out.fromNameText() != m.fromNameText().substr(0, packet::kNameField - 1) ||
      out.toNameText() != m.toNameText().substr(0, packet::kNameField - 1) ||
      out.subjectText() != m.subjectText().substr(0, packet::kSubjectField - 1))
    broken("names or subject changed on the way through a packet message");
  if (out.dateText() != m.dateText().substr(0, packet::kDateField - 1))
    broken("the date text changed on the way through a packet message");
  if (out.origNode != m.origNode || out.destNode != m.destNode || out.origNet != m.origNet ||
      out.destNet != m.destNet || out.attribute != m.attribute)
    broken("nodes, nets or attribute changed on the way through a packet message");
  if (out.timesRead != 0 || out.cost != 0 || out.arrivedDate != 0 || out.arrivedTime != 0 ||
      out.replyTo != 0 || out.nextReply != 0)
    broken("an export carried a field it must write as 0");
  if (out.text.empty() || out.text.back() != '\0' ||
      out.text.size() != out.messageText().size() + 1)
    broken("an exported text is not the text and one NUL");
  if (out.messageText() != m.messageText())
    broken("the text changed on the way through a packet message");

  // The exported message imports as the same packet message.
  packet::TStoredMsg reread;
  if (!packet::ReadStoredMsg(packet::WriteStoredMsg(out), reread) || !(reread == out))
    broken("an exported record does not read back");
  const auto msg2 = packet::PktMsgFromStored(reread);
  if (msg2 && !(*msg2 == *msg)) broken("an exported message imports as another message");
  return 0;
}
