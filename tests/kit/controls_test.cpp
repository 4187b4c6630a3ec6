// Controls inside dialogs: static text, labels, buttons, check boxes, radio
// buttons, input lines with validators, and message boxes.
#include "kit_fixture.h"

#include <cstring>

#include "kit/button.h"
#include "kit/cluster.h"
#include "kit/dialog.h"
#include "kit/input_line.h"
#include "kit/keys.h"
#include "kit/msgbox.h"
#include "kit/static_text.h"

using namespace kit;
using kittest::KitTest;

namespace {

// Each test starts the application with an empty 60x14 dialog on the desktop. Controls are placed
// in dialog coordinates, and drow/dattr add one row to reach the screen.
class ControlsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    start();
    dialog = new TDialog(TRect(0, 0, 60, 14), "Controls");
    deskTop->Insert(dialog);
  }
  // Screen row of dialog row y (the desktop starts on screen row 1).
  std::string drow(int y, int x1, int x2) const { return row(y + 1, x1, x2); }
  std::uint8_t dattr(int x, int y) const { return attr(x, y + 1); }
  TDialog* dialog = nullptr;
};

// Counts its Error() calls so a test can check how often a refusal was reported.
class CountingPicture : public TPXPictureValidator {
 public:
  using TPXPictureValidator::TPXPictureValidator;
  void Error() override { ++errors; }
  int errors = 0;
};

}  // namespace

TEST_F(ControlsTest, StaticTextWrapsCentresAndBreaksLines) {
  // Text wraps at the 12-column width. Both \r\n and \n end a line, and a line starting with \x03
  // is centred: "mid" gets 4 spaces on each side of the 12 cells.
  dialog->Insert(new TStaticText(TRect(1, 1, 13, 6), "one two three four\r\n\x03mid\nend"));
  run();
  EXPECT_EQ(drow(1, 1, 13), "one two     ");
  EXPECT_EQ(drow(2, 1, 13), "three four  ");
  EXPECT_EQ(drow(3, 1, 13), "    mid     ");
  EXPECT_EQ(drow(4, 1, 13), "end         ");
  EXPECT_EQ(drow(5, 1, 13), "            ");
  EXPECT_EQ(dattr(1, 1), 0x70);
  // A word longer than the line is cut.
  dialog->Insert(new TStaticText(TRect(20, 1, 25, 3), "abcdefgh"));
  run();
  EXPECT_EQ(drow(1, 20, 25), "abcde");
  EXPECT_EQ(drow(2, 20, 25), "fgh  ");
}

