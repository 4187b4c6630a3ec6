// Expands any bytes as a template (QUAVERN.TPL) with any macro values and holds the
// expander to its promises: it ends (a value holding a macro name is never searched
// again), no expanded line is longer than 255 characters, a new message has no more
// lines than the template (each ending in CR), the cursor of "@POSITION" lies inside the
// text, and a write-out header keeps only "@SAVE" lines (each ending in CR LF).
//
// The input is split at NUL bytes into the template file and the values of @FNAME,
// @TNAME, @OADDR, @DADDR, @SUBJ, @NAME, @ADDR, @FLAGS and @DATETIME, in that order.
//
//   cmake --build build-fuzz --target template_fuzzer
//   build-fuzz/bin/template_fuzzer work tests/data/template_corpus -max_total_time=300
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "session/template.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "template_fuzzer: %s\n", what);
  std::abort();
}

// The lines of an expanded text, each ending in `eol` (CR in a message text, CR LF in a
// write-out header).
std::vector<std::string_view> linesOf(std::string_view text, std::string_view eol) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(eol, at);
    if (end == std::string_view::npos) broken("an expanded text does not end in its line end");
    lines.push_back(text.substr(at, end - at));
    at = end + eol.size();
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string_view fields[10];
  for (std::string_view& f : fields) {
    const std::size_t nul = in.find('\0');
    f = in.substr(0, nul);
    in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
  }
  editor::TemplateValues v;
  std::string* const values[] = {&v.fromName, &v.toName,   &v.origAddr, &v.destAddr, &v.subject,
                                 &v.userName, &v.userAddr, &v.flags,    &v.dateTime};
  // A line end inside a value (a date field of a hostile packet may hold one) makes a line
  // of its own in the output, which the line checks below would count: values go in
  // without them.
  for (std::size_t i = 0; i < 9; ++i)
    for (const char c : fields[i + 1])
      if (c != '\r' && c != '\n') values[i]->push_back(c);
  const std::vector<std::string> lines = editor::SplitTemplateLines(fields[0]);
  for (const std::string& line : lines)
    if (line.size() > editor::kTemplateLineMax) broken("a template line is longer than 255");

  const editor::NewMessageTemplate msg = editor::ExpandNewMessageTemplate(lines, v);
  const auto msgLines = linesOf(msg.text, "\r");
  if (msgLines.size() > lines.size()) broken("a new message has more lines than the template");
  for (std::string_view l : msgLines)
    if (l.size() > editor::kTemplateLineMax) broken("a new-message line is longer than 255");
  if (msg.cursor) {
    const std::size_t c = *msg.cursor;
    if (c > msg.text.size()) broken("the cursor lies past the text");
  }

  const std::string header = editor::ExpandSaveTemplate(lines, v);
  std::size_t saveLines = 0;
  for (const std::string& line : lines)
    if (line.size() >= 5 && (line[0] == '@') && (line[1] | 0x20) == 's' &&
        (line[2] | 0x20) == 'a' && (line[3] | 0x20) == 'v' && (line[4] | 0x20) == 'e')
      ++saveLines;
  const auto headerLines = linesOf(header, "\r\n");
  if (headerLines.size() > saveLines) broken("a write-out header has a line of no @SAVE line");
  for (std::string_view l : headerLines)
    if (l.size() > editor::kTemplateLineMax) broken("a write-out line is longer than 255");
  return 0;
}
