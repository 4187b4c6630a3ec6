// The source is read line by line with each line held to a bounded length.
#include "codemill/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

// Reads until next returns false, then checks that the stop came from the end of the file and not
// from a read failure.
std::vector<std::string> readAll(const std::string& path) {
  codemill::SourceReader reader(path);
  EXPECT_TRUE(reader.open());
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  EXPECT_FALSE(reader.failed());
  return lines;
}

// An LF ending is removed but a CR before it stays. A last line without an ending still counts,
// and an empty file yields no lines. An over-long line keeps only its first kHeldLength bytes, the
// rest is skipped, and the next line starts clean.
TEST(SourceReader, LinesAsATextReaderGivesThemCutToTheHeldLength) {
  testrun::TempDir dir;
  const std::size_t held = codemill::SourceReader::kHeldLength;
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF and CR LF ends, the CR kept for the compiler", "a\nb\r\n", {"a", "b\r"}},
      {"a last line without an end counts", "a\nb", {"a", "b"}},
      {"empty lines", "\n\n", {"", ""}},
      {"nothing", "", {}},
      {"a line of 3 MB is held to its first bytes",
       std::string(3 << 20, 'x') + "\nnext\n",
       {std::string(held, 'x'), "next"}},
      {"one endless line without an end", std::string(200000, 'y'), {std::string(held, 'y')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testrun::writeFile(dir / "s.src", c.text);
    EXPECT_EQ(readAll((dir / "s.src").string()), c.lines);
  }
}

}  // namespace
