// The system clipboard: code-page conversion, the choice of backend, the
// desktop programs (a stand-in xclip that keeps what it is given), the
// terminal's clipboard sequence and the copy kept inside the process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kit/clipboard.h"
#include "kit/codepage.h"
#include "kit/headless_backend.h"

using kit::CodePage;
using kit::SystemClipboard;

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened reads as empty.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeScript(const fs::path& p, const std::string& body) {
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before its mode is set and before it can be run.
  std::ofstream(p) << "#!/bin/sh\n" << body;
  ::chmod(p.c_str(), 0755);
}

// A directory of stand-in programs, removed at the end.
class StubDir {
 public:
  // mkdtemp fills in the X's in place and creates a directory with a unique name.
  StubDir() {
    char tmpl[] = "/tmp/kitclipXXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  // Removes the scripts together with their args and store files.
  ~StubDir() { fs::remove_all(dir_); }
  const fs::path& path() const { return dir_; }
  // A program that logs its arguments; with -in/--input (or no arguments,
  // as wl-copy) it keeps its input, with -out/--output (or as wl-paste) it
  // prints what it kept.
  void add(const std::string& name, bool failOnRead = false, bool failOnWrite = false) {
    // Every stub in one directory shares one store file, so wl-paste reads what wl-copy wrote and
    // xsel --output reads what --input wrote. The case pattern is matched on the name followed by
    // the arguments. A read before any write prints nothing, because cat's error is discarded.
    writeScript(dir_ / name,
                "d=$(dirname \"$0\")\n"
                "echo \"" +
                    name +
                    " $*\" >> \"$d/args\"\n"
                    "case \"" +
                    name +
                    " $*\" in\n"
                    "  *-in|*--input|wl-copy*) " +
                    std::string(failOnWrite ? "exit 1" : "cat > \"$d/store\"") +
                    " ;;\n"
                    "  *) " +
                    std::string(failOnRead ? "exit 1" : "cat \"$d/store\" 2>/dev/null") +
                    " ;;\n"
                    "esac\n");
  }
  std::string store() const { return readFile(dir_ / "store"); }
  std::string args() const { return readFile(dir_ / "args"); }

 private:
  fs::path dir_;
};

// The map is shared so that every copy of the function uses the same strings, and the returned
// pointers stay valid while any copy lives; an unset name gives nullptr.
SystemClipboard::Environment env(std::map<std::string, std::string> vars) {
  auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
  return [shared](const char* name) -> const char* {
    auto it = shared->find(name);
    return it == shared->end() ? nullptr : it->second.c_str();
  };
}

}  // namespace

TEST(Clipboard, ConvertsBetweenTheScreenCodePageAndUtf8) {
  const CodePage cp437("CP437");
  struct Case {
    std::string oem, utf8;
  };
  // Each pair converts both ways without loss; line ends, tabs and Ctrl+A pass unchanged.
  const Case both[] = {
      {"caf\x82", "caf\xC3\xA9"},
      {"line\r\nnext\rlast\n", "line\r\nnext\rlast\n"},  // line ends as they are
      {"\x01MSGID: 2:5/7 1\r", "\x01MSGID: 2:5/7 1\r"},  // kludge marks too
      {"a\tb", "a\tb"},
      {"\xB3\xC4\xDB", "\xE2\x94\x82\xE2\x94\x80\xE2\x96\x88"},
  };
  for (const Case& c : both) {
    EXPECT_EQ(SystemClipboard::OemToUtf8(cp437, c.oem), c.utf8);
    EXPECT_EQ(SystemClipboard::Utf8ToOem(cp437, c.utf8), c.oem);
  }
  // What the code page lacks becomes '?', nothing is dropped.
  EXPECT_EQ(SystemClipboard::Utf8ToOem(cp437, "5 \xE2\x82\xAC, \xE6\x97\xA5\xE6\x9C\xAC."),
            "5 ?, ??.");
  // An invalid UTF-8 byte also becomes a single '?'.
  EXPECT_EQ(SystemClipboard::Utf8ToOem(cp437, "bad \xFF byte"), "bad ? byte");
  const CodePage cp866("CP866");
  EXPECT_EQ(SystemClipboard::OemToUtf8(cp866, "\x8F\xE0\xA8"), "\xD0\x9F\xD1\x80\xD0\xB8");
}

