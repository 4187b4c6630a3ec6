// Find, Replace and Search again in the kit's editor: the matching rule on
// its own, then the keys, the dialogs and the replace prompt as the user
// meets them, headless.
#include <string>
#include <vector>

#include "kit/desktop.h"
#include "kit/edit_window.h"
#include "kit/editor.h"
#include "kit/find_dialogs.h"
#include "kit/keys.h"
#include "kit/text_search.h"
#include "kit_fixture.h"

using namespace kit;
using kittest::KitTest;

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A buffer holding `text` with its gap at `gapAt`, so that matches run across it.
EditBuffer bufferWith(std::string_view text, std::size_t gapAt) {
  EditBuffer b(256);
  b.replace(0, 0, text);
  b.replace(gapAt, gapAt, "");
  b.replace(gapAt, gapAt, "#");
  b.replace(gapAt, gapAt + 1, "");
  return b;
}

}  // namespace

TEST(TextSearch, FindsByTheRulesOfCaseAndWholeWords) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t from;
    const char* find;
    bool caseSensitive;
    bool wholeWords;
    std::size_t want;
  };
  const Case cases[] = {
      {"case ignored", "One two THREE", 0, "three", false, false, 8},
      {"case kept", "three Three", 0, "Three", true, false, 6},
      {"from an offset", "ab ab ab", 1, "ab", false, false, 3},
      {"at the offset itself", "ab ab", 3, "ab", false, false, 3},
      {"the match ends the text", "xyz", 0, "yz", false, false, 1},
      {"longer than what is left", "abc", 2, "cd", false, false, npos},
      {"not there", "abc", 0, "q", false, false, npos},
      {"an empty text matches nothing", "abc", 0, "", false, false, npos},
      {"from past the end", "abc", 4, "a", false, false, npos},
      {"whole word skips a word's inside", "cats cat", 0, "cat", false, true, 5},
      {"whole word at the text's edges", "cat", 0, "cat", false, true, 0},
      {"whole word beside punctuation", "(cat).", 0, "cat", false, true, 1},
      {"punctuation at the pattern's edge needs no word edge", "a--b", 0, "--", false, true, 1},
      {"line ends are word edges", "x\rcat\r", 0, "cat", false, true, 2},
      // CP437's C cedilla, capital and small: bytes above 127 do not fold.
      {"only ASCII letters fold", "\x80 \x87", 0, "\x87", false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view text = c.text;
    for (std::size_t gap : {std::size_t{0}, text.size() / 2, text.size()}) {
      const EditBuffer b = bufferWith(text, gap);
      ASSERT_EQ(b.text(), text);
      EXPECT_EQ(FindInBuffer(b, c.from, {c.find, c.caseSensitive, c.wholeWords}), c.want)
          << "gap at " << gap;
    }
  }
}

namespace {

class EditorSearchTest : public KitTest {
 protected:
  void TearDown() override {
    TEditor::editorDialog = savedDialog;
    KitTest::TearDown();
  }

  // An edit window over the desktop: text rows are screen rows 2-22.
  TEditor* open(std::string_view text, std::size_t bufSize = 4096) {
    start();
    auto* w = new TEditWindow(deskTop->getExtent(), "Test", 1, bufSize);
    deskTop->Insert(w);
    TEditor* e = w->editor;
    e->InsertBuffer(text, false, false);
    e->SetCurPtr(0, false);
    e->SetModified(false);
    run();
    return e;
  }
  void keys(std::initializer_list<std::uint16_t> codes) {
    for (auto c : codes) backend.pushKey(c);
  }
  // Whether a snapshot shows the text anywhere.
  bool shows(std::size_t snapshot, std::string_view text) const {
    for (int y = 0; y < 25; ++y)
      if (snapRow(snapshot, y).find(text) != std::string::npos) return true;
    return false;
  }
  int rowOf(std::size_t snapshot, std::string_view text) const {
    for (int y = 0; y < 25; ++y)
      if (snapRow(snapshot, y).find(text) != std::string::npos) return y;
    return -1;
  }
  static std::string selection(const TEditor& e) { return e.SelectedText(); }