TEST_F(ControlsTest, ButtonLooksAndShadow) {
  dialog->Insert(new TButton(TRect(2, 2, 12, 4), "O~K~", cmOK, bfDefault));
  dialog->Insert(new TButton(TRect(14, 2, 24, 4), "Cancel", cmCancel, bfNormal));
  dialog->SelectNext(false);  // OK focused
  run();
  // The label is centred in the first nine columns. The tenth column and the row below hold the
  // shadow, which is shifted one column right.
  EXPECT_EQ(drow(2, 2, 12), "    OK   \xDC");
  EXPECT_EQ(drow(3, 2, 12), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
  EXPECT_EQ(dattr(2, 2), 0x70);   // left margin in the shadow colour
  EXPECT_EQ(dattr(3, 2), 0x2F);   // selected button, entry 43
  EXPECT_EQ(dattr(7, 2), 0x2E);   // its hot key, entry 45
  EXPECT_EQ(dattr(11, 2), 0x70);  // the shadow half-block
  EXPECT_EQ(dattr(15, 2), 0x20);  // a normal button, entry 41
}

TEST_F(ControlsTest, FocusedButtonTakesTheDefaultRole) {
  auto* ok = new TButton(TRect(2, 2, 12, 4), "O~K~", cmOK, bfDefault);
  auto* other = new TButton(TRect(14, 2, 24, 4), "~O~ther", 500, bfNormal);
  dialog->Insert(ok);
  dialog->Insert(other);
  dialog->SelectNext(false);
  run();
  EXPECT_TRUE(ok->amDefault);
  backend.pushKey(kbTab);
  run();
  EXPECT_FALSE(ok->amDefault);
  EXPECT_TRUE(other->amDefault);
  // Enter presses whichever button has focus, since focus moved the default role to it. The Tab
  // back to OK gives the role back, so the last Enter sends cmOK.
  backend.pushKey(kbEnter);  // presses the focused one
  backend.pushKey(kbTab);
  backend.pushKey(kbEnter);  // the default one again
  run();
  EXPECT_EQ(app->commands, (std::vector<std::uint16_t>{500, cmOK}));
}

TEST_F(ControlsTest, LabelHotKeyFocusesItsLinkAndLightsUp) {
  auto* a = new TInputLine(TRect(15, 1, 30, 2), 10);
  auto* b = new TInputLine(TRect(15, 3, 30, 4), 10);
  dialog->Insert(a);
  dialog->Insert(new TLabel(TRect(1, 1, 14, 2), "~F~irst:", a));
  dialog->Insert(b);
  auto* lb = new TLabel(TRect(1, 3, 14, 4), "~S~econd:", b);
  dialog->Insert(lb);
  dialog->SelectNext(false);
  run();
  EXPECT_EQ(drow(1, 1, 9), " First: ");
  EXPECT_EQ(dattr(3, 1), 0x7F);  // the first field is focused: its label is light (entry 39)
  EXPECT_EQ(dattr(2, 3), 0x7E);  // hot key of a dark label, entry 40
  EXPECT_EQ(dattr(3, 3), 0x70);  // entry 38
  backend.pushKey(kbAltS);
  run();
  EXPECT_EQ(dialog->current, b);
  EXPECT_TRUE(lb->light);
  EXPECT_EQ(dattr(3, 3), 0x7F);
  // Screen row 2 is dialog row 1, the "First:" label. Clicking a label focuses its linked input
  // line.
  backend.pushClick({3, 2});  // click on the first label
  run();
  EXPECT_EQ(dialog->current, a);
}

TEST_F(ControlsTest, CheckBoxesToggleAndTransferAWord) {
  auto* cb = new TCheckBoxes(TRect(2, 2, 50, 5),
                             {"~C~r by words", "~A~sk", "~S~ound", "~K~ludges", "S~m~iles"});
  dialog->Insert(cb);
  dialog->SelectNext(false);
  run();
  // Three rows: items go down the first column, then the next one.
  EXPECT_EQ(drow(2, 2, 40), " [ ] Cr by words  [ ] Kludges         ");
  EXPECT_EQ(drow(3, 2, 26), " [ ] Ask          [ ] Sm");
  backend.pushText(" ");  // toggles item 0
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);
  backend.pushText(" ");    // item 2
  backend.pushKey(kbAltK);  // item 3 by its hot key
  backend.pushText("m");    // item 4 by its letter
  run();
  // Bits 0, 2, 3 and 4 are set: 1+4+8+16 = 0x1D. "Ask" was never toggled.
  EXPECT_EQ(cb->value, 0b11101u);
  EXPECT_EQ(drow(2, 2, 8), " [X] C");
  std::uint8_t rec[4];
  cb->GetData(rec);
  // The word is transferred low byte first, and its upper bytes are zero here.
  EXPECT_EQ(rec[0], 0x1D);
  EXPECT_EQ(rec[3], 0);
  const std::uint8_t in[4] = {0x02, 0, 0, 0};
  cb->SetData(in);
  EXPECT_EQ(cb->value, 2u);
  EXPECT_EQ(cb->DataSize(), 4u);
}

TEST_F(ControlsTest, RadioButtonsHoldOneChoice) {
  auto* rb = new TRadioButtons(TRect(2, 2, 30, 5), {"~O~ne", "~T~wo", "T~h~ree"});
  dialog->Insert(rb);
  dialog->SelectNext(false);
  backend.pushKey(kbDown);
  backend.pushKey(kbDown);
  run();
  EXPECT_EQ(rb->value, 2u);
  // Two Downs from item 0 select item 2, which is drawn on dialog row 4.
  EXPECT_EQ(drow(4, 2, 7), " (\x07) ");
  backend.pushKey(kbAltT);
  run();
  // Alt+T picks "Two" through its hot key, replacing the previous choice.
  EXPECT_EQ(rb->value, 1u);
}