// The order: Wayland programs when WAYLAND_DISPLAY is set, then xclip before xsel when a display
// is set, then the terminal, then the internal copy. The last case shows that the programs on PATH
// are not used without a display, and an empty DISPLAY counts as none.
TEST(Clipboard, ChoosesTheBackendFromTheEnvironment) {
  StubDir all, xselOnly;
  for (const char* p : {"wl-copy", "wl-paste", "xclip", "xsel"}) all.add(p);
  xselOnly.add("xsel");
  kit::HeadlessBackend terminal;
  const CodePage cp("CP437");
  struct Case {
    std::map<std::string, std::string> vars;
    bool withTerminal;
    const char* expected;
  };
  const std::string a = all.path().string(), x = xselOnly.path().string();
  const Case cases[] = {
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"PATH", a}}, true, "wl-copy"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"PATH", x}}, true, "xsel"},
      {{{"DISPLAY", ":0"}, {"PATH", a}}, true, "xclip"},
      {{{"DISPLAY", ":0"}, {"PATH", x}}, true, "xsel"},
      {{{"DISPLAY", ""}, {"PATH", a}}, true, "terminal"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"PATH", "/nonexistent"}}, true, "terminal"},
      {{{"PATH", a}}, false, "internal"},
  };
  for (const Case& c : cases) {
    // The second argument is the terminal backend, or null when there is none.
    SystemClipboard clip(cp, c.withTerminal ? &terminal : nullptr, env(c.vars));
    EXPECT_EQ(clip.backendName(), c.expected);
  }
}

TEST(Clipboard, XclipGetsTheTextInUtf8AndGivesItBack) {
  StubDir stubs;
  stubs.add("xclip");
  const CodePage cp("CP437");
  SystemClipboard clip(cp, nullptr, env({{"DISPLAY", ":0"}, {"PATH", stubs.path().string()}}));
  ASSERT_EQ(clip.backendName(), "xclip");
  // hasText asks the program each time; this call runs the first -out in the log.
  EXPECT_FALSE(clip.hasText());
  // The OEM text goes to xclip in UTF-8, and its CR LF line ends are kept.
  EXPECT_TRUE(clip.setText("Caf\x82 \x84\r\n2nd line\r\n"));
  EXPECT_EQ(stubs.store(), "Caf\xC3\xA9 \xC3\xA4\r\n2nd line\r\n");
  EXPECT_TRUE(clip.hasText());
  // Something else put text on the clipboard meanwhile.
  std::ofstream(stubs.path() / "store", std::ios::binary) << "na\xC3\xAFve \xE2\x82\xAC 5\r\n";
  // What arrives is converted back to the screen code page; a character it lacks becomes '?'.
  EXPECT_EQ(clip.getText(), "na\x8Bve ? 5\r\n");
  // Besides the first -out, the two later ones come from hasText and getText.
  EXPECT_EQ(stubs.args(),
            "xclip -selection clipboard -out\n"  // hasText before anything was set
            "xclip -selection clipboard -in\n"
            "xclip -selection clipboard -out\n"
            "xclip -selection clipboard -out\n");
}

// wl-copy is run with no arguments and wl-paste with --no-newline; xsel uses --clipboard with
// --input or --output.
TEST(Clipboard, WaylandAndXselAreCalledTheirWay) {
  StubDir stubs;
  for (const char* p : {"wl-copy", "wl-paste", "xsel"}) stubs.add(p);
  const CodePage cp("CP437");
  SystemClipboard wl(cp, nullptr, env({{"WAYLAND_DISPLAY", "w"}, {"PATH", stubs.path().string()}}));
  EXPECT_TRUE(wl.setText("x\x82"));
  EXPECT_EQ(wl.getText(), "x\x82");
  SystemClipboard xsel(cp, nullptr, env({{"DISPLAY", ":1"}, {"PATH", stubs.path().string()}}));
  EXPECT_TRUE(xsel.setText("y"));
  EXPECT_EQ(xsel.getText(), "y");
  EXPECT_EQ(
      stubs.args(),
      "wl-copy \nwl-paste --no-newline\nxsel --clipboard --input\nxsel --clipboard --output\n");
}

// The stub fails every read, so hasText is false, and getText falls back to the copy that setText
// kept.
TEST(Clipboard, AnUnreadableDesktopClipboardFallsBackToTheCopyKept) {
  StubDir stubs;
  stubs.add("xclip", /*failOnRead=*/true);
  const CodePage cp("CP437");
  SystemClipboard clip(cp, nullptr, env({{"DISPLAY", ":0"}, {"PATH", stubs.path().string()}}));
  EXPECT_FALSE(clip.hasText());
  clip.setText("kept");
  EXPECT_EQ(clip.getText(), "kept");
}

