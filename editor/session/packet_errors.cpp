/*
 * Turns the packet library's stream statuses, header codes and message codes into the lines of an
 * error box, then joins those lines with the file's name into one text. PacketErrorText and
 * MessageErrorText each choose the lines through their own switch and pass them to boxText, which
 * lays the box out.
 */
#include "session/packet_errors.h"

#include "packet/error_codes.h"
#include "packet/stream.h"

namespace editor {

namespace {

// Each line gets a leading byte 3 and a closing CR, and the file name comes last with its own byte
// 3 and no CR: lines {"A", "B"} with "C:\pkt\x.pkt" give "\x03A\r\x03B\r\x03x.pkt".
std::string boxText(const std::vector<std::string>& lines, std::string_view fileName) {
  // Both separators are searched for, so either kind of path loses its directory; a name with
  // neither is kept whole.
  const auto cut = fileName.find_last_of("\\/");
  if (cut != std::string_view::npos) fileName.remove_prefix(cut + 1);
  std::string text;
  for (const auto& line : lines) text += "\x03" + line + "\r";
  text += "\x03";
  text += fileName;
  return text;
}

}  // namespace

// Stream statuses and header codes share one switch, so a file that would not open and a damaged
// header are reported through the same call.
std::vector<std::string> PacketErrorLines(int code) {
  switch (code) {
    case packet::stAccessDenied:
      return {"File Access denied"};
    case packet::stCannotOpen:
      return {"Error opening file"};
    case packet::stReadPastEnd:
      return {"Read beyond end of stream"};
    case packet::hdrNoMemory:
      return {"Not enough memory"};
    case packet::hdrBadType:
      return {"Unknown packet type"};
    case packet::hdrTooShort:
      return {"Packet header damaged!", "Or this is not a packet."};
    case packet::hdrNoSource:
      return {"End of packet lost"};
    case packet::hdrReadFailed:
      return {"Can't read packet header"};
    case packet::hdrWriteFailed:
      return {"Can't save packet header"};
    default:
      return {"Unknown error ocurred!"};
  }
}

std::vector<std::string> MessageErrorLines(int code) {
  switch (code) {
    case packet::msgNoMemory:
      return {"Not enough memory"};
    case packet::msgBadType:
      return {"Unknown message type"};
    case packet::msgDamaged:
      return {"Message header damaged"};
    case packet::msgReadFailed:
      return {"Can't read message header"};
    case packet::msgWriteFailed:
      return {"Can't save message"};
    default:
      return {"Unknown error ocurred!"};
  }
}

std::string PacketErrorText(int code, std::string_view fileName) {
  return boxText(PacketErrorLines(code), fileName);
}

std::string MessageErrorText(int code, std::string_view fileName) {
  return boxText(MessageErrorLines(code), fileName);
}

}  // namespace editor
