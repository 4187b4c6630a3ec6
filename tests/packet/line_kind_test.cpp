#include "packet/line_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace packet {
namespace {

struct LineCase {
  std::string text;
  LineKind kind;   // ClassifyLine: what the line is in the message
  LineKind shown;  // ShownLineKind: what a reader sees
};

TEST(LineKind, ClassifiesByTheFirstRuleThatMatches) {
  using K = LineKind;
  const LineCase cases[] = {
      {"  AB> quoted", K::Quote, K::Quote},
      {" > quoted in column 2", K::Quote, K::Quote},
      {"1234567> column 8", K::Quote, K::Quote},
      {"12345678> column 9", K::Text, K::Text},
      {"> column 1 is no quote", K::Text, K::Text},
      {">> column 1 decides, the second mark is not looked at", K::Text, K::Text},
      {"go -> there", K::Text, K::Text},
      {"a \"> b", K::Text, K::Text},
      {"a '> b", K::Text, K::Text},
      {"a <> b", K::Text, K::Text},
      {"--- tear", K::Tear, K::Tear},
      {"---", K::Text, K::Text},
      {"---- four", K::Text, K::Text},
      {" * Origin: here (2:5020/1)", K::Origin, K::Origin},
      {"* Origin: here", K::Text, K::Text},
      {"\x01MSGID: 2:5020/1 1234abcd", K::Kludge, K::Kludge},
      {"\x01PATH: 5020/1", K::Path, K::Path},
      {"\x01PATH:5020/1", K::Kludge, K::Kludge},
      {std::string(1, '\x01'), K::Kludge, K::Kludge},
      {"SEEN-BY: 5020/1", K::SeenBy, K::SeenBy},
      {"SEEN-BY:5020/1", K::Text, K::Text},
      {"seen-by: 5020/1", K::Text, K::Text},
      {"AREA:NET.CHAT", K::Area, K::Text},
      {"AREA NET.CHAT", K::Text, K::Text},
      {"area:net.chat", K::Text, K::Text},
      // A quote mark near the start: a control line stays one for the message's parts,
      // and a reader sees a quote.
      {"\x01PID: a>b", K::Kludge, K::Quote},
      {"--- a>b", K::Tear, K::Quote},
      {" >--- quoted tear", K::Quote, K::Quote},
      {"--> x", K::Text, K::Text},
      {"", K::Text, K::Text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + c.text + '"');
    EXPECT_EQ(ClassifyLine(c.text), c.kind);
    EXPECT_EQ(ShownLineKind(c.text), c.shown);
  }
}

}  // namespace
}  // namespace packet
