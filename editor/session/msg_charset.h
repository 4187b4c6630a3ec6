// A new message's character set, named in its head.
#pragma once

#include "packet/charset.h"
#include "packet/pkt_msg.h"

namespace editor {

// Puts set.chrsLine() at the end of the message's head when its names, subject or text
// (head, body, tail) hold a byte above 127 and no CHRS (or CHARSET) line names a set
// already. A message of ASCII alone names none.
void NameCharsetOfNewMsg(packet::TPktMsg& msg, const packet::Charset& set);

}  // namespace editor
