// A packet whose subject, names and text hold terminal commands (OSC 0 and 52, DCS,
// CSI 6n, BEL, BS and C1 bytes, raw and in UTF-8): whatever the screen's code page, none
// of them reaches the terminal raw. Everything QUAVERN writes to the terminal is recorded
// (tmux pipe-pane) while the packet is listed and its message viewed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "packet/file_stream.h"
#include "packet/msg_text.h"
#include "packet/packet.h"
#include "quavern_term_fixture.h"

namespace fs = std::filesystem;
using quavernterm::QuavernTerm;
using testsupport::shellQuote;
using testsupport::TmuxSession;

namespace {

using namespace std::string_literals;

void writeHostilePacket(const fs::path& p) {
  auto pkt = packet::TPacket::FromHeader(packet::NewHeader({.orig = {2, 5020, 100, 0, ""},
                                                            .dest = {2, 5020, 200, 0, ""},
                                                            .when = {2026, 12, 13, 9, 5, 7}}));
  pkt->Messages.push_back(packet::BuildMsg({.origNode = 100,
                                            .destNode = 200,
                                            .origNet = 5020,
                                            .destNet = 5020,
                                            .date = "13 Dec 26  09:05:07",
                                            .toName = "T\xc2\x9b"
                                                      "6n\x1b]52;c;SGk=\a",
                                            .fromName = "F\x1bP1$r\x1b\\\b\b\x90x",
                                            .subject = "S\x1b]0;PWNED\a\x1b[6n\x9b"
                                                       "2J\x9d"
                                                       "0;T\a"},
                                           "Body \x1b]0;PWNED\a \x1b[6n \x1bP1$r\x1b\\ \a\b\x85\x9b"
                                           "2J \xc2\x9d"
                                           "0;T\a\r"
                                           "Cyrillic \xc1\xc2\xd7 and \xe9\xf1\r--- \r"));
  packet::FileStream out(p.string(), packet::OpenMode::Create);
  ASSERT_TRUE(pkt->Store(out) && out.close());
}

// What in the terminal's output is a command that came from the packet: an OSC or DCS
// introducer, a cursor-position request, a bell, or a C1 control (a byte 0x80-0x9F that
// is no part of a UTF-8 character, or U+0080-U+009F in UTF-8).
std::string foreignCommands(const std::string& out) {
  std::string found;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (out.compare(i, 2, "\x1b]") == 0) found += "OSC@" + std::to_string(i) + " ";
    if (out.compare(i, 2, "\x1bP") == 0) found += "DCS@" + std::to_string(i) + " ";
    if (out.compare(i, 4, "\x1b[6n") == 0) found += "CSI6n@" + std::to_string(i) + " ";
    if (b == 0x07) found += "BEL@" + std::to_string(i) + " ";
    if (b >= 0xC2 && b <= 0xF4) {  // a UTF-8 lead byte: skip its continuation bytes
      const std::size_t n = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (b == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) <= 0x9F)
        found += "C1-UTF8@" + std::to_string(i) + " ";
      i += n - 1;
    } else if (b >= 0x80 && b <= 0x9F) {
      found += "C1@" + std::to_string(i) + " ";
    }
  }
  return found;
}

}  // namespace

TEST_F(QuavernTerm, CommandsInSubjectNamesAndTextNeverReachTheTerminal) {
  writeHostilePacket(dir / "h.pkt");
  for (const std::string codepage : {"CP437", "ISO-8859-1", "KOI8-R"}) {
    SCOPED_TRACE(codepage);
    const fs::path raw = dir / ("raw-" + codepage + ".out");
    // The program waits for a line until the recording runs, so none of its output is missed.
    const std::string cmd = "cd " + shellQuote(dir.path().string()) + " && read go && exec " +
                            shellQuote(std::string(FTN_BIN_DIR) + "/quavern") + " h.pkt";
    TmuxSession t(cmd, 80, 25,
                  {"QUAVERN_HOME=" + dir.path().string(), "QUAVERN_CODEPAGE=" + codepage});
    t.tmux("pipe-pane -o -t t " + shellQuote("cat >> " + shellQuote(raw.string())));
    t.key("Enter");
    ASSERT_TRUE(t.waitForText("Header information")) << t.screen();
    ASSERT_TRUE(t.waitForText("PWNED")) << t.screen();  // the subject, listed
    t.key("Enter");
    ASSERT_TRUE(t.waitForText("Cyrillic")) << t.screen();  // the text, viewed
    t.key("Escape");
    ASSERT_TRUE(t.waitForNoText("Cyrillic")) << t.screen();
    t.key("M-x");
    ASSERT_TRUE(t.waitForNoText("Header information")) << t.screen();
    t.key("M-x");
    confirmExit(t);
    std::ifstream in(raw, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(out.find("PWNED"), std::string::npos) << "the recording holds the screen's text";
    EXPECT_EQ(foreignCommands(out), "");
  }
}
