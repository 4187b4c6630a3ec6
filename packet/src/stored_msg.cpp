#include "packet/stored_msg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "packet/byte_io.h"
#include "packet/error_codes.h"
#include "packet/file_stream.h"
#include "packet/regular_file.h"
#include "packet/save.h"

namespace packet {

namespace {

// The header's field bytes from a field of the packet message, its text then NULs.
template <std::size_t N>
void putField(std::array<char, N>& field, std::string_view text) {
  field.fill('\0');
  for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = text[i];
}

bool readHeader(ByteReader& r, TStoredMsg& m) {
  return r.chars(m.fromName) && r.chars(m.toName) && r.chars(m.subject) && r.chars(m.dateTime) &&
         r.u16le(m.timesRead) && r.u16le(m.destNode) && r.u16le(m.origNode) && r.u16le(m.cost) &&
         r.u16le(m.origNet) && r.u16le(m.destNet) && r.u16le(m.writtenDate) &&
         r.u16le(m.writtenTime) && r.u16le(m.arrivedDate) && r.u16le(m.arrivedTime) &&
         r.u16le(m.replyTo) && r.u16le(m.attribute) && r.u16le(m.nextReply);
}

// Reads exactly n bytes; false on a read error or an early end of the file.
bool readFully(int fd, void* dst, std::size_t n) {
  auto* p = static_cast<std::uint8_t*>(dst);
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool ReadStoredMsg(std::span<const std::uint8_t> bytes, TStoredMsg& out) {
  if (bytes.size() < kStoredMsgHeaderSize) return false;
  TStoredMsg m;
  ByteReader r{bytes};
  if (!readHeader(r, m)) return false;  // cannot happen: the size was checked
  const auto rest = bytes.subspan(kStoredMsgHeaderSize);
  m.text.assign(reinterpret_cast<const char*>(rest.data()), rest.size());
  out = std::move(m);
  return true;
}

std::vector<std::uint8_t> WriteStoredMsg(const TStoredMsg& m) {
  ByteWriter w;
  w.chars(m.fromName);
  w.chars(m.toName);
  w.chars(m.subject);
  w.chars(m.dateTime);
  for (std::uint16_t v :
       {m.timesRead, m.destNode, m.origNode, m.cost, m.origNet, m.destNet, m.writtenDate,
        m.writtenTime, m.arrivedDate, m.arrivedTime, m.replyTo, m.attribute, m.nextReply})
    w.u16le(v);
  w.chars(m.text);
  return w.take();
}

int ReadStoredMsgFile(const std::string& path, TStoredMsg& out) {
  // Only a regular file holds a stored message. Opening a FIFO would wait for a writer
  // that never comes, and a device could be read for ever.
  const int fd = OpenRegularFile(path);
  if (fd < 0) return errno == EACCES || errno == EPERM ? stAccessDenied : stCannotOpen;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return stCannotOpen;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // Refused before a byte is read: no message could hold that much.
  if (size > kStoredMsgHeaderSize + kMaxStoredMsgText) return kStoredMsgTooLarge;
  std::uint8_t header[kStoredMsgHeaderSize];
  if (!readFully(fd, header, sizeof header)) return stReadPastEnd;
  TStoredMsg m;
  ByteReader r{std::span<const std::uint8_t>(header, sizeof header)};
  if (!readHeader(r, m)) return stReadPastEnd;
  try {
    m.text.resize(static_cast<std::size_t>(size - kStoredMsgHeaderSize));
  } catch (const std::bad_alloc&) {
    return kStoredMsgNoMemory;
  } catch (const std::length_error&) {
    return kStoredMsgNoMemory;
  }
  // A file that shrank meanwhile reads as a read failure, as a short header does.
  if (!readFully(fd, m.text.data(), m.text.size())) return stReadPastEnd;
  out = std::move(m);
  return stOk;
}

bool WriteStoredMsgFile(const std::string& path, const TStoredMsg& msg, std::string* why) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = WriteStoredMsg(msg);
  } catch (const std::bad_alloc&) {
    if (why) *why = "out of memory";
    return false;
  }
  return ReplaceFileBytes(path, bytes, why);
}

TStoredMsg StoredMsgFromPkt(const TPktMsg& msg, std::uint32_t packedStamp) {
  TStoredMsg m;
  putField(m.fromName, msg.fromName());
  putField(m.toName, msg.toName());
  putField(m.subject, msg.subject());
  const auto& fixed = msg.fixedHdr();
  for (std::size_t i = 0; i < kDateField; ++i)
    m.dateTime[i] = static_cast<char>(fixed[kFixedHdrSize - kDateField + i]);
  m.destNode = msg.destNode();
  m.origNode = msg.origNode();
  m.origNet = msg.origNet();
  m.destNet = msg.destNet();
  // Stored as SwapHalves(packedStamp) little-endian: the date's word first.
  const std::uint32_t swapped = SwapHalves(packedStamp);
  m.writtenDate = static_cast<std::uint16_t>(swapped & 0xFFFF);
  m.writtenTime = static_cast<std::uint16_t>(swapped >> 16);
  m.attribute = msg.attribute();
  if (!msg.areaName().empty()) {
    m.text += "AREA:";
    m.text += msg.areaName();
    m.text += msg.areaEnd();
  }
  m.text += msg.head();
  m.text += msg.body();
  m.text += msg.tail();
  m.text += '\0';
  return m;
}

MsgFields StoredMsgFields(const TStoredMsg& m) {
  MsgFields f;
  f.origNode = m.origNode;
  f.destNode = m.destNode;
  f.origNet = m.origNet;
  f.destNet = m.destNet;
  f.attribute = m.attribute;
  f.date = std::string(m.dateText());
  f.toName = std::string(m.toNameText());
  f.fromName = std::string(m.fromNameText());
  f.subject = std::string(m.subjectText());
  return f;
}

std::unique_ptr<TPktMsg> PktMsgFromStored(const TStoredMsg& m) {
  return BuildMsg(StoredMsgFields(m), m.messageText());
}

}  // namespace packet
