// History lists: the store (order, repeats, byte budget), recording from an
// input line, and choosing from the pop-up list.
#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/history.h"
#include "kit/input_line.h"
#include "kit/keys.h"
#include "kit_fixture.h"

using namespace kit;
using kittest::KitTest;

namespace {

std::vector<std::string> list(std::uint8_t id) {
  std::vector<std::string> v;
  for (int i = 0; i < HistoryCount(id); ++i) v.push_back(HistoryStr(id, i));
  return v;
}

class HistoryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHistory();
    SetHistorySize(defaultHistorySize);
  }
  void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(HistoryStore, NewestFirstRepeatsMoveEmptyIgnored) {
  HistoryAdd(1, "a");
  HistoryAdd(1, "b");
  HistoryAdd(2, "x");
  HistoryAdd(1, "");
  HistoryAdd(1, "a");
  EXPECT_EQ(list(1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list(2), (std::vector<std::string>{"x"}));
  EXPECT_EQ(list(3), (std::vector<std::string>{}));
  EXPECT_EQ(HistoryStr(1, 2), "");
  EXPECT_EQ(HistoryStr(1, -1), "");
  EXPECT_EQ(HistoryUsed(), 3u + 3u + 3u);
}

TEST_F(HistoryStore, BudgetDropsTheOldestOfAnyList) {
  SetHistorySize(20);
  HistoryAdd(1, "aaaa");  // 6 bytes
  HistoryAdd(2, "bbbb");  // 12
  HistoryAdd(1, "cccc");  // 18
  HistoryAdd(2, "dddd");  // 24: "aaaa" goes
  EXPECT_EQ(list(1), (std::vector<std::string>{"cccc"}));
  EXPECT_EQ(list(2), (std::vector<std::string>{"dddd", "bbbb"}));
  EXPECT_EQ(HistoryUsed(), 18u);
  HistoryAdd(3, std::string(19, 'z'));  // larger than the budget: refused
  EXPECT_EQ(HistoryCount(3), 0);
  SetHistorySize(7);
  EXPECT_EQ(list(2), (std::vector<std::string>{"dddd"}));
  EXPECT_EQ(HistoryCount(1), 0);
}

class HistoryView : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ClearHistory();
    SetHistorySize(defaultHistorySize);
  }
  // Dialog (0,0)-(40,14): line at (3,2)-(20,3) with its history button at
  // (20,2)-(23,3), a second line at (3,4)-(20,5), an OK button.
  void make() {
    start();
    dialog = new TDialog(TRect(0, 0, 40, 14), "H");
    line = new TInputLine(TRect(3, 2, 20, 3), 30);
    dialog->Insert(line);
    dialog->Insert(new THistory(TRect(20, 2, 23, 3), line, 7));
    other = new TInputLine(TRect(3, 4, 20, 5), 30);
    dialog->Insert(other);
    dialog->Insert(new TButton(TRect(3, 10, 13, 12), "O~K~", cmOK, bfDefault));
    deskTop->Insert(dialog);
    dialog->SelectNext(false);
    run();
  }
  TDialog* dialog = nullptr;
  TInputLine* line = nullptr;
  TInputLine* other = nullptr;
};

TEST_F(HistoryView, ButtonDrawsArrowBetweenSides) {
  make();
  EXPECT_EQ(row(3, 20, 23), "\xDE\x19\xDD");
  EXPECT_EQ(attr(20, 3), app->AppColor(32 + 23 - 1));  // sides
  EXPECT_EQ(attr(21, 3), app->AppColor(32 + 22 - 1));  // arrow
  EXPECT_EQ(attr(22, 3), app->AppColor(32 + 23 - 1));
}

TEST_F(HistoryView, RecordsWhenTheLineLosesFocusOrAButtonIsPressed) {
  make();
  backend.pushText("first");
  backend.pushKey(kbTab);
  run();
  EXPECT_EQ(list(7), (std::vector<std::string>{"first"}));
  backend.pushKey(kbShiftTab);
  backend.pushText("second");
  backend.pushKey(kbEnter);  // presses the default button
  run();
  EXPECT_EQ(list(7), (std::vector<std::string>{"second", "first"}));
}

TEST_F(HistoryView, PopUpOffersTheEntryBeforeTheCurrentText) {
  HistoryAdd(7, "alpha");
  HistoryAdd(7, "beta");
  make();
  backend.pushText("gamma");
  backend.pushKey(kbDown);  // opens the list: gamma, beta, alpha; beta focused
  backend.pushSnapshot();
  backend.pushKey(kbDown);
  backend.pushKey(kbEnter);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  // The pop-up's frame starts a row above the line and a column left of it,
  // so the newest entry lies over the line.
  EXPECT_EQ(snapRow(0, 2, 2, 4), "\xC9\xCD");
  EXPECT_EQ(snapRow(0, 3, 3, 10), " gamma ");
  EXPECT_EQ(snapRow(0, 4, 3, 9), " beta ");
  EXPECT_EQ(snapAttr(0, 4, 3), app->AppColor(32 + 19 - 1));  // normal entry
  EXPECT_EQ(snapAttr(0, 4, 4), app->AppColor(32 + 20 - 1));  // focused entry
  EXPECT_EQ(line->data, "alpha");
  EXPECT_EQ(list(7), (std::vector<std::string>{"gamma", "beta", "alpha"}));
}

TEST_F(HistoryView, EscapeLeavesTheLineAsItWas) {
  HistoryAdd(7, "old");
  make();
  backend.pushText("new");
  backend.pushKey(kbDown);
  backend.pushKey(kbEsc);
  run();
  EXPECT_EQ(line->data, "new");
  EXPECT_EQ(dialog->current, line);
}
