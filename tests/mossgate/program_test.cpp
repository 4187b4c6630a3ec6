// The real program, spawned in a directory of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// Counts packets by an exact ".PKT" extension, plus dot-named entries so that a leftover temporary
// file also adds to the count.
std::vector<std::string> packetsIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".PKT" || e.path().filename().string().starts_with("."))
      names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MossgateProgram, ExitCodesAndWhatIsLeftOnDisk) {
  // All cases share this directory, so the packets column is cumulative: the two successful runs
  // bring it to 2, the no-match run to 3, error runs leave it unchanged and the warned run makes
  // 4.
  testrun::TempDir dir;
  testrun::writeFile(dir / "b.txt", "bee");
  testrun::writeFile(dir / "a.txt", "ay");
  // Other rules the rows pin: --version answers even with an unknown option after it, names the
  // shell expanded are taken in argument order rather than sorted, a missing directory in a mask
  // exits 3 while an absolute name read as /n exits 2, and incomplete addresses still yield a
  // packet with warnings.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::size_t packets;  // how many *.PKT files exist afterwards
    const char* says;
  } cases[] = {
      {"no arguments", {}, 0, 0, " usage : MOSSGATE _InFileMask [options]\r\n"},
      {"help", {"-H"}, 0, 0, " usage : MOSSGATE _InFileMask [options]\r\n"},
      {"long help", {"--help"}, 0, 0, " usage : MOSSGATE _InFileMask [options]\r\n"},
      {"version", {"--version", "-x"}, 0, 0, "mossgate " FTN_VERSION "\n"},
      {"unknown option", {"*.txt", "-q"}, 2, 0, " Error! unknown command. - \"-q\"\r\n"},
      {"no zone",
       {"*.txt", "-o", "5020/1", "-d", "2:5020/2"},
       2,
       0,
       " Error! requiered field 'Origination Address' expected.\r\n"},
      {"mask quoted",
       {"*.TXT", "-o", "2:5020/1", "-d", "2:5020/2"},
       0,
       1,
       " a.txt - %100\r\n b.txt - %100\r\n"},
      {"mask the shell expanded",
       {"b.txt", "a.txt", "-o", "2:5020/1", "-d", "2:5020/2"},
       0,
       2,
       " b.txt - %100\r\n a.txt - %100\r\n"},
      {"no match", {"*.none", "-o", "2:5020/1", "-d", "2:5020/2"}, 1, 3, "no file matches *.none"},
      {"mask in a missing directory",
       {"nodir/*.txt", "-o", "2:5020/1", "-d", "2:5020/2"},
       3,
       3,
       " Error! directory does not exist - \"nodir/\"\r\n"},
      {"quoted absolute mask in a missing directory",
       {"/nonexist/*.txt", "-o", "2:5020/1", "-d", "2:5020/2"},
       3,
       3,
       " Error! directory does not exist - \"/nonexist/\"\r\n"},
      {"absolute name in a missing directory",
       {"/nonexist/a.txt", "-o", "2:5020/1", "-d", "2:5020/2"},
       2,
       3,
       " Error! input file(s) expected.\r\n Hint: \"/nonexist/a.txt\" was read as the option /n: "
       "the directory"
       " /nonexist does not exist\r\n"},
      {"directory in the list",
       {"a.txt", ".", "b.txt", "-o", "2:5020/1", "-d", "2:5020/2"},
       2,
       3,
       " Error! unknown command line option - \".\"\r\n Hint: \".\" is a directory;"},
      {"incomplete addresses warned",
       {"a.txt", "-o", "2:5020", "-d", "2:5020/2 junk"},
       0,
       4,
       " warning: -o \"2:5020\" is read as 2:0/0\r\n warning: -d \"2:5020/2 junk\" is read as "
       "2:5020/0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No case passes -n, so the program picks a packet name itself, one ending in .PKT, which
    // packetsIn counts.
    const auto r = testrun::run(MOSSGATE_EXE, c.args, dir.path());
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\b'), std::string::npos);  // no cursor movement off a terminal
    EXPECT_EQ(packetsIn(dir.path()).size(), c.packets);
  }
}

// Names from outside (matched files, the packet name, the mask, arguments) reach the
// console with their control bytes written out: a file named to retitle the terminal
// (OSC 0) or to make it type (CSI 6n) shows as text.
TEST(MossgateProgram, ControlBytesOfNamesNeverReachTheConsole) {
  testrun::TempDir dir;
  // The matched file's own name holds ESC and BEL, so the escaping must cover names read from the
  // directory, not only arguments.
  testrun::writeFile(dir / "e\x1b]0;T\a.txt", "text");
  // Expected forms: ESC appears as \e and other control bytes as \x with two lowercase hex digits,
  // as in \x07, \x9b and \x0d.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"a matched file and the packet name",
       {"*.txt", "-o", "2:5020/1", "-d", "2:5020/2", "-n", "p\x1b[6n.pkt"},
       " e\\e]0;T\\x07.txt - %100"},
      {"the packet name in the closing line",
       {"*.txt", "-o", "2:5020/1", "-d", "2:5020/2", "-n",
        "q\x9b"
        "2J.pkt"},
       " Packet - q\\x9b2J.pkt - Done."},
      {"a mask that matches nothing",
       {"\x1b[2J*.none", "-o", "2:5020/1", "-d", "2:5020/2"},
       "no file matches \\e[2J*.none"},
      {"an unknown option", {"*.txt", "-\x07"}, "unknown command. - \"-\\x07\""},
      {"an address warning", {"*.txt", "-o", "2:5020\r", "-d", "2:5020/2"}, "-o \"2:5020\\x0d\""},
      {"a domain in the lines shown first",
       {"*.txt", "-o", "2:5020/1@\x1b]0;X\a", "-d", "2:5020/2"},
       " From - 2:5020/1@\\e]0;X\\x07, To - 2:5020/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = testrun::run(MOSSGATE_EXE, c.args, dir.path());
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    std::string controls;
    // Counts any byte below 0x20 except one in a CR LF pair, plus DEL and the bytes 0x80 to 0x9F;
    // a lone CR, as in the "2:5020\r" address, must appear as \x0d and not raw.
    for (std::size_t i = 0; i < r.output.size(); ++i) {
      const auto b = static_cast<unsigned char>(r.output[i]);
      const bool lineEnd = (b == '\r' && i + 1 < r.output.size() && r.output[i + 1] == '\n') ||
                           (b == '\n' && i > 0 && r.output[i - 1] == '\r');
      if ((b < 0x20 && !lineEnd) || b == 0x7F || (b >= 0x80 && b <= 0x9F)) controls += r.output[i];
    }
    EXPECT_EQ(controls, "") << r.output;
  }
}

// Five runs with no -n and identical input each get a packet name of their own; five packets
// afterwards means no run overwrote an earlier one.
TEST(MossgateProgram, DrawnNamesNeverReplaceAWaitingPacket) {
  testrun::TempDir dir;
  testrun::writeFile(dir / "a.txt", "ay");
  for (int i = 0; i < 5; ++i) {
    const auto r =
        testrun::run(MOSSGATE_EXE, {"a.txt", "-o", "2:5020/1", "-d", "2:5020/2"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  EXPECT_EQ(packetsIn(dir.path()).size(), 5u);
}

}  // namespace
