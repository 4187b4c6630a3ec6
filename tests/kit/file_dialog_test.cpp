// File dialog parts: mask matching, directory reading (order, case, dot-files,
// unreadable directories) and the dialog's flows: typing a name, choosing
// from the list, changing directories.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit/file_dialog.h"
#include "kit/history.h"
#include "kit/keys.h"
#include "kit/scroll_bar.h"
#include "kit/static_text.h"
#include "kit_fixture.h"
#include "test_util.h"

using namespace kit;
using kittest::KitTest;

TEST(FileMask, MatchesIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  const Case cases[] = {
      {"a.pkt", "*.PKT", true}, {"A.PKT", "*.pkt", true}, {"a.pkt.bak", "*.PKT", false},
      {"pkt", "*.PKT", false},  {"x.pk", "*.PKT", false}, {"readme", "*.*", true},
      {".hidden", "*", true},   {"abc", "a?c", true},     {"ac", "a?c", false},
      {"abcc", "a*c", true},    {"abcd", "a*c", false},   {"0000abcd.PKT", "????ABCD.*", true},
      {"x", "", false},         {"", "*", true},          {"a*b", "a*b", true},
      {"aXbXc", "*X*X*", true}, {"aXb", "*X*X*", false},  {"n\xE9.txt", "N\xE9.TXT", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
  EXPECT_TRUE(IsWild("*.PKT"));
  EXPECT_TRUE(IsWild("a?"));
  EXPECT_FALSE(IsWild("a.pkt"));
}

namespace {

std::vector<std::string> names(const std::vector<TSearchRec>& v) {
  std::vector<std::string> out;
  for (const auto& r : v) out.push_back(r.directory ? r.name + "/" : r.name);
  return out;
}

// A directory with mixed-case packets, other files, dot-files and
// subdirectories.
class FileTree {
 public:
  FileTree() {
    for (const char* f : {"b.PKT", "a.pkt", "C.txt", ".hidden.pkt", "Z.Pkt"})
      touch(dir / f, "1234");
    std::filesystem::create_directory(dir / "Sub");
    std::filesystem::create_directory(dir / "alpha");
    std::filesystem::create_directory(dir / ".cache");
    touch(dir / "Sub" / "inner.pkt", "x");
  }
  static void touch(const std::filesystem::path& p, const std::string& text) {
    testutil::writeFile(p, testutil::bytesOf(text));
  }
  std::string path() const { return dir.path().string() + "/"; }
  testutil::TempDir dir;
};

}  // namespace

TEST(FileList, FilesByMaskThenAllDirectoriesThenUp) {
  FileTree t;
  std::vector<TSearchRec> v;
  ASSERT_TRUE(ReadDirectoryEntries(t.path(), "*.PKT", v));
  EXPECT_EQ(names(v), (std::vector<std::string>{".hidden.pkt", "a.pkt", "b.PKT", "Z.Pkt", ".cache/",
                                                "alpha/", "Sub/", "../"}));
  EXPECT_EQ(v[1].size, 4u);
  ASSERT_TRUE(ReadDirectoryEntries(t.path(), "c*", v));
  EXPECT_EQ(names(v), (std::vector<std::string>{"C.txt", ".cache/", "alpha/", "Sub/", "../"}));
  ASSERT_TRUE(ReadDirectoryEntries("/", "no-such-name-*", v));
  const auto atRoot = names(v);
  EXPECT_TRUE(std::find(atRoot.begin(), atRoot.end(), "../") == atRoot.end())
      << "no .. at the root";
}

TEST(FileList, UnreadableDirectoryGivesOnlyTheWayUp) {
  FileTree t;
  std::vector<TSearchRec> v;
  EXPECT_FALSE(ReadDirectoryEntries(t.path() + "missing/", "*", v));
  EXPECT_EQ(names(v), (std::vector<std::string>{"../"}));
  if (geteuid() != 0) {  // root reads it anyway
    const std::string locked = t.path() + "Sub/";
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_FALSE(ReadDirectoryEntries(locked, "*", v));
    EXPECT_EQ(names(v), (std::vector<std::string>{"../"}));
    chmod(locked.c_str(), 0755);
  }
}

namespace {

class FileDialogTest : public KitTest {
 protected:
  // Runs the classic dialog on the scripted events; keeps its screen origin
  // and the name it gave.
  std::uint16_t runDialog(const std::string& wildCard, std::uint16_t options = fdOpenButton) {
    auto* d = new TFileDialog(wildCard, "Open", "~N~ame", options, 3);
    std::uint8_t rec[256] = {};
    rec[0] = static_cast<std::uint8_t>(wildCard.size());
    std::copy(wildCard.begin(), wildCard.end(), rec + 1);
    const std::uint16_t c = app->ExecuteDialog(d, rec);
    result.assign(reinterpret_cast<const char*>(rec + 1), rec[0]);
    return c;
  }
  // The snapshot rows as text, for finding things on them.
  bool snapHas(std::size_t n, const std::string& text) const {
    for (int y = 0; y < 25; ++y)
      if (snapRow(n, y).find(text) != std::string::npos) return true;
    return false;
  }
  FileTree tree;
  std::string result;
};

}  // namespace

TEST_F(FileDialogTest, ClassicLayoutShowsMaskListAndInfo) {
  start();
  backend.pushSnapshot();
  backend.pushKey(kbEsc);
  EXPECT_EQ(runDialog(tree.path() + "*.PKT"), cmCancel);
  // Centred: (80-49)/2 = 15 across, (23-19)/2 = 2 down the desktop.
  const int x = 15, y = 1 + 2;
  EXPECT_EQ(snapRow(0, y + 3, x + 4, x + 4 + static_cast<int>(tree.path().size()) + 5),
            tree.path() + "*.PKT");
  EXPECT_EQ(snapRow(0, y + 3, x + 31, x + 34), "\xDE\x19\xDD");
  // Two columns of 16 cells, eight rows.
  EXPECT_EQ(snapRow(0, y + 6, x + 3, x + 19), " .hidden.pkt   \xB3");
  EXPECT_EQ(snapRow(0, y + 7, x + 3, x + 19), " a.pkt         \xB3");
  EXPECT_EQ(snapRow(0, y + 6 + 7, x + 3, x + 19), " ../           \xB3");
  EXPECT_TRUE(snapHas(0, "Open"));
  EXPECT_TRUE(snapHas(0, "Cancel"));
  // The info pane: the directory and mask, then the focused entry.
  EXPECT_EQ(snapRow(0, y + 16, x + 2, x + 2 + static_cast<int>(tree.path().size()) + 5),
            tree.path() + "*.PKT");
  EXPECT_EQ(snapRow(0, y + 17, x + 2, x + 13), ".hidden.pkt");
}

TEST_F(FileDialogTest, TypedNameEndsWithOpenAndTheFullPath) {
  struct Case {
    const char* typed;
    const char* expected;  // relative to the tree
  };
  const Case cases[] = {
      {"b.PKT", "b.PKT"},        {"a", "a.pkt"},  // the mask's extension, as the file has it
      {"new", "new.PKT"},                         // a new file takes the mask's as written
      {"Sub/../C.txt", "C.txt"}, {"Sub/inner.pkt", "Sub/inner.pkt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    start();
    backend.pushText(c.typed);
    backend.pushKey(kbEnter);
    EXPECT_EQ(runDialog(tree.path() + "*.PKT"), cmFileOpen);
    EXPECT_EQ(result, tree.path() + c.expected);
    app.reset();
  }
}

TEST_F(FileDialogTest, ChoosingFromTheList) {
  start();
  backend.pushKey(kbTab);  // to the list
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);
  backend.pushKey(kbEnter);
  EXPECT_EQ(runDialog(tree.path() + "*.PKT", fdOKButton | fdReplaceButton), cmFileOpen);
  EXPECT_EQ(result, tree.path() + "b.PKT");

  app.reset();
  start();
  backend.pushKey(kbTab);
  backend.push(
      TEvent::mouseEvent(evMouseDown, {15 + 3 + 2, 3 + 6 + 3}, mbLeftButton, meDoubleClick));
  backend.push(TEvent::mouseEvent(evMouseUp, {15 + 3 + 2, 3 + 6 + 3}, 0));
  EXPECT_EQ(runDialog(tree.path() + "*.PKT", fdReplaceButton), cmFileReplace);
  EXPECT_EQ(result, tree.path() + "Z.Pkt");
}

TEST_F(FileDialogTest, DirectoriesAndUpChangeTheList) {
  start();
  backend.pushText("Sub");
  backend.pushKey(kbEnter);  // into Sub: the list takes the focus
  backend.pushSnapshot();
  backend.pushKey(kbCtrlPgDn);  // ".." is last
  backend.pushKey(kbEnter);     // back up
  backend.pushSnapshot();
  backend.pushKey(kbHome);
  backend.pushKey(kbDown);
  backend.pushKey(kbEnter);
  EXPECT_EQ(runDialog(tree.path() + "*.PKT"), cmFileOpen);
  EXPECT_EQ(result, tree.path() + "a.pkt");
  const int x = 15, y = 3;
  EXPECT_EQ(snapRow(0, y + 6, x + 3, x + 19), " inner.pkt     \xB3");
  EXPECT_EQ(snapRow(0, y + 7, x + 3, x + 19), " ../           \xB3");
  EXPECT_TRUE(snapHas(0, tree.path() + "Sub/*.PKT"));
  EXPECT_EQ(snapRow(1, y + 6, x + 3, x + 19), " .hidden.pkt   \xB3");
}

TEST_F(FileDialogTest, NewMaskRereadsTheList) {
  start();
  backend.pushText("*.txt");
  backend.pushKey(kbEnter);
  backend.pushSnapshot();
  backend.pushKey(kbEnter);  // the list now focuses C.txt
  EXPECT_EQ(runDialog(tree.path() + "*.PKT"), cmFileOpen);
  EXPECT_EQ(result, tree.path() + "C.txt");
  EXPECT_EQ(snapRow(0, 3 + 6, 15 + 3, 15 + 19), " C.txt         \xB3");
}

TEST_F(FileDialogTest, BadDirectoryOrNameShowsAnErrorAndKeepsTheDialog) {
  struct Case {
    const char* typed;
    const char* box;
  };
  const Case cases[] = {
      {"nodir/*.PKT", "Invalid drive or directory"},
      {"nodir/x.pkt", "Invalid file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    start();
    const std::size_t shot = backend.snapshots().size();  // the backend keeps earlier ones
    backend.pushText(c.typed);
    backend.pushKey(kbEnter);
    backend.pushSnapshot();
    backend.pushKey(kbEnter);  // closes the box
    backend.pushKey(kbEsc);
    EXPECT_EQ(runDialog(tree.path() + "*.PKT"), cmCancel);
    EXPECT_TRUE(snapHas(shot, c.box));
    app.reset();
  }
}

namespace {

// A program's own wide layout built from the parts, as an editor does.
class WideFileDialog : public TFileDialog {
 public:
  WideFileDialog(std::string_view wildCard, std::uint16_t opts)
      : TFileDialog(TRect(10, 1, 80, 20), "Wide", wildCard, opts) {
    fileName = new TFileInputLine(TRect(3, 3, 51, 4), 79);
    fileName->data = std::string(wildCard);
    Insert(fileName);
    Insert(new TLabel(TRect(2, 2, 3 + cstrLen("~F~ile"), 3), "~F~ile", fileName));
    Insert(new THistory(TRect(51, 3, 54, 4), fileName, 0));
    auto* bar = new TScrollBar(TRect(3, 14, 54, 15));
    Insert(bar);
    fileList = new TFileList(TRect(3, 6, 54, 14), bar);
    Insert(fileList);
    Insert(new TLabel(TRect(2, 5, 8, 6), "~F~iles", fileList));
    InsertButtons({55, 3});
    Insert(new TFileInfoPane(TRect(1, 16, 69, 18)));
    Finish();
  }
};

}  // namespace

TEST_F(FileDialogTest, OwnLayoutFromTheParts) {
  start();
  auto* d = new WideFileDialog(tree.path() + "*.PKT", fdOKButton | fdClearButton | fdHelpButton);
  backend.pushSnapshot();
  backend.pushKey(kbTab);
  backend.pushKey(kbRight);  // eight entries fill the first column: the last one
  backend.pushKey(kbUp);
  backend.pushKey(kbEnter);  // Sub/: into it
  backend.pushKey(kbEnter);  // inner.pkt
  deskTop->Insert(d);        // centred: (80-70)/2 = 5 across, (23-19)/2 = 2 down
  const std::uint16_t c = deskTop->ExecView(d);
  EXPECT_EQ(c, cmFileOpen);
  EXPECT_EQ(d->GetFileName(), tree.path() + "Sub/inner.pkt");
  Destroy(d);
  const int x = 5, y = 3;
  // Columns of 26 cells; buttons OK (default), Clear, Cancel, Help 3 rows apart.
  EXPECT_EQ(snapRow(0, y + 6, x + 3, x + 29), " .hidden.pkt" + std::string(13, ' ') + "\xB3");
  EXPECT_EQ(snapRow(0, y + 13, x + 3, x + 29), " ../" + std::string(21, ' ') + "\xB3");
  EXPECT_NE(snapRow(0, y + 3, x + 55, x + 66).find("OK"), std::string::npos);
  EXPECT_NE(snapRow(0, y + 6, x + 55, x + 66).find("Clear"), std::string::npos);
  EXPECT_NE(snapRow(0, y + 9, x + 55, x + 66).find("Cancel"), std::string::npos);
  EXPECT_NE(snapRow(0, y + 12, x + 55, x + 66).find("Help"), std::string::npos);
}

TEST_F(FileDialogTest, TypingInTheListSearchesByPrefix) {
  start();
  backend.pushKey(kbTab);
  backend.pushText("su");   // Sub/
  backend.pushKey(kbBack);  // "s": still Sub/
  backend.pushText("x");    // "sx" matches nothing: stays at "s"
  backend.pushSnapshot();
  backend.pushKey(kbBack);  // nothing typed
  backend.pushText("Z");    // Z.Pkt
  backend.pushKey(kbEnter);
  EXPECT_EQ(runDialog(tree.path() + "*.PKT"), cmFileOpen);
  EXPECT_EQ(result, tree.path() + "Z.Pkt");
  // Info pane (dialog row 17) on Sub/, the cursor after the matched "S".
  EXPECT_EQ(snapRow(0, 3 + 17, 15 + 2, 15 + 6), "Sub/");
  const Screen& shot = backend.snapshots().at(0);
  EXPECT_TRUE(shot.cursorVisible);
  EXPECT_EQ(shot.cursor, (TPoint{15 + 3 + 2, 3 + 6 + 6}));  // first column, seventh row
}