// The stub fails both ways. setText still succeeds because the terminal sequence took the text in
// UTF-8; reading falls back to the kept copy, and the backend name stays xclip.
TEST(Clipboard, ADesktopThatCannotBeReachedLeavesTheTerminalsClipboard) {
  StubDir stubs;
  stubs.add("xclip", /*failOnRead=*/true, /*failOnWrite=*/true);
  kit::HeadlessBackend terminal;
  const CodePage cp("CP437");
  SystemClipboard clip(cp, &terminal,
                       env({{"DISPLAY", "remote:10"}, {"PATH", stubs.path().string()}}));
  ASSERT_EQ(clip.backendName(), "xclip");
  EXPECT_TRUE(clip.setText("caf\x82"));
  EXPECT_EQ(terminal.clipboard(), "caf\xC3\xA9");
  EXPECT_EQ(clip.getText(), "caf\x82");
}

TEST(Clipboard, TheTerminalSequenceTakesUtf8AndReadingUsesTheCopyKept) {
  kit::HeadlessBackend terminal;
  const CodePage cp("CP437");
  SystemClipboard clip(cp, &terminal, env({}));
  ASSERT_EQ(clip.backendName(), "terminal");
  EXPECT_FALSE(clip.hasText());
  // The literal is split so that "5" is not read as part of the hex escape \x9B.
  EXPECT_TRUE(
      clip.setText("\x9B"
                   "5 caf\x82\r\n"));
  EXPECT_EQ(terminal.clipboard(),
            "\xC2\xA2"
            "5 caf\xC3\xA9\r\n");
  EXPECT_EQ(clip.getText(),
            "\x9B"
            "5 caf\x82\r\n");
}

// setUtf8 passes UTF-8 on unchanged; readUtf8 returns the text, or marks it tooLarge when it is
// longer than the limit it is given.
TEST(Clipboard, TextOfAnySetGoesAndComesAsUtf8) {
  kit::HeadlessBackend terminal;
  const CodePage cp("CP437");
  SystemClipboard clip(cp, &terminal, env({}));
  // Split so that the following "e" is not read into the \x9F escape.
  const std::string text =
      "\xD0\x9F\xD1\x80\xD0\xB8 Gr\xC3\xBC\xC3\x9F"
      "e\r";  // "При Grüße"
  EXPECT_TRUE(clip.setUtf8(text));
  EXPECT_EQ(terminal.clipboard(), text);
  EXPECT_EQ(clip.readUtf8(100).text, text);
  EXPECT_TRUE(clip.readUtf8(5).tooLarge);
  // Read in the screen code page, what it lacks is a question mark.
  EXPECT_EQ(clip.getText(),
            "??? Gr\x81\xE1"
            "e\r");
  // OEM text set the old way reads back in UTF-8 too.
  clip.setText("caf\x82");
  EXPECT_EQ(clip.readUtf8(100).text, "caf\xC3\xA9");
}

// setText returns false because no system clipboard took the text, yet the internal copy keeps it
// for hasText and getText.
TEST(Clipboard, WithNothingElseTheCopyInsideTheProgramServes) {
  const CodePage cp("CP437");
  SystemClipboard clip(cp, nullptr, env({}));
  EXPECT_EQ(clip.backendName(), "internal");
  EXPECT_FALSE(clip.hasText());
  EXPECT_FALSE(clip.setText("abc"));  // no system clipboard took it
  EXPECT_TRUE(clip.hasText());
  EXPECT_EQ(clip.getText(), "abc");
}

// FindOnPath searches a colon-separated list and returns an empty string when the program is found
// nowhere. RunClipboardProgram returns no value when the program cannot be started or runs past
// the time limit it is given.
TEST(Clipboard, AProgramThatHangsIsStoppedAndOneThatIsMissingFails) {
  const std::string sleeper = kit::FindOnPath("sleep", "/usr/bin:/bin");
  ASSERT_FALSE(sleeper.empty());
  EXPECT_FALSE(kit::RunClipboardProgram({sleeper, "30"}, "", true, 200).has_value());
  EXPECT_FALSE(kit::RunClipboardProgram({"/nonexistent/xclip"}, "abc", false, 1000).has_value());
  EXPECT_EQ(kit::FindOnPath("xclip", "/nonexistent:/also/not"), "");
  const std::string cat = kit::FindOnPath("cat", "/nonexistent:/usr/bin:/bin");
  std::string big(200000, 'x');  // more than a pipe holds at once
  // The whole input comes back only if input is written while output is read; otherwise both pipes
  // fill up and both sides wait.
  EXPECT_EQ(kit::RunClipboardProgram({cat}, big, true, 5000), big);
}
