// Menu bar, menu boxes and the status line, driven by keys and the mouse.
#include "kit_fixture.h"

#include "kit/keys.h"
#include "kit/window.h"

using namespace kit;
using kittest::KitTest;

namespace {

constexpr std::uint16_t cmKeys = 12290, cmConf = 12294, cmToggle = 12327, cmReload = 149,
                        cmEdit = 148, cmLoad = 147;

class HintStatus : public TStatusLine {
 public:
  using TStatusLine::TStatusLine;
  std::string Hint(std::uint16_t ctx) override {
    switch (ctx) {
      case 0xFF02:
        return "Open another one";
      case 0x4002:
        return "Keys help";
      default:
        return {};
    }
  }
};

class MenuTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    start([](kittest::TestApp& a) {
      a.makeMenu = [](TRect r) {
        return new TMenuBar(
            r, std::vector<TMenuItem>{
                   SubMenu("~F~ile", 0,
                           {MenuItem("~O~pen", cmOpen, kbF3, 0xFF02, "F3"),
                            MenuItem("~S~ave", cmSave, kbCtrlEnter, 0xFF03, "Ctrl+Enter"),
                            MenuItem("~R~eload", cmReload, kbCtrlR, 0x4010, "Ctrl+R"), NewLine(),
                            MenuItem("E~x~it", cmQuit, kbAltX, 0xFF08, "Alt+X")}),
                   SubMenu("~H~elp", 0, {MenuItem("~K~eys help", cmKeys, kbF1, 0x4002, "F1")}),
                   SubMenu("~S~etup", 0,
                           {SubMenu("~C~olors", 0x4003,
                                    {MenuItem("~E~dit current palette", cmEdit, kbAltC, 0, "Alt+C"),
                                     MenuItem("~L~oad palette from file", cmLoad)}),
                            MenuItem("C~o~nfiguration", cmConf, kbF9, 0x4004, "F9")})});
      };
      a.makeStatus = [](TRect r) {
        std::vector<TStatusItem> main = {{" ~F1~ - Help", kbF1, cmKeys},
                                         {"\xB3 ~F3~ - Open", kbF3, cmOpen},
                                         {"\xB3 ~F9~ - Configuration", kbF9, cmConf},
                                         {"", kbEsc, cmClose},
                                         {"\xB3 ~ESC~ - Close/Exit", kbEsc, cmQuit},
                                         {"", kbAltM, cmToggle}};
        for (auto& k : TStatusLine::StdStatusKeys()) main.push_back(k);
        return new HintStatus(r, {TStatusDef(0, 0x0FFF, main),
                                  TStatusDef(0x0FFF, 0xFFFF, TStatusLine::StdStatusKeys())});
      };
    });
  }
};

}  // namespace

TEST_F(MenuTest, StatusLineShowsItemsOfTheContextRangeWithHotKeyColours) {
  EXPECT_EQ(row(24, 0, 62),
            " F1 - Help \xB3 F3 - Open \xB3 F9 - Configuration \xB3 ESC - Close/Exit");
  EXPECT_EQ(attr(0, 24), 0x70);  // entry 2
  EXPECT_EQ(attr(1, 24), 0x74);  // entry 4: hot key
  EXPECT_EQ(attr(4, 24), 0x70);
  // Another context range: only hidden keys, nothing drawn.
  deskTop->helpCtx = 0x2000;
  run();
  EXPECT_EQ(row(24), std::string(80, ' '));
  deskTop->helpCtx = 0;
  run();
  EXPECT_EQ(row(24, 0, 10), " F1 - Help");
}

TEST_F(MenuTest, DisabledStatusItemsAreGreyAndDoNotAnswer) {
  DisableCommand(cmOpen);
  run();
  EXPECT_EQ(attr(14, 24), 0x78);  // entry 3
  backend.pushKey(kbF3);
  run();
  EXPECT_TRUE(app->commands.empty());
  EnableCommand(cmOpen);
  backend.pushKey(kbF3);
  run();
  EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOpen});
}

// A command turned on answers its menu hot key even when the key comes at
// once, with no idle pass between (fast typing, a loaded machine).
TEST_F(MenuTest, AHotKeyTypedAtOnceAfterItsCommandIsEnabledAnswers) {
  DisableCommand(cmReload);
  run();
  backend.pushKey(kbCtrlR);
  run();
  EXPECT_TRUE(app->commands.empty());
  EnableCommand(cmReload);
  backend.pushKey(kbCtrlR);
  run();
  EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmReload});
}

TEST_F(MenuTest, HiddenKeyBindingAndMouseClickPostCommands) {
  backend.pushKey(kbAltM);
  backend.pushClick({3, 24});   // " F1 - Help"
  backend.pushClick({20, 24});  // within "\xB3 F3 - Open" (columns 11 to 21)
  run();
  EXPECT_EQ(app->commands, (std::vector<std::uint16_t>{cmToggle, cmKeys, cmOpen}));
}

TEST_F(MenuTest, EscClosesTheWindowWhileCloseIsEnabledElseQuits) {
  auto* w = new TWindow(TRect(0, 0, 30, 8), "W", 1);
  deskTop->Insert(w);
  EXPECT_TRUE(CommandEnabled(cmClose));
  backend.pushKey(kbEsc);
  run();
  EXPECT_EQ(deskTop->views().size(), 1u);  // only the background
  EXPECT_FALSE(CommandEnabled(cmClose));
  EXPECT_EQ(app->endState, 0);
  backend.pushKey(kbEsc);
  run();
  EXPECT_EQ(app->endState, cmQuit);
}