  std::function<void(int)> savedDialog = TEditor::editorDialog;
};

}  // namespace

TEST_F(EditorSearchTest, CtrlQFFindsAndCtrlLFindsTheNextUntilThereIsNone) {
  TEditor* e = open("one Two\rtwo three\rtwofold");
  keys({kbCtrlQ, 'f'});
  backend.pushSnapshot();
  backend.pushText("two");
  keys({kbEnter});
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(shows(0, " Find "));
  EXPECT_TRUE(shows(0, "Text to find"));
  EXPECT_TRUE(shows(0, "Case sensitive"));
  EXPECT_TRUE(shows(0, "Whole words only"));
  // The first match is selected with the cursor after it; case is ignored.
  EXPECT_EQ(e->model().selStart(), 4u);
  EXPECT_EQ(e->model().cursor(), 7u);

  keys({kbCtrlL});
  run();
  EXPECT_EQ(e->model().selStart(), 8u);
  keys({kbCtrlL});
  run();
  EXPECT_EQ(e->model().selStart(), 18u);

  // Past the last one: a box says so, and the selection stays.
  keys({kbCtrlL});
  backend.pushSnapshot();
  keys({kbEnter});
  run();
  EXPECT_TRUE(shows(1, "Search string not found."));
  EXPECT_EQ(e->model().selStart(), 18u);
  EXPECT_EQ(e->model().cursor(), 21u);
}

TEST_F(EditorSearchTest, TheFindDialogsCheckBoxesNarrowTheSearch) {
  TEditor* e = open("Cat cats cat");
  keys({kbCtrlQ, 'f'});
  backend.pushText("cat");
  keys({kbAltC, kbAltW, kbEnter});
  run();
  EXPECT_EQ(e->model().selStart(), 9u);
  EXPECT_TRUE(e->Search().caseSensitive);
  EXPECT_TRUE(e->Search().wholeWords);
  // The dialog opens again with what was asked last, the text selected.
  keys({kbCtrlQ, 'f'});
  backend.pushSnapshot();
  keys({kbEsc});
  run();
  EXPECT_TRUE(shows(0, "[X] Case sensitive"));
  EXPECT_TRUE(shows(0, "[X] Whole words only"));
  EXPECT_TRUE(shows(0, "cat"));
  EXPECT_EQ(e->model().selStart(), 9u);  // Esc searched nothing
}

TEST_F(EditorSearchTest, ReplaceAsksAtEachMatchOutOfTheMatchsWay) {
  TEditor* e = open("cat dog cat cat");
  keys({kbCtrlQ, 'a'});
  backend.pushSnapshot();
  backend.pushText("cat");
  keys({kbTab});
  backend.pushText("bird");
  keys({kbAltR, kbEnter});  // replace all; the prompt is on by default
  backend.pushSnapshot();
  keys({kbAltY});
  keys({kbAltN});
  backend.pushSnapshot();
  keys({kbAltY});
  run();
  ASSERT_EQ(backend.snapshots().size(), 3u);
  EXPECT_TRUE(shows(0, " Replace "));
  EXPECT_TRUE(shows(0, "New text"));
  EXPECT_TRUE(shows(0, "[X] Prompt on replace"));
  EXPECT_TRUE(shows(0, "[ ] Replace all"));
  EXPECT_TRUE(shows(1, "Replace this occurrence?"));
  // The match is on the first text row (screen row 2): the question stands
  // in the lower half, off it.
  EXPECT_GT(rowOf(1, "Replace this occurrence?"), 12);
  EXPECT_EQ(e->Text(), "bird dog cat bird");
  EXPECT_TRUE(e->Modified());
}

