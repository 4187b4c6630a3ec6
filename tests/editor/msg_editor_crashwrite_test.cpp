// A packet written by a peer tool, crashwrite (Debian package crashmail),
// opened in QUAVERN's message editor: the header dialog shows its names and
// whole addresses, the editor its text, and F2 without changes stores the
// same addresses, text and control lines back.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "messages/msg_edit_window.h"
#include "messages/msg_editor.h"
#include "packet/ftn.h"
#include "program_run.h"
#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;
namespace fs = std::filesystem;

namespace {

// Searches each directory listed in PATH, split at ':', for the peer tool's executable and returns
// the first full path found, or an empty string, which the test takes as the reason to skip. When
// PATH is unset, the two default directories are searched. An empty entry, as in "a::b" or a
// trailing ':', is passed over by the to > from check instead of being probed as a root-level
// path. The loop runs while from <= size, so the last entry is tried, and it ends once from passes
// the size.
std::string FindCrashwrite() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string candidate = dirs.substr(from, to - from) + "/crashwrite";
    if (to > from && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return {};
}

// Counts the matches of needle in hay. Each search restarts one byte past the last hit, so
// overlapping matches count too: "aaa" holds "aa" twice. It is used on the message head to compare
// control lines before and after the store.
int Count(std::string_view hay, std::string_view needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string_view::npos; p = hay.find(needle, p + 1))
    ++n;
  return n;
}

}  // namespace

class CrashwriteEditTest : public ShellTest {
 protected:
  // Returns the first message edit window among the desktop's views, or nullptr when none is open;
  // the dynamic_cast passes over views of other types.
  static TMsgEditWindow* window() {
    for (kit::TView* v : kit::deskTop->views())
      if (auto* w = dynamic_cast<TMsgEditWindow*>(v)) return w;
    return nullptr;
  }
};

TEST_F(CrashwriteEditTest, APeerPacketsMessageEditedAndStoredUnchanged) {
  const std::string crashwrite = FindCrashwrite();
  if (crashwrite.empty()) GTEST_SKIP() << "crashwrite is not installed (Debian package crashmail)";
  // Each case gives the tool's keyword/value arguments and the address texts the header must show.
  // An empty destText marks the echomail, whose header destination is expected to be empty.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* origText;
    const char* destText;
  } cases[] = {
      {"netmail from a point to another zone",
       {"FROMNAME", "Ivan Petrov", "FROMADDR", "2:5020/100.5", "TONAME", "Bob Smith", "TOADDR",
        "1:234/56", "SUBJECT", "Across zones"},
       "2:5020/100.5",
       "1:234/56"},
      // crashwrite writes FMPT and TOPT before INTL: both points must survive the edit.
      {"netmail from a point to a point in another zone",
       {"FROMNAME", "Ivan Petrov", "FROMADDR", "2:5020/100.5", "TONAME", "Bob Smith", "TOADDR",
        "1:234/56.7", "SUBJECT", "Point to point"},
       "2:5020/100.5",
       "1:234/56.7"},
      {"echomail with an origin line",
       {"FROMNAME", "Ivan Petrov", "FROMADDR", "2:5020/100", "TONAME", "All", "SUBJECT",
        "News of the week", "AREA", "NET.CHAT", "ORIGIN", "My station", "PKTTOADDR", "2:5020/1"},
       "2:5020/100",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh, empty output directory, so the single file listed afterwards is the
    // packet this case wrote.
    const fs::path out = dir / "out";
    fs::remove_all(out);
    fs::create_directory(out);
    // The message text mixes a tab and two 8-bit bytes with plain lines, and the store after F2
    // must give these bytes back unchanged.
    testutil::writeFile(dir / "text.txt",
                        testutil::bytesOf("Hello there.\n\tTabbed line, 8-bit: \xE9\xF1.\n"));
    // The output directory and the text file come first, then the case's own pairs.
    std::vector<std::string> args = {"DIR", out.string(), "TEXT", (dir / "text.txt").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = testrun::run(crashwrite, args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    std::vector<fs::path> made;
    for (const auto& e : fs::directory_iterator(out)) made.push_back(e.path());
    ASSERT_EQ(made.size(), 1u);

    start({made[0].string()});
    this->run();
    ASSERT_NE(session().packet(), nullptr);
    ASSERT_EQ(session().packet()->Messages.size(), 1u);
    // This copy is taken before the edit: F2 may put a new message into the packet's slot, so the
    // comparison needs values of its own.
    const packet::TPktMsg before = *session().packet()->Messages[0];
    // Both options are cleared, so the editor text is built with control lines hidden and
    // cfCrByWords off, and the store has to rebuild the hidden lines itself.
    settings().config.options &= ~(cfShowKludges | cfCrByWords);

    // cmEditMsg opens the header dialog first. The snapshot is taken while it is up, and Enter
    // accepts it, which opens the edit window.
    command(cmEditMsg);
    snap();
    key(kit::kbEnter);
    this->run();
    // The last snapshot holds the header dialog.
    const std::string dialog = snapText(backend.snapshots().size() - 1);
    EXPECT_TRUE(Contains(dialog, "Ivan Petrov"));
    EXPECT_TRUE(Contains(dialog, c.origText));
    // This check is skipped for the echomail, because every screen would contain its empty
    // destText.
    if (*c.destText) {
      EXPECT_TRUE(Contains(dialog, c.destText)) << dialog;
    }
    ASSERT_NE(window(), nullptr);
    // The window's header keeps whole addresses, points included, so a lost FMPT or TOPT would
    // show here as a missing ".5" or ".7".
    EXPECT_EQ(window()->header().origAddr, c.origText);
    EXPECT_EQ(window()->header().destAddr, c.destText);
    EXPECT_TRUE(Contains(screenText(), "Hello there."));

    key(kit::kbF2);
    this->run();
    // The message is read again from the packet, because after F2 the slot may hold a different
    // object.
    const packet::TPktMsg& m = *session().packet()->Messages[0];
    EXPECT_EQ(m.body(), before.body());
    EXPECT_EQ(m.tail(), before.tail());
    EXPECT_EQ(m.orig(), before.orig());
    EXPECT_EQ(m.dest(), before.dest());
    EXPECT_EQ(m.fromName(), before.fromName());
    EXPECT_EQ(m.toName(), before.toName());
    EXPECT_EQ(m.subject(), before.subject());
    EXPECT_EQ(m.areaName(), before.areaName());
    EXPECT_EQ(m.attribute(), before.attribute());
    EXPECT_EQ(m.dateText(), before.dateText());
    // The control lines: rebuilt INTL/FMPT once each, the MSGID kept.
    const std::string head(m.head());
    // There must be exactly one MSGID, so the store neither drops it nor repeats it.
    EXPECT_EQ(Count(head, "\x01MSGID: "), 1) << head;
    // INTL, FMPT and TOPT are rebuilt from the header, so each must appear as often as in the
    // loaded message and no more. The "\x01" and "FMPT " literals are split because "\x01F..."
    // would be read as a single hexadecimal escape.
    EXPECT_EQ(Count(head, "\x01INTL "), Count(before.head(), "\x01INTL ")) << head;
    EXPECT_EQ(Count(head,
                    "\x01"
                    "FMPT "),
              Count(before.head(),
                    "\x01"
                    "FMPT "))
        << head;
    EXPECT_EQ(Count(head, "\x01TOPT "), Count(before.head(), "\x01TOPT ")) << head;
    // The program and toolkit state are reset, so the next case's start() opens its own packet on
    // a fresh desktop.
    program.reset();
    edtest::ResetKitState();
  }
}
