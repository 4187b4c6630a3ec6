/*
 * Turns product-code source lines into database bytes. addLine drops a trailing CR, cuts the line
 * to 255 characters, normalises its blanks and classifies it; only Other lines met after a '{' and
 * before a '}' reach compileItem. compileItem checks for four hex digits and a blank in the fifth
 * position, reports each fault to the console sink, and appends two code bytes, a length byte and
 * the name. The constructor lays down the signature and finish appends the trailer, so every
 * addLine call must come between the two.
 */
#include "codemill/compiler.h"

#include <utility>

#include "packet/console_text.h"

namespace codemill {
namespace {

constexpr char kSpinner[] = {'/', '-', '\\', '|'};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A digit that failed the check still yields a byte; the run then fails anyway.
std::uint8_t hexByte(char high, char low) {
  const int h = hexValue(high), l = hexValue(low);
  // A non-digit counts as 0, so hexByte('1', 'G') gives 1 << 4 | 0 = 0x10.
  return static_cast<std::uint8_t>((h < 0 ? 0 : h) << 4 | (l < 0 ? 0 : l));
}

// Columns an ASCII byte of a source line takes once its control bytes are written out
// ("\e", "\x07"); other bytes count one, as before.
std::size_t shownWidth(char c) {
  if (static_cast<unsigned char>(c) >= 0x80) return 1;
  // The width is the length of the single byte's ConsoleText rendering, so ESC shown as "\e" takes
  // two columns and its caret padding grows by one.
  return packet::ConsoleText(std::string_view(&c, 1)).size();
}

}  // namespace

std::string normaliseLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') continue;
    // A blank is dropped only after a kept blank, so leading blanks collapse to one and such a
    // line is classed Blank, never an item.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

LineKind classifyLine(std::string_view s) {
  // Comments are tested first, so "//{" is a comment and not a block start.
  if (s.starts_with("//") || s.starts_with("/*") || s.starts_with(";")) return LineKind::Comment;
  if (s.starts_with("{")) return LineKind::BlockStart;
  if (s.starts_with("}")) return LineKind::BlockEnd;
  if (s.empty() || s.front() == ' ') return LineKind::Blank;
  return LineKind::Other;
}

Compiler::Compiler(Sink console, bool spinner) : console_{std::move(console)}, spinner_{spinner} {
  bytes_.assign(kSignature.begin(), kSignature.end());
}

void Compiler::say(std::string_view text) {
  if (console_) console_(text);
}

void Compiler::addLine(std::string_view raw) {
  // The CR goes before the cut, so a CR just past 255 kept characters never lands in the line.
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  if (raw.size() > kMaxLineLength) raw = raw.substr(0, kMaxLineLength);
  // Every line counts, comments and blanks included, so messages name the true source line.
  ++lineNumber_;
  if (spinner_) {
    // Back to the row's start, keep the first column blank, turn the spinner.
    const char spin[] = {'\r', ' ', kSpinner[(lineNumber_ - 1) % 4]};
    say(std::string_view{spin, sizeof spin});
  }
  const std::string line = normaliseLine(raw);
  switch (classifyLine(line)) {
    case LineKind::Comment:
    case LineKind::Blank:
      return;
    case LineKind::BlockStart:
      blockStarted_ = true;
      return;
    case LineKind::BlockEnd:
      blockEnded_ = true;
      return;
    case LineKind::Other:
      // A '{' after the '}' does not reopen the block, because blockEnded_ stays set.
      if (blockStarted_ && !blockEnded_) compileItem(line);
      return;
  }
}

void Compiler::compileItem(const std::string& line) {
  // The line is shown with its control bytes written out; the carets stay under the
  // characters they mark.
  const std::string shown = packet::ConsoleText(line);
  std::string marker = " ";
  int bad = 0;
  // Each of the four positions that is missing or not hex adds one error and a caret. For "12G4
  // Name" the marker is " " + "  ^ ", and the error count rises by 1.
  for (std::size_t i = 0; i < 4; ++i) {
    const bool digit = i < line.size() && hexValue(line[i]) >= 0;
    marker.push_back(digit ? ' ' : '^');
    if (i < line.size()) marker.append(shownWidth(line[i]) - 1, ' ');
    if (!digit) ++bad;
  }
  const std::string number = std::to_string(lineNumber_);
  if (bad > 0) {
    errors_ += static_cast<std::uint32_t>(bad);
    std::string message =
        "Error in line " + number + "\n'" + shown + "'\n" + marker + " (not heximal symbol)";
    if (message.size() > kMaxMessageLength) message.resize(kMaxMessageLength);
    say(message + "\n");
  }
  // This test is independent of the digit test, so "12G4 Name" still becomes an item; its earlier
  // error keeps the run from succeeding.
  if (line.size() < 5 || line[4] != ' ') {
    // For the line "AB", column stays 5, putting the caret one place past the last shown
    // character.
    std::size_t column = 5;  // under position 5, behind the opening quote
    for (std::size_t i = 0; i < 4 && i < line.size(); ++i) column += shownWidth(line[i]) - 1;
    say("Syntax error in line " + number + "\n'" + shown + "'\n" + std::string(column, ' ') +
        "^ (space expected)\n");
    ++errors_;
    return;
  }
  ++items_;
  const std::string_view name = std::string_view{line}.substr(5);
  bytes_.push_back(hexByte(line[0], line[1]));
  bytes_.push_back(hexByte(line[2], line[3]));
  bytes_.push_back(static_cast<std::uint8_t>(name.size()));  // at most 250
  bytes_.insert(bytes_.end(), name.begin(), name.end());
}

void Compiler::finish() {
  if (finished_) return;
  finished_ = true;
  // Only one block error is given, and a missing '{' is preferred.
  if (!blockStarted_) {
    say("Error! '{' (begin) expected.\n");
    ++errors_;
  } else if (!blockEnded_) {
    say("Error! '}' (end) expected.\n");
    ++errors_;
  }
  // The trailer is added even after errors; finished_ keeps a second call from adding it twice.
  bytes_.insert(bytes_.end(), 3, 0);
}

std::vector<std::string> splitSourceLines(std::string_view text) {
  std::vector<std::string> lines;
  // An empty text gives no lines, and a final LF adds no empty line: "A\r\nB\n" gives {"A", "B"}.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, kMaxLineLength));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace codemill
