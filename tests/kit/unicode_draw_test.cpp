// Cells hold characters: the program's own OEM bytes become the characters the screen
// code page shows, and views that show text of other sets draw characters, wide ones in
// two cells.
#include "kit_fixture.h"

#include "kit/draw_buffer.h"
#include "kit/window.h"

using namespace kit;
using kittest::KitTest;

namespace {

// A view that draws one line of characters at a column of its own.
class TextLine : public TView {
 public:
  TextLine(const TRect& r, std::u32string text, int indent = 0)
      : TView(r), text_(std::move(text)), indent_(indent) {}
  void Draw() override {
    TDrawBuffer b;
    b.moveChar(0, ' ', 0x1F, size.x);
    b.moveText(indent_, text_, 0);
    WriteLine(0, 0, size.x, 1, b);
  }

 private:
  std::u32string text_;
  int indent_;
};

// The characters of cells x1 to x2 of a draw buffer, wide ones once, with '|' for the
// right half of a wide one.
std::u32string cells(const TDrawBuffer& b, int x1, int x2) {
  std::u32string out;
  for (int x = x1; x < x2; ++x) out += b[x].wide == cwTrail ? U'|' : char32_t(b[x].ch);
  return out;
}

}  // namespace

TEST(UnicodeDraw, OemBytesBecomeTheCharactersTheirCodePageShows) {
  for (const char* name : {"CP437", "CP866"}) {
    SCOPED_TRACE(name);
    const auto cp = std::make_shared<const CodePage>(name);
    Screen s(8, 1);
    s.setCodePage(cp);
    TDrawBuffer b;
    b.moveStr(0,
              "\xB3\x80\x01"
              "a",
              0x07);
    b.moveChar(4, '\xC4', 0x07, 2);
    b.putChar(6, 0x00);
    for (int x = 0; x < 8; ++x) s.put(x, 0, b[x]);
    EXPECT_EQ(s.cell(0, 0).ch, U'│');
    EXPECT_EQ(s.cell(1, 0).ch, cp->toUnicode(0x80));  // Ç in CP437, А in CP866
    EXPECT_EQ(s.cell(2, 0).ch, U'☺');
    EXPECT_EQ(s.cell(4, 0).ch, U'─');
    EXPECT_EQ(s.cell(6, 0).ch, 0u);
    // Read back as the code page's bytes, as every test of the program's own text does.
    EXPECT_EQ(s.text(0), std::string("\xB3\x80\x01"
                                     "a\xC4\xC4\0 ",
                                     8));
    EXPECT_EQ(s.utf8(0), name == std::string("CP437") ? "│Ç☺a── "
                                                        " "
                                                      : "│А☺a── "
                                                        " ");
  }
}

