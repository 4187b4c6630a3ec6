/*
 * Checks ClassifyLine against a table of message lines, each paired with the kind it must get, and
 * reports the quoted text on any mismatch.
 */
#include "session/line_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

struct LineCase {
  const char* text;
  LineKind kind;
};

TEST(LineKind, ClassifiesByTheFirstRuleThatMatches) {
  // Edge cases: a '>' counts as quoting only in columns 2 to 8, and not right after '-', '"', '\''
  // or '<'. A tear line needs exactly three dashes and a blank. Origin needs its leading blank.
  // SEEN-BY needs the blank after the colon.
  const LineCase cases[] = {
      {"  AB> quoted", LineKind::Quote},
      {" > quoted in column 2", LineKind::Quote},
      {"1234567> column 8", LineKind::Quote},
      {"12345678> column 9", LineKind::Normal},
      {"> column 1 is no quote", LineKind::Normal},
      {"go -> there", LineKind::Normal},
      {"a \"> b", LineKind::Normal},
      {"a '> b", LineKind::Normal},
      {"a <> b", LineKind::Normal},
      {"--- tear", LineKind::TearLine},
      {"---", LineKind::Normal},
      {"---- four", LineKind::Normal},
      {" * Origin: here (2:5020/1)", LineKind::Origin},
      {"* Origin: here", LineKind::Normal},
      {"\x01MSGID: 2:5020/1 1234abcd", LineKind::Kludge},
      {"SEEN-BY: 5020/1", LineKind::Kludge},
      {"SEEN-BY:5020/1", LineKind::Normal},
      // Quoting wins over the later rules.
      {"--> x", LineKind::Normal},
      {" >--- quoted tear", LineKind::Quote},
      {"", LineKind::Normal},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyLine(c.text), c.kind) << '"' << c.text << '"';
}

}  // namespace
}  // namespace editor