TEST_F(ControlsTest, InputLineEditsWithinItsMaximum) {
  auto* il = new TInputLine(TRect(2, 2, 12, 3), 12);
  dialog->Insert(il);
  dialog->SelectNext(false);
  const struct {
    const char* name;
    std::function<void(HeadlessBackend&)> keys;
    const char* want;
    int cursor;
  } cases[] = {
      {"typing", [](auto& b) { b.pushText("hello"); }, "hello", 5},
      {"maximum length", [](auto& b) { b.pushText("0123456789abcdef"); }, "0123456789ab", 12},
      {"home and insert",
       [](auto& b) {
         b.pushText("bc");
         b.pushKey(kbHome);
         b.pushText("a");
       },
       "abc", 1},
      {"backspace and delete",
       [](auto& b) {
         b.pushText("abcd");
         b.pushKey(kbLeft);
         b.pushKey(kbBack);
         b.pushKey(kbDel);
       },
       "ab", 2},
      {"overwrite mode",
       [](auto& b) {
         b.pushText("abcd");
         b.pushKey(kbHome);
         b.pushKey(kbIns);
         b.pushText("XY");
         b.pushKey(kbIns);
       },
       "XYcd", 2},
      {"shift selection is replaced by typing",
       [](auto& b) {
         b.pushText("abcd");
         b.pushKey(kbHome);
         b.pushKey(kbRight, kbLeftShift);
         b.pushKey(kbRight, kbLeftShift);
         b.pushText("Z");
       },
       "Zcd", 1},
      {"ctrl+y clears",
       [](auto& b) {
         b.pushText("abc");
         b.pushKey(kbCtrlY);
       },
       "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same input line is reused, so each case starts empty with no selection.
    il->data.clear();
    il->SelectAll(false);
    c.keys(backend);
    run();
    EXPECT_EQ(il->data, c.want);
    // Backspace case: after "abcd", Left puts the cursor at 3. Back deletes 'c', leaving "abd"
    // with the cursor at 2, and Del removes 'd'. In overwrite mode, XY replaces 'a' and 'b'.
    EXPECT_EQ(il->curPos, c.cursor);
  }
}

TEST_F(ControlsTest, InputLineScrollsAndShowsArrows) {
  auto* il = new TInputLine(TRect(2, 2, 10, 3), 30);  // 6 characters show
  dialog->Insert(il);
  dialog->SelectNext(false);
  backend.pushText("abcdefghij");
  run();
  EXPECT_EQ(drow(2, 2, 10),
            "\x11"
            "efghij ");
  // The cursor sits at 10 and six cells show text, so firstPos = 10 - 6 = 4 and the view shows
  // "efghij". The cursor lands at column 2 + 1 + 6.
  EXPECT_EQ(il->firstPos, 4);
  EXPECT_TRUE(app->screen().cursorVisible);
  EXPECT_EQ(app->screen().cursor, (TPoint{2 + 7, 3}));
  backend.pushKey(kbHome);
  run();
  EXPECT_EQ(drow(2, 2, 10), " abcdef\x10");
  EXPECT_EQ(dattr(2, 2), 0x1F);  // focused input line, entry 50
  EXPECT_EQ(dattr(9, 2), 0x1A);  // arrow, entry 52
}

TEST_F(ControlsTest, InputLineDataIsALengthPrefixedString) {
  auto* il = new TInputLine(TRect(2, 2, 20, 3), 8);
  dialog->Insert(il);
  // One length byte plus up to 8 characters.
  EXPECT_EQ(il->DataSize(), 9u);
  const std::uint8_t in[9] = {3, 'a', 'b', 'c', 'x', 'x', 'x', 'x', 'x'};
  il->SetData(in);
  EXPECT_EQ(il->data, "abc");
  std::uint8_t out[9];
  std::memset(out, 0xEE, sizeof out);
  // GetData zero-fills past the text, so none of the 0xEE filler remains.
  il->GetData(out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 9), std::string("\x03"
                                                                      "abc\0\0\0\0\0",
                                                                      9));
  const std::uint8_t tooLong[9] = {200, '1', '2', '3', '4', '5', '6', '7', '8'};
  // A length byte above the maximum is capped at 8 characters.
  il->SetData(tooLong);
  EXPECT_EQ(il->data, "12345678");
}

TEST_F(ControlsTest, ValidatorRefusesInputAndKeepsTheDialogOpen) {
  auto v = std::make_unique<CountingPicture>("#[#]:#[#]", true);
  CountingPicture* pic = v.get();
  auto* il = new TInputLine(TRect(2, 2, 20, 3), 10, std::move(v));
  dialog->Insert(il);
  dialog->Insert(new TButton(TRect(30, 2, 40, 4), "O~K~", cmOK, bfDefault));
  // The dialog is taken off the desktop so that ExecView can run it modally until OK ends it.
  deskTop->Remove(dialog);
  dialog->SelectNext(false);
  backend.pushText("1x2");   // the letter is refused, the colon filled in after two digits
  backend.pushKey(kbEnter);  // incomplete: reported, the dialog stays
  backend.pushText("3");
  backend.pushKey(kbEnter);
  EXPECT_EQ(deskTop->ExecView(dialog), cmOK);
  EXPECT_EQ(il->data, "12:3");
  // Only one report: the refused 'x' is dropped without calling Error(), and the incomplete time
  // on the first Enter calls it once.
  EXPECT_EQ(pic->errors, 1);
  Destroy(dialog);
}