TEST(UnicodeDraw, CharactersTakeTheirColumns) {
  const struct {
    const char* name;
    std::u32string text;
    int indent;
    std::u32string cells;  // the buffer's first 8 cells
    int width;
  } cases[] = {
      {"letters of any set", U"Grüße Пр", 0, U"Grüße Пр", 8},
      {"a wide character takes two cells", U"a日b", 0, U"a日|b    ", 4},
      {"a combining mark takes none", U"e\u0301x", 0, U"ex      ", 2},
      {"a C1 control is no character", U"a\u0085b", 0, U"a\uFFFDb     ", 3},
      {"a wide character cut at the left", U"日本x", -1, U" 本|x    ", 5},
      {"text from a column", U"Ж", 3, U"   Ж    ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawBuffer b;
    EXPECT_EQ(b.moveText(c.indent, c.text, 0x1E), c.width);
    EXPECT_EQ(textWidth(c.text), c.width);
    EXPECT_EQ(cells(b, 0, 8), c.cells);
    EXPECT_EQ(b[0].oem, 0u);
  }
  // A control character is drawn as the OEM byte it is, so the screen shows it as the
  // program's own text would: ☺ on a DOS code page.
  TDrawBuffer b;
  b.moveText(0, U"\x01\x7F", 0x07);
  EXPECT_EQ(b[0].oem, 1u);
  EXPECT_EQ(b[0].ch, 0x01u);
  EXPECT_EQ(b[1].ch, 0x7Fu);
  // At the buffer's right end a wide character that does not fit is a blank.
  EXPECT_EQ(b.moveText(maxViewWidth - 1, U"日", 0x07), 2);
  EXPECT_EQ(b[maxViewWidth - 1].ch, U' ');
  EXPECT_EQ(b[maxViewWidth - 1].wide, cwNarrow);
}

TEST(UnicodeDraw, BadUtf8IsOneReplacementPerByte) {
  TDrawBuffer b;
  EXPECT_EQ(b.moveUtf8(0,
                       "a\xE2\x82"
                       "b\xC3\xA4",
                       0x07),
            5);
  EXPECT_EQ(cells(b, 0, 5), U"a\uFFFD\uFFFDbä");
}

TEST_F(KitTest, WideCharactersShowWholeOrAsBlanksWhereAViewCoversHalf) {
  start();
  deskTop->Insert(new TextLine(TRect(0, 0, 20, 1), U"日本語 Grüße"));
  run();
  // Desktop row 0 is screen row 1.
  EXPECT_EQ(backend.utf8(1).substr(0, std::string("日本語 Grüße").size()), "日本語 Grüße");
  EXPECT_EQ(backend.shown().shown(0, 1).width, 2);
  EXPECT_EQ(backend.shown().shown(1, 1).width, 0);
  // A window whose left edge covers the right half of 本 (columns 2-3): its left half
  // shows as a blank, and the frame stands whole.
  deskTop->Insert(new TWindow(TRect(3, 0, 10, 3), "", 0));
  run();
  const Screen& s = backend.shown();
  EXPECT_EQ(s.shown(0, 1).ch, U'日');
  EXPECT_EQ(s.shown(2, 1).ch, U' ');
  EXPECT_EQ(s.shown(2, 1).width, 1);
  EXPECT_EQ(s.shown(3, 1).ch, U'╔');
  EXPECT_EQ(backend.text(1)[3], '\xC9');  // the frame, as OEM bytes
}

TEST_F(KitTest, ControlCharactersOfMessageTextShowAsTheScreenCodePageShowsThem) {
  start();
  deskTop->Insert(new TextLine(TRect(0, 0, 20, 1),
                               U"\x01"
                               "MSGID: 1"));
  run();
  EXPECT_EQ(backend.text(1).substr(0, 9),
            "\x01"
            "MSGID: 1");
  EXPECT_EQ(backend.utf8(1).substr(0, 11), "☺MSGID: 1");
}

TEST(UnicodeDraw, AScreenOfAnotherCodePageShowsControlsAsQuestionMarks) {
  HeadlessBackend backend(20, 3, "CP1251");
  Screen s = Screen(20, 1);
  s.setCodePage(backend.codePage());
  TDrawBuffer b;
  b.moveText(0, U"\x01Ж", 0x07);
  b.moveStr(2, "\xC6", 0x07);  // Ж in CP1251
  for (int x = 0; x < 4; ++x) s.put(x, 0, b[x]);
  EXPECT_EQ(s.utf8(0).substr(0, 7), "?ЖЖ  ");
  EXPECT_EQ(s.text(0).substr(0, 4), "\x01\xC6\xC6 ");
}

TEST(UnicodeDraw, AHeadlessScriptTypesCharactersOfAnySet) {
  HeadlessBackend backend;
  backend.pushChars(U"aü\rЖ");
  backend.pushText("\x81");
  std::vector<std::pair<std::uint16_t, char32_t>> got;
  for (TEvent e; backend.getEvent(e, 0);) got.emplace_back(e.keyDown.keyCode, e.keyDown.text);
  const std::vector<std::pair<std::uint16_t, char32_t>> want = {
      {'a', U'a'}, {0x81, U'ü'}, {'\r', 0}, {0, U'Ж'}, {0x81, U'ü'}};
  EXPECT_EQ(got, want);
}