TEST_F(EditorSearchTest, CancelInThePromptStopsAndReplaceWithoutAllReplacesOne) {
  TEditor* e = open("a1 a2 a3");
  EditSearch& s = e->Search();
  s = {"a", "b", false, false, true, true, true};
  keys({kbCtrlL, kbAltY, kbEsc});
  run();
  EXPECT_EQ(e->Text(), "b1 a2 a3");
  EXPECT_EQ(selection(*e), "a");  // the match it stopped at

  // Search again goes on after the match it stopped at, replacing one without asking.
  s.promptOnReplace = false;
  s.replaceAll = false;
  keys({kbCtrlL});
  run();
  EXPECT_EQ(e->Text(), "b1 a2 b3");
}

TEST_F(EditorSearchTest, ReplaceAllWithoutPromptIsOneChangeThatUndoTakesBack) {
  TEditor* e = open("a-a-a\ra");
  e->SetCurPtr(2, false);
  e->Search() = {"a", "bb", false, false, false, true, true};
  keys({kbCtrlL});
  run();
  // From the cursor on: the first "a" stays.
  EXPECT_EQ(e->Text(), "a-bb-bb\rbb");
  EXPECT_EQ(e->model().cursor(), e->BufLen());
  e->Undo();
  EXPECT_EQ(e->Text(), "a-a-a\ra");
}

TEST_F(EditorSearchTest, AReplacementThatDoesNotFitChangesNothing) {
  std::vector<int> told;
  TEditor::editorDialog = [&](int d) { told.push_back(d); };
  TEditor* e = open("x x x", 8);
  e->Search() = {"x", "yyy", false, false, false, true, true};
  EXPECT_TRUE(e->DoSearch());
  EXPECT_EQ(e->Text(), "x x x");
  EXPECT_EQ(e->model().cursor(), 0u);
  EXPECT_EQ(told, std::vector<int>{edOutOfMemory});
  e->Search().find = "q";
  EXPECT_FALSE(e->DoSearch());
  EXPECT_EQ(told, (std::vector<int>{edOutOfMemory, edSearchFailed}));
}

TEST_F(EditorSearchTest, SearchAgainWithNothingAskedOpensFindAndAFarMatchIsCentred) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r";
  TEditor* e = open(text);
  keys({kbCtrlL});
  backend.pushSnapshot();
  backend.pushText("line 50");
  keys({kbEnter});
  run();
  EXPECT_TRUE(shows(0, " Find "));
  EXPECT_EQ(e->curPos.y, 50);
  // Line 50 stands mid-view, not on its last row.
  EXPECT_EQ(e->curPos.y - e->delta.y, e->size.y / 2);
  EXPECT_EQ(row(2 + e->size.y / 2, 1, 8), "line 50");
}

TEST_F(EditorSearchTest, EditorsSharingARecordSearchAgainForWhatTheOtherWasAsked) {
  TEditor* first = open("alpha beta");
  EditSearch shared;
  first->ShareSearch(&shared);
  keys({kbCtrlQ, 'f'});
  backend.pushText("beta");
  keys({kbEnter});
  run();
  EXPECT_EQ(shared.find, "beta");

  auto* w = new TEditWindow(deskTop->getExtent(), "Second", 2, 256);
  deskTop->Insert(w);
  TEditor* second = w->editor;
  second->InsertBuffer("beta gamma beta", false, false);
  second->SetCurPtr(1, false);
  second->ShareSearch(&shared);
  keys({kbCtrlL});
  run();
  EXPECT_EQ(second->model().selStart(), 11u);
  second->ShareSearch(nullptr);
  EXPECT_TRUE(second->Search().find.empty());
}

TEST_F(EditorSearchTest, TheSearchCommandsFollowTheFocusedEditor) {
  open("text");
  EXPECT_TRUE(CommandEnabled(cmFind));
  EXPECT_TRUE(CommandEnabled(cmSearchAgain));
  // The window loses the focus to a dialog: nothing there to search.
  auto d = MakeFindDialog(EditSearch{});
  deskTop->Insert(d.release());
  run();
  EXPECT_FALSE(CommandEnabled(cmFind));
  EXPECT_FALSE(CommandEnabled(cmReplace));
  EXPECT_FALSE(CommandEnabled(cmSearchAgain));
}
