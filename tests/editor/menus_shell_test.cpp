// The menu bar, the status line in each modifier context, and the hints.
#include "shell/menus.h"

#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;

namespace {

// Uses bounds-checked at(), so a wrong index in the table below throws instead of reading past the
// item list.
const kit::TMenuItem& Sub(const std::vector<kit::TMenuItem>& items, std::size_t i) {
  return items.at(i);
}

}  // namespace

TEST(EditorMenu, EntriesCarryTheirKeysCommandsAndHelpContexts) {
  const auto bar = EditorMenuItems();
  // The bar has five entries with help context 0; the help contexts sit on the submenu items.
  ASSERT_EQ(bar.size(), 5u);
  const char* titles[] = {"~F~ile", "~S~etup", "~E~dit", "V~i~ews", "~H~elp"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(bar[i].name, titles[i]);
    EXPECT_EQ(bar[i].helpCtx, 0);
  }
  // One expected submenu item: the menu and item index, the name with '~' around the hot letter,
  // the key text shown beside it, then the key code, command and help context.
  struct Row {
    std::size_t menu, item;
    const char* name;
    const char* keyText;
    std::uint16_t keyCode, command, helpCtx;
  };
  // File items 6 and 8 are left out here because they are separators, checked below. Setup item 0
  // is the Colors submenu, also checked separately.
  const Row rows[] = {
      {0, 0, "~O~pen Packet", "F3", 0x3D00, 31, 0xFF02},
      {0, 1, "~N~ew  Packet", "Ctrl+Ins", 0x0400, 30, 0xFF01},
      {0, 2, "Save ~P~acket", "Ctrl+Enter", 0x1C0A, 32, 0xFF03},
      {0, 3, "Save Packet ~A~s", "", 0, 33, 0xFF04},
      {0, 4, "~R~eload Packet", "Ctrl+R", 0x1312, 149, 0x4010},
      {0, 5, "~C~lose Packet", "Ctrl+BackSpace", 0x0E7F, 150, 0xFF27},
      {0, 7, "O~S~ Shell", "Alt+O", 0x1800, 36, 0xFF07},
      {0, 9, "~E~xit", "Alt+X", 0x2D00, 1, 0xFF08},
      {1, 1, "C~o~nfiguration", "F9", 0x4300, 12294, 0x4004},
      {1, 2, "~R~etrieve configuration", "", 0, 12295, 0x4006},
      {1, 3, "~S~ave configuration", "Shift+F9", 0x5C00, 12293, 0x4005},
      {2, 0, "~U~ndo", "Alt+U", 0x1600, 23, 0xFF10},
      {3, 0, "~P~acket info", "F12", 0x8600, 153, 0x4007},
      {3, 1, "~S~creen saver", "F8", 0x4200, 12321, 0x4009},
      {4, 0, "~P~aram string help", "", 0, 12289, 0x4001},
      {4, 1, "~K~eys help", "F1", 0x3B00, 12290, 0x4002},
      {4, 2, "~A~bout", "", 0, 12288, 0x4000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const kit::TMenuItem& it = Sub(bar[r.menu].subMenu->items, r.item);
    EXPECT_EQ(it.name, r.name);
    EXPECT_EQ(it.param, r.keyText);
    EXPECT_EQ(it.keyCode, r.keyCode);
    EXPECT_EQ(it.command, r.command);
    EXPECT_EQ(it.helpCtx, r.helpCtx);
  }
  const auto& file = bar[0].subMenu->items;
  // Ten File entries: eight commands plus the two separators at indices 6 and 8.
  ASSERT_EQ(file.size(), 10u);
  EXPECT_TRUE(file[6].isSeparator());
  EXPECT_TRUE(file[8].isSeparator());
  const kit::TMenuItem& colors = bar[1].subMenu->items.at(0);
  EXPECT_EQ(colors.name, "~C~olors");
  EXPECT_EQ(colors.helpCtx, 0x4003);
  ASSERT_EQ(colors.subMenu->items.size(), 2u);
  EXPECT_EQ(colors.subMenu->items[0].name, "~E~dit current palette");
  EXPECT_EQ(colors.subMenu->items[0].keyCode, 0x2E00);
  EXPECT_EQ(colors.subMenu->items[0].command, 148);
  EXPECT_EQ(colors.subMenu->items[1].name, "~L~oad palette from file");
  EXPECT_EQ(colors.subMenu->items[1].command, 147);
}

TEST(EditorStatusLine, DefinitionsFollowTheHelpContextRanges) {
  const auto defs = EditorStatusDefs();
  const auto kitKeys = kit::TStatusLine::StdStatusKeys();
  struct Item {
    std::string text;
    std::uint16_t key, command;
  };
  // This byte is put before every item except the first, dividing the items on the drawn status
  // line, as the screen tests below show.
  const std::string b = "\xB3";
  struct Def {
    std::uint16_t min, max;
    std::vector<Item> items;
  };
  // Bands of help context: 0 to 0x0FFF shows the default keys. 0xFFAA, 0xFFAB and 0xFFAC hold the
  // Alt, Shift and Ctrl items the held-modifier test below sees. The other bands have no visible
  // items. Items with empty text are key bindings that are not drawn, such as a second Esc.
  const Def want[] = {
      {0,
       0x0FFF,
       {{" ~F1~ - Help", 0x3B00, 12290},
        {b + " ~F3~ - Open", 0x3D00, 31},
        {b + " ~F9~ - Configuration", 0x4300, 12294},
        {b + " ~F10~ - Menu", 0x4400, 3},
        {"", 0x011B, 4},
        {b + " ~ESC~ - Close/Exit", 0x011B, 1}}},
      {0x0FFF, 0xFFA9, {}},
      {0xFFAA,
       0xFFAA,
       {{" Alt+~X~ - Exit", 0x2D00, 1},
        {b + " Alt+~F3~ - Close", 0, 4},
        {b + " Alt+~C~ - Colors", 0, 148},
        {b + " Alt+~O~ - OS Shell", 0, 36},
        {"", 0x3200, 12327}}},
      {0xFFAB, 0xFFAB, {{" Shift+~F9~ - Save Setup", 0, 0}}},
      {0xFFAC,
       0xFFAC,
       {{" Ctrl+~Ins~ - NewPk", 0, 30},
        {b + " Ctrl+~Ent~ - SavePk", 0, 32},
        {b + " Ctrl+~BSpc~ - ClosePk", 0, 150},
        {b + " Ctrl+~R~ - ReloadPk", 0, 149}}},
      {0xFFAD, 0xFFFF, {}},
  };
  ASSERT_EQ(defs.size(), std::size(want));
  for (std::size_t d = 0; d < defs.size(); ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(defs[d].min, want[d].min);
    EXPECT_EQ(defs[d].max, want[d].max);
    // The listed items, then the kit's hidden keys.
    ASSERT_EQ(defs[d].items.size(), want[d].items.size() + kitKeys.size());
    for (std::size_t i = 0; i < want[d].items.size(); ++i) {
      EXPECT_EQ(defs[d].items[i].text, want[d].items[i].text);
      EXPECT_EQ(defs[d].items[i].keyCode, want[d].items[i].key);
      EXPECT_EQ(defs[d].items[i].command, want[d].items[i].command);
    }
    for (std::size_t i = 0; i < kitKeys.size(); ++i) {
      EXPECT_EQ(defs[d].items[want[d].items.size() + i].keyCode, kitKeys[i].keyCode);
    }
  }
}

// Contexts without a hint (0, 0x4008, 0xFFAC) give an empty string. The second argument set to
// true changes the Colors hint 0x4003 to the monochrome message, while other hints such as 0x4000
// stay the same.
TEST(EditorStatusLine, Hints) {
  const struct {
    std::uint16_t ctx;
    const char* hint;
  } cases[] = {
      {0x4000, "About this utility"},
      {0xFF08, "Wow! you found the quit! ;)"},
      {0xFF02, "Open another packet, and close current packet."},
      {0xFF01, "Create new packet"},
      {0xFF07, "Exit to OS shell"},
      {0x4002, "Keys help"},
      {0x4001, "ParamString usage help"},
      {0x4003, "Colors setup"},
      {0x4004, "Defaults (name,origin,tearline,etc...), and some options..."},
      {0x4005, "Save configuration now (colors,defaults,etc...)"},
      {0x4006, "Restore changed configuration (only if changes not saved)"},
      {0x4007, "Packet header information, and list of messages window"},
      {0xFF03, "Save any changes in packet"},
      {0xFF10, "Undo last changes in editing message"},
      {0xFF27, "Close opened packet, and free captured memory"},
      {0xFF04, "Save packet under another name"},
      {0x4009, "Flying Smiles :)"},
      {0x4010, "Reload current packet"},
      {0, ""},
      {0x4008, ""},
      {0xFFAC, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HintText(c.ctx, false), c.hint) << std::hex << c.ctx;
  EXPECT_EQ(HintText(0x4003, true), "You can't change palette in the monochrome mode.");
  EXPECT_EQ(HintText(0x4000, true), "About this utility");
}

TEST_F(ShellTest, ScreenShowsMenuBarStatusLineBannerAndMemoryFigure) {
  startOn("netmail.pkt");
  // Row 0 is the menu bar and row 24 the status line. Only the label at column 33 and the "kb" at
  // 63 are checked, not the figure between them.
  EXPECT_EQ(backend.text(0).substr(0, 33), "  File  Setup  Edit  Views  Help ");
  EXPECT_EQ(backend.text(0).substr(33, 18), " Memory available:");
  EXPECT_EQ(backend.text(0).substr(63, 2), "kb");
  // rfind with start position 0 can only match at 0, so this checks that the row begins with the
  // default items.
  EXPECT_EQ(backend.text(24).rfind(" F1 - Help \xB3 F3 - Open \xB3 F9 - Configuration \xB3 F10 - "
                                   "Menu \xB3 ESC - Close/Exit ",
                                   0),
            0u)
      << backend.text(24);
  // The banner lies on the desktop under the packet window; close both panes.
  key(kit::kbEsc);
  run();
  // The banner is compared over exactly its own length, starting at column 3.
  EXPECT_EQ(backend.text(3).substr(3, editor::kBanner.size()), std::string(editor::kBanner));
}

// Each held modifier plus a run selects a status band: Ctrl gives the 0xFFAC items, Shift 0xFFAB,
// Alt 0xFFAA, and releasing all of them brings back the default line.
TEST_F(ShellTest, HeldCtrlShowsTheCtrlItemsAndReleasingRestoresTheLine) {
  startOn("netmail.pkt");
  backend.setModifiers(kit::kbCtrlShift);
  run();
  EXPECT_EQ(backend.text(24).rfind(" Ctrl+Ins - NewPk \xB3 Ctrl+Ent - SavePk \xB3 Ctrl+BSpc - "
                                   "ClosePk \xB3 Ctrl+R - ReloadPk ",
                                   0),
            0u)
      << backend.text(24);
  backend.setModifiers(kit::kbLeftShift);
  run();
  // The Shift band has a single item, so after its text the rest of the row is blank.
  EXPECT_EQ(backend.text(24).substr(0, 24), " Shift+F9 - Save Setup  ");
  backend.setModifiers(kit::kbAltShift);
  run();
  EXPECT_TRUE(
      Contains(backend.text(24),
               " Alt+X - Exit \xB3 Alt+F3 - Close \xB3 Alt+C - Colors \xB3 Alt+O - OS Shell"));
  backend.setModifiers(0);
  run();
  EXPECT_EQ(backend.text(24).substr(0, 11), " F1 - Help ");
}

TEST_F(ShellTest, HighlightedMenuEntryShowsItsHint) {
  startOn("netmail.pkt");
  key(kit::kbAltF);
  // snap() is queued between the keys, so each snapshot shows the screen after the keys before it.
  // Alt+F highlights Open Packet (hint of 0xFF02), and Down moves to New Packet (0xFF01).
  snap();
  key(kit::kbDown);
  snap();
  key(kit::kbEsc);
  key(kit::kbEsc);
  run();
  ASSERT_EQ(backend.snapshots().size(), 2u);
  EXPECT_TRUE(Contains(snapText(0), "Open another packet, and close current packet."));
  EXPECT_TRUE(Contains(snapText(1), "Create new packet"));
}

TEST_F(ShellTest, MonochromeModeChangesTheColorsHint) {
  // Started with /M instead of a packet. Alt+S opens Setup, whose first entry is Colors, so its
  // context 0x4003 reaches the status line with the monochrome hint.
  start({"/M"});
  key(kit::kbAltS);
  key(kit::kbEnter);  // the Colors entry opens its box: its help context is shown
  snap();
  key(kit::kbEsc);
  key(kit::kbEsc);
  key(kit::kbEsc);
  run();
  ASSERT_FALSE(backend.snapshots().empty());
  EXPECT_TRUE(Contains(snapText(0), "You can't change palette in the monochrome mode."));
}