TEST_F(ControlsTest, MessageBoxLayoutTitleAndResults) {
  backend.pushSnapshot();
  backend.pushKey(kbEnter);
  // The snapshot records the screen while the box is open, and the queued Enter then closes it
  // with cmOK.
  EXPECT_EQ(MessageBox("\x03Hello", mfError | mfOKButton), cmOK);
  // 40x9, centred on the 80x23 desktop: screen columns 20-59, rows 8-16.
  EXPECT_EQ(snapRow(0, 8, 20, 60),
            "\xC9\xCD[\xFE]\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD Error "
            "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  // "Hello" is centred in the 35-column text area: 15 + 5 + 15.
  EXPECT_EQ(snapRow(0, 10, 23, 58), std::string(15, ' ') + "Hello" + std::string(15, ' '));
  EXPECT_EQ(snapRow(0, 14, 35, 45), "    OK   \xDC");
  const struct {
    std::uint16_t key;
    std::uint16_t want;
  } answers[] = {
      {kbEnter, cmYes}, {'n', cmNo}, {kbAltY, cmYes}, {kbEsc, cmCancel}, {kbAltC, cmCancel}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.key);
    backend.pushKey(a.key);
    // One key is queued for each box. Enter takes the default Yes, 'n' matches No by its letter,
    // and Esc or Alt+C gives cmCancel.
    EXPECT_EQ(MessageBox("Sure?", mfConfirmation | mfYesNoCancel), a.want);
  }
  backend.pushSnapshot();
  backend.pushKey(kbEsc);
  MessageBox("Sure?", mfConfirmation | mfYesNoCancel);
  EXPECT_EQ(snapRow(1, 8, 35, 44), " Confirm ");
  EXPECT_EQ(snapRow(1, 14, 23, 33), "   Yes   \xDC");
  EXPECT_EQ(snapRow(1, 14, 35, 45), "    No   \xDC");
  EXPECT_EQ(snapRow(1, 14, 47, 57), "  Cancel \xDC");
  EXPECT_EQ(snapRow(1, 10, 23, 28), "Sure?");
}

TEST_F(ControlsTest, DialogDataFollowsTheOrderOfInsertion) {
  // A record of two strings, an option word and three more strings; labels,
  // texts and buttons carry no data.
  auto* name = new TInputLine(TRect(14, 3, 50, 4), 36);
  dialog->Insert(name);
  dialog->Insert(new TLabel(TRect(2, 3, 14, 4), "~Y~our name:", name));
  dialog->Insert(new TInputLine(TRect(17, 5, 36, 6), 32));
  dialog->Insert(new TStaticText(TRect(37, 5, 58, 6), "hint"));
  dialog->Insert(new TCheckBoxes(TRect(2, 7, 58, 10), {"~A~", "~B~", "~C~"}));
  for (int i = 0; i < 3; ++i) dialog->Insert(new TInputLine(TRect(14, 10 + i, 58, 11 + i), 80));
  dialog->Insert(new TButton(TRect(36, 11, 46, 13), "O~K~", cmOK, bfDefault));
  // Input lines of 36 and 32 characters take 37 and 33 bytes, the check boxes take 4, and three
  // 80-character lines take 81 each: 37+33+4+243 = 317.
  ASSERT_EQ(dialog->DataSize(), 37u + 33u + 4u + 3u * 81u);
  std::vector<std::uint8_t> in(dialog->DataSize(), 0);
  in[0] = 3;
  std::memcpy(&in[1], "Joe", 3);
  in[37] = 5;
  std::memcpy(&in[38], "2:5/0", 5);
  // Offsets follow the insertion order: the first line uses 0-36, the second 37-69, the option
  // word 70-73, and the next line starts at 74.
  in[70] = 0x05;  // options: items 0 and 2
  in[74] = 1;
  in[75] = 'T';
  dialog->SetData(in.data());
  run();
  EXPECT_EQ(drow(3, 15, 18), "Joe");
  EXPECT_EQ(drow(7, 2, 7), " [X] ");
  EXPECT_EQ(drow(9, 2, 7), " [X] ");
  std::vector<std::uint8_t> out(dialog->DataSize(), 0xEE);
  dialog->GetData(out.data());
  // Setting and reading back the record must reproduce every byte, including the zero padding.
  EXPECT_EQ(out, in);
}
