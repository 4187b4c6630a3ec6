/*
 * Adds a charset line to a new message's head only when some field holds a byte above 127 and no
 * set is named yet.
 */
#include "session/msg_charset.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace editor {

namespace {

bool HasHighByte(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 127; });
}

}  // namespace

void NameCharsetOfNewMsg(packet::TPktMsg& msg, const packet::Charset& set) {
  if (packet::ChrsIdentifier(msg)) return;
  if (!HasHighByte(msg.fromName()) && !HasHighByte(msg.toName()) && !HasHighByte(msg.subject()) &&
      !HasHighByte(msg.head()) && !HasHighByte(msg.body()) && !HasHighByte(msg.tail()))
    return;
  std::string head(msg.head());
  // A last head line without an end gets a CR first, so the charset line stands on its own line.
  if (!head.empty() && head.back() != '\r' && head.back() != '\n') head += '\r';
  head += set.chrsLine();
  msg.setHead(head);
}

}  // namespace editor
