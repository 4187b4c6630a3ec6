// The real program, spawned in a directory of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> packetsIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".PKT" || e.path().filename().string().starts_with("."))
      names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MossgateProgram, ExitCodesAndWhatIsLeftOnDisk) {
  testrun::TempDir dir;
  testrun::writeFile(dir / "b.txt", "bee");
  testrun::writeFile(dir / "a.txt", "ay");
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
    const auto r = testrun::run(MOSSGATE_EXE, c.args, dir.path());
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\b'), std::string::npos);  // no cursor movement off a terminal
    EXPECT_EQ(packetsIn(dir.path()).size(), c.packets);
  }
}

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
