// The texts of the messages pane, without any view: the list line of a
// message, the address line, the counter and the subject and area lines.
#pragma once

#include <cstddef>
#include <string>

#include "packet/packet.h"

namespace editor {

inline constexpr std::size_t kMsgListLineWidth = 74;
inline constexpr std::size_t kMsgListSplit = 37;  // 0-based column of the "│"
inline constexpr std::size_t kMsgListNameWidth = 35;
inline constexpr std::size_t kAddressLineSplit = 38;
inline constexpr std::size_t kDetailTextMax = 72;
inline constexpr char kBoxVertical = '\xB3';

// 74 columns: "*" in the first when the message is marked deleted, the
// from-name in columns 2 to 36, "│" in 38, the to-name in 40 to 74.
std::string MsgListLine(const packet::TPktMsg& msg);

// The origin address (when its zone is not 0) padded to 38 columns, then the
// destination address (when its zone is not 0).
std::string MsgAddressLine(const packet::TPktMsg& msg);

// " 3/10": the 1-based position of the current message and the count. An
// empty packet shows " 0/0" (current index as it is, normally 0).
std::string MsgCounterText(int current, std::size_t count);

// The counter's columns on the pane's top line, [left, right): from column 65 to one past
// its text (66 + its length). A counter that would run past the pane's right edge (a
// million messages and more in 80 columns) moves left until it ends there.
struct CounterColumns {
  int left = 0;
  int right = 0;
};
CounterColumns MsgCounterColumns(std::size_t textLength, int paneWidth);

// Subject and area name, up to 72 characters before the first NUL.
std::string MsgSubjectText(const packet::TPktMsg& msg);
std::string MsgAreaText(const packet::TPktMsg& msg);

// The highest index the viewer may step to: count - 1 from two messages on.
int LastMsgIndexFor(std::size_t count);

}  // namespace editor
