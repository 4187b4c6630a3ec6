/*
 * Builds the messages pane's texts from one packet message: the fixed-width from/to list line, the
 * address line, the counter and its columns, and the subject and area lines, with names cut at
 * their first NUL.
 */
#include "session/msg_list_model.h"

#include <algorithm>

namespace editor {

namespace {

// Up to the first NUL, at most `max` characters.
std::string fieldText(std::string_view s, std::size_t max) {
  s = s.substr(0, std::min(s.find('\0'), s.size()));
  return std::string(s.substr(0, max));
}

void putName(std::string& line, std::size_t at, std::string_view name) {
  const std::string shown = fieldText(name, kMsgListNameWidth);
  line.replace(at, shown.size(), shown);
}

}  // namespace

std::string MsgListLine(const packet::TPktMsg& msg) {
  std::string line(kMsgListLineWidth, ' ');
  line[kMsgListSplit] = kBoxVertical;
  if (msg.deleted()) line[0] = '*';
  putName(line, 1, msg.fromName());
  putName(line, kMsgListSplit + 2, msg.toName());
  return line;
}

std::string MsgAddressLine(const packet::TPktMsg& msg) {
  std::string line;
  if (msg.orig().Zone != 0) line = packet::FormatFtnAddr(msg.orig());
  if (line.size() < kAddressLineSplit) line.resize(kAddressLineSplit, ' ');
  if (msg.dest().Zone != 0) line += packet::FormatFtnAddr(msg.dest());
  return line;
}

std::string MsgCounterText(int current, std::size_t count) {
  // Current index 2 of 10 shows " 3/10"; with count 0 the index is shown unchanged.
  const int shown = count > 0 ? current + 1 : current;
  std::string text = " ";
  text += std::to_string(shown);
  text += '/';
  text += std::to_string(count);
  return text;
}

CounterColumns MsgCounterColumns(std::size_t textLength, int paneWidth) {
  constexpr int kLeft = 65;
  // Width counts one column past the text: " 3/10" in 80 columns spans 65 to 71, while a
  // 16-character text would end at 82, so it moves to 63 through 80.
  const int width = static_cast<int>(textLength) + 1;
  if (kLeft + width <= paneWidth) return {kLeft, kLeft + width};
  return {std::max(0, paneWidth - width), paneWidth};
}

std::string MsgSubjectText(const packet::TPktMsg& msg) {
  return fieldText(msg.subject(), kDetailTextMax);
}

std::string MsgAreaText(const packet::TPktMsg& msg) {
  return fieldText(msg.areaText(), kDetailTextMax);
}

int LastMsgIndexFor(std::size_t count) {
  // One message or none both give 0.
  return count >= 2 ? static_cast<int>(count) - 1 : 0;
}

}  // namespace editor
