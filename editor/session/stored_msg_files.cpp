#include "session/stored_msg_files.h"

#include <new>

#include "packet/stored_msg.h"
#include "packet/stream.h"

namespace editor {

std::string MsgFileName(std::string name) {
  if (name.find('.') == std::string::npos) name += ".msg";
  return name;
}

bool ExportMsgFile(const packet::TPktMsg& msg, const std::string& path, std::uint32_t packedStamp,
                   std::string* why) {
  // The file replacement behind WriteStoredMsgFile refuses a name held by
  // anything but a regular file (a FIFO or device is never replaced).
  packet::TStoredMsg stored;
  try {
    stored = packet::StoredMsgFromPkt(msg, packedStamp);
  } catch (const std::bad_alloc&) {
    if (why) *why = "out of memory";
    return false;
  }
  return packet::WriteStoredMsgFile(path, stored, why);
}

int ImportMsgFile(const std::string& path, std::unique_ptr<packet::TPktMsg>& out) {
  packet::TStoredMsg stored;
  const int status = packet::ReadStoredMsgFile(path, stored);
  if (status != packet::stOk) return status;
  std::unique_ptr<packet::TPktMsg> msg = packet::PktMsgFromStored(stored);
  if (!msg) return packet::kStoredMsgNoMemory;
  out = std::move(msg);
  return packet::stOk;
}

}  // namespace editor
