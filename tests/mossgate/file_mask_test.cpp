/*
 * Exercises the mask helpers: case-insensitive matching of * and ? wildcards, splitting a mask at
 * its last separator into a directory and a pattern, and listing the files a mask selects, sorted
 * by name, with one file left out by device and inode.
 */
#include "mossgate/file_mask.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "program_run.h"

namespace {

// Rows read pattern, name and expected result: the whole name must match, * also covers a leading
// dot, "*.*" accepts a name with no dot at all, and an empty pattern matches nothing.
TEST(MossgateMask, WildcardsIgnoreCase) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.TXT", "note.txt", true},
      {"*.txt", "NOTE.TXT", true},
      {"note?.txt", "note1.txt", true},
      {"note?.txt", "note.txt", false},
      {"*.txt", "note.txt.bak", false},
      {"*", ".hidden", true},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"NOTE.TXT", "note.txt", true},
      {"n*.*", "other", false},
      {"", "x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mossgate::maskMatches(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(MossgateMask, SplitsDirectoryFromPattern) {
  EXPECT_EQ(mossgate::splitMask("a/b/*.txt").directory, "a/b/");
  EXPECT_EQ(mossgate::splitMask("a/b/*.txt").pattern, "*.txt");
  EXPECT_EQ(mossgate::splitMask("*.txt").directory, "");
  // The separator stays with the directory part, so a mask at the root keeps "/" and an undivided
  // mask gets "".
  EXPECT_EQ(mossgate::splitMask("/x").directory, "/");
}

TEST(MossgateMask, FindsRegularFilesInNameOrderAndSkipsThePacket) {
  testrun::TempDir dir;
  for (const char* name : {"b.txt", "A.TXT", "c.txt", "out.txt", "d.doc"})
    testrun::writeFile(dir / name, name);
  // This directory matches by name but must be dropped as not a regular file, while the link to a
  // regular file below is kept.
  std::filesystem::create_directory(dir / "sub.txt");
  std::filesystem::create_symlink(dir / "c.txt", dir / "link.txt");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "out.txt").c_str(), &st), 0);
  // out.txt matches the pattern too; only this device and inode pair keeps it out of the result.
  const mossgate::FileId skip{st.st_dev, st.st_ino};

  const auto found = mossgate::findMatches((dir / "*.TxT").string(), &skip);
  std::vector<std::string> names, paths;
  for (const auto& f : found) {
    names.push_back(f.name);
    paths.push_back(f.path);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "b.txt", "c.txt", "link.txt"}));
  EXPECT_EQ(paths.front(), (dir / "A.TXT").string());
  EXPECT_TRUE(mossgate::findMatches((dir / "none" / "*").string(), nullptr).empty());
  // A mask ending in a separator leaves an empty pattern, so nothing is found, just as a missing
  // directory yields an empty list rather than a failure.
  EXPECT_TRUE(mossgate::findMatches(dir.path().string() + "/", nullptr).empty());
}

}  // namespace