TEST_F(MenuTest, F10OpensTheBarAndArrowsWalkIntoABox) {
  backend.pushKey(kbF10);
  backend.pushSnapshot();  // 0: bar active, File highlighted
  backend.pushKey(kbDown);
  backend.pushSnapshot();  // 1: File box open on "Open"
  backend.pushKey(kbDown);
  backend.pushSnapshot();  // 2: on "Save"
  backend.pushKey(kbEnter);
  run();
  EXPECT_EQ(snapRow(0, 0, 0, 8), "  File  ");
  EXPECT_EQ(snapAttr(0, 2, 0), 0x24);  // selected hot key, entry 7
  EXPECT_EQ(snapAttr(0, 3, 0), 0x20);  // selection, entry 5
  EXPECT_EQ(snapAttr(0, 9, 0), 0x70);
  // The box is as wide as its longest entry with its key text needs.
  EXPECT_EQ(snapRow(1, 1, 0, 22), " \xDA" + std::string(18, '\xC4') + "\xBF ");
  EXPECT_EQ(snapRow(1, 2, 0, 22), " \xB3 Open          F3 \xB3 ");
  EXPECT_EQ(snapAttr(1, 5, 2), 0x20);  // highlighted entry
  EXPECT_EQ(snapAttr(1, 1, 2), 0x70);  // its border keeps the normal colour
  EXPECT_EQ(static_cast<unsigned char>(snapRow(1, 5)[1]), 0xC3);  // separator line
  EXPECT_EQ(snapRow(1, 8, 0, 2), "\xB0\xB0");
  EXPECT_EQ(snapAttr(1, 2, 8), shadowAttr);
  EXPECT_EQ(snapRow(2, 3, 3, 7), "Save");
  EXPECT_EQ(snapAttr(2, 5, 3), 0x20);
  // The entry's help context selects the status definition (here the one
  // with hidden keys only) and its hint.
  EXPECT_EQ(snapRow(1, 24, 0, 18), "\xB3 Open another one");
  EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmSave});
  EXPECT_EQ(row(0, 0, 8), "  File  ");
  EXPECT_EQ(attr(3, 0), 0x70);  // closed again
}

TEST_F(MenuTest, AltLetterOpensABoxAndALetterChoosesAnEntry) {
  backend.pushKey(kbAltF);
  backend.pushText("r");
  backend.pushKey(kbAltH);
  backend.pushKey(kbEnter);
  run();
  EXPECT_EQ(app->commands, (std::vector<std::uint16_t>{cmReload, cmKeys}));
}

TEST_F(MenuTest, DisabledEntriesAreGreyAndCannotBeChosen) {
  DisableCommand(cmSave);
  run();
  backend.pushKey(kbAltF);
  backend.pushKey(kbDown);
  backend.pushSnapshot();
  backend.pushKey(kbEnter);  // on the disabled Save: nothing
  backend.pushText("s");     // its letter: nothing either
  backend.pushKey(kbEsc);
  backend.pushKey(kbEsc);
  backend.pushKey(kbCtrlEnter);  // its key: nothing
  run();
  EXPECT_EQ(snapAttr(0, 5, 3), 0x28);  // disabled and highlighted, entry 6
  EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuTest, EscStepsBackAndArrowsMoveBetweenBoxes) {
  backend.pushKey(kbAltF);
  backend.pushKey(kbRight);
  backend.pushSnapshot();  // 0: Help box open
  backend.pushKey(kbEsc);
  backend.pushSnapshot();  // 1: box closed, bar still active on Help
  backend.pushKey(kbEsc);  // the status line makes it quit (help context 0)
  run();
  EXPECT_EQ(app->endState, cmQuit);
  EXPECT_EQ(snapRow(0, 2, 9, 18), "Keys help");
  EXPECT_EQ(snapAttr(1, 9, 0), 0x20);
  EXPECT_EQ(static_cast<unsigned char>(snapRow(1, 2)[8]), 0xB0);
  EXPECT_EQ(attr(9, 0), 0x70);  // the menu closed before the program ended
  EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuTest, EntryKeysWorkWithTheMenuClosedAndMouseOpensTheBar) {
  backend.pushKey(kbCtrlR);
  backend.push(TEvent::mouseEvent(evMouseDown, {3, 0}));
  backend.push(TEvent::mouseEvent(evMouseUp, {3, 0}, 0));
  backend.pushSnapshot();
  backend.push(TEvent::mouseEvent(evMouseDown, {5, 2}));  // "Open"
  backend.push(TEvent::mouseEvent(evMouseUp, {5, 2}, 0));
  run();
  EXPECT_EQ(snapRow(0, 2, 3, 8), "Open ");
  EXPECT_EQ(app->commands, (std::vector<std::uint16_t>{cmReload, cmOpen}));
}

TEST_F(MenuTest, NestedBoxOpensBesideItsEntry) {
  backend.pushKey(kbAltS);
  backend.pushKey(kbEnter);  // on "Colors"
  backend.pushSnapshot();
  backend.pushKey(kbDown);
  backend.pushKey(kbEnter);
  backend.pushKey(kbAltS);
  backend.pushText("c");
  backend.pushKey(kbRight);  // opens the nested box too
  backend.pushKey(kbEnter);
  run();
  // Setup's box starts at column 12; the nested one opens under "Colors".
  EXPECT_EQ(snapRow(0, 2, 13, 24), "\xB3 Colors   ");
  EXPECT_EQ(static_cast<unsigned char>(snapRow(0, 2)[31]), 0x10);  // submenu mark
  EXPECT_EQ(snapRow(0, 4, 17, 39), "\xB3 Edit current palette");
  EXPECT_EQ(app->commands, (std::vector<std::uint16_t>{cmLoad, cmEdit}));
}
