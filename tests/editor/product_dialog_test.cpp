// Product codes on screen: the type-ahead search, the version text, the
// Product Codes and Version dialogs, and loading PRODCODE.DAT with its boxes.
#include <gtest/gtest.h>

#include "dialogs/product_dialog.h"
#include "dialogs/product_list.h"
#include "settings/product_search.h"
#include "test_util.h"
#include "ui_fixture.h"
#include "windows/color_text.h"

using editor::ProductSearchState;

namespace {

// Cuts or fills with spaces to exactly n characters, so screen cells compare at a fixed width.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The state is the index of the matched name and a position one past the typed prefix, starting at
// 1. Letters match in any case. For example, "b" then "i" then "n" go from Beta {1,2} to Binkley
// {2,4}, and "binkd" moves on to BinkD {3,6}.
TEST(ProductSearch, TypeAheadTable) {
  const std::vector<std::string> names = {"Alpha", "Beta", "Binkley", "BinkD", "squish"};
  const struct {
    const char* label;
    ProductSearchState from;
    char ch;
    ProductSearchState to;
  } cases[] = {
      {"first letter", {0, 1}, 'b', {1, 2}},
      {"second letter moves on", {1, 2}, 'i', {2, 3}},
      {"upper case typed", {2, 3}, 'N', {2, 4}},
      {"first match wins", {2, 4}, 'k', {2, 5}},
      {"longer prefix finds the next", {2, 5}, 'd', {3, 6}},
      {"backspace shortens", {3, 6}, '\b', {3, 5}},
      {"backspace stops at 1", {0, 1}, '\b', {0, 1}},
      {"no match changes nothing", {0, 1}, 'z', {0, 1}},
      {"lower-case name matches", {0, 1}, 'S', {4, 2}},
      {"position kept within the name", {3, 6}, 'x', {3, 6}},
      {"position above the name is cut", {0, 9}, 'q', {0, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(editor::TypeAhead(names, c.from, c.ch), c.to);
  }
  // An empty name list leaves the state as it was.
  EXPECT_EQ(editor::TypeAhead({}, {0, 1}, 'a'), (ProductSearchState{0, 1}));
}

// "256.1" gives {0,1} and "999.999" gives {0,0}, so a part above 255 becomes 0. "12.05" reads its
// leading zero away, giving minor 5.
TEST(ProductVersion, ParseTable) {
  const struct {
    const char* text;
    editor::Revision rev;
  } cases[] = {{"3", {3, 0}},     {"1.20", {1, 20}},   {"255.255", {255, 255}},
               {"256.1", {0, 1}}, {"999.999", {0, 0}}, {"12.05", {12, 5}},
               {"", {0, 0}},      {"0.0", {0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(editor::ParseVersionText(c.text), c.rev) << c.text;
  EXPECT_EQ(editor::VersionText(2, 35), "2.35");
}

// Every test starts with three records and a packet whose header codes name Alpha (0x00, 0x21) at
// revision 2.5.
class ProductDialogTest : public edtest::UiTest {
 protected:
  void SetUp() override {
    edtest::UiTest::SetUp();
    settings().products =
        editor::ProductList{{0x00, 0x21, "Alpha"}, {0x01, 0x02, "Beta"}, {0x00, 0xFF, "BinkD"}};
    auto pkt = edtest::MakePacket(1);
    pkt->Header.ProductHi = 0x00;
    pkt->Header.ProductLo = 0x21;
    pkt->Header.RevMajor = 2;
    pkt->Header.RevMinor = 5;
    edtest::LoadInto(session(), std::move(pkt));
  }
  // Dialog cell (x, y) of the centred Product Codes dialog.
  std::string codes(std::size_t snap, int y, int x1, int x2) const {
    return snapRow(snap, y + 1, x1 + 20, x2 + 20);
  }
};

// The lookup moves lastProductIndex from 2 to 0, where Alpha is. An unknown code leaves it at 0.
TEST_F(ProductDialogTest, ProductNameWithRevision) {
  settings().lastProductIndex = 2;
  EXPECT_EQ(editor::PacketProductName(session(), settings()), "Alpha 2.5");
  EXPECT_EQ(settings().lastProductIndex, 0);
  session().packet()->Header.RevMajor = 0;
  session().packet()->Header.RevMinor = 0;
  EXPECT_EQ(editor::PacketProductName(session(), settings()), "Alpha");
  session().packet()->Header.ProductLo = 0x77;
  EXPECT_EQ(editor::PacketProductName(session(), settings()), "Unknown");
  EXPECT_EQ(settings().lastProductIndex, 0);
}

TEST_F(ProductDialogTest, ChoosingARecordAndVersionChangesTheHeader) {
  editor::OpenPacketWindow(session(), settings());
  run();
  EXPECT_EQ(row(4, 38, 67), pad("Alpha 2.5", 29));
  // All keys are queued before the dialog runs. Down moves to Beta, Enter opens the Version
  // dialog, and "3" with Enter sets the revision.
  backend.pushKey(kit::kbDown);
  backend.pushSnapshot();
  backend.pushKey(kit::kbEnter);  // OK: the version dialog follows
  backend.pushSnapshot();
  backend.pushText("3");
  backend.pushKey(kit::kbEnter);
  editor::ProductCodesDialog(session(), settings());
  ASSERT_EQ(backend.snapshots().size(), 2u);

  EXPECT_NE(codes(0, 0, 0, 40).find(" Product Codes "), std::string::npos);
  EXPECT_EQ(codes(0, 1, 2, 14), "Item number:");
  // Item numbers count from 1, so Beta, the second record, shows "2".
  EXPECT_EQ(codes(0, 1, 15, 38), pad("2", 23));
  EXPECT_EQ(snapAttr(0, 15 + 20, 2), entry(2));
  EXPECT_EQ(codes(0, 2, 2, 7), "Alpha");
  EXPECT_EQ(codes(0, 3, 2, 6), "Beta");
  EXPECT_EQ(codes(0, 4, 2, 7), "BinkD");
  EXPECT_EQ(codes(0, 19, 2, 15), "Product code:");
  // The code is shown as four hex digits, high byte first: 0x01, 0x02 gives "0102".
  EXPECT_EQ(codes(0, 19, 16, 38), pad("0102", 22));
  EXPECT_NE(codes(0, 21, 5, 15).find("OK"), std::string::npos);
  EXPECT_NE(codes(0, 21, 23, 33).find("Cancel"), std::string::npos);

  // The Version dialog: centred, its (0,0) at screen (20,8).
  auto version = [&](int y, int x1, int x2) { return snapRow(1, y + 8, x1 + 20, x2 + 20); };
  EXPECT_NE(version(0, 0, 40).find(" Version "), std::string::npos);
  EXPECT_EQ(version(1, 11, 30), pad("Version of product", 19));
  EXPECT_EQ(version(2, 5, 33), " in decimal format - XXX.XXX");
  // The field starts at the header's current 2.5. The typed "3" replaces it, and the header ends
  // at 3.0.
  EXPECT_EQ(version(3, 15, 24), pad(" 2.5", 9));

  const packet::TPktHeader& h = session().packet()->Header;
  EXPECT_EQ(h.ProductHi, 0x01);
  EXPECT_EQ(h.ProductLo, 0x02);
  EXPECT_EQ(h.RevMajor, 3);
  EXPECT_EQ(h.RevMinor, 0);
  EXPECT_TRUE(session().headerModified);
  ASSERT_NE(headerPane(), nullptr);
  EXPECT_EQ(headerPane()->productName->Text, "Beta 3.0");
  // The screen is flushed so the packet window row is read after the header pane has redrawn.
  program->FlushScreen();
  EXPECT_EQ(row(4, 38, 67), pad("Beta 3.0", 29));
}

TEST_F(ProductDialogTest, CancelInEitherDialogChangesNothing) {
  const packet::TPktHeader before = session().packet()->Header;
  // The first run is closed with Esc in Product Codes. The second reaches the Version dialog,
  // types "9", and leaves with Esc.
  backend.pushKey(kit::kbEsc);
  editor::ProductCodesDialog(session(), settings());
  backend.pushKey(kit::kbEnter);
  backend.pushText("9");
  backend.pushKey(kit::kbEsc);
  editor::ProductCodesDialog(session(), settings());
  EXPECT_EQ(session().packet()->Header, before);
  EXPECT_FALSE(session().headerModified);
}

TEST_F(ProductDialogTest, IncompleteVersionShowsTheBoxAndStays) {
  const packet::TPktHeader before = session().packet()->Header;
  backend.pushKey(kit::kbEnter);
  // The Enter after "12" shows the box instead of accepting the version. One Esc closes the box
  // and the next closes the Version dialog.
  backend.pushText("12");  // a second digit asks for ".": not complete
  backend.pushKey(kit::kbEnter);
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);  // the box
  backend.pushSnapshot();
  backend.pushKey(kit::kbEsc);  // the Version dialog
  editor::ProductCodesDialog(session(), settings());
  ASSERT_EQ(backend.snapshots().size(), 2u);
  std::string box;
  for (int y = 8; y <= 16; ++y) box += backend.snapshots()[0].text(y);
  EXPECT_NE(box.find("Incorect data in that field"), std::string::npos);
  // The Version dialog is still open with " 12" kept after the box is gone.
  EXPECT_EQ(snapRow(1, 11, 35, 44), pad(" 12", 9));  // still open, text kept
  EXPECT_EQ(session().packet()->Header, before);
  EXPECT_FALSE(session().headerModified);
}

TEST_F(ProductDialogTest, DialogStartsOnTheLastFoundRecordAndSearchesAsYouType) {
  // The dialog opens on record index 1, Beta, which is item 2.
  settings().lastProductIndex = 1;
  backend.pushSnapshot();
  backend.pushText("bi");
  backend.pushSnapshot();
  backend.pushKey(kit::kbBack);
  backend.pushSnapshot();
  backend.pushKey(kit::kbUp);
  backend.pushSnapshot();
  editor::ProductCodesDialog(session(), settings());
  ASSERT_EQ(backend.snapshots().size(), 4u);
  EXPECT_EQ(codes(0, 1, 15, 18), "2  ");
  EXPECT_EQ(codes(0, 19, 16, 20), "0102");
  EXPECT_FALSE(backend.snapshots()[0].cursorVisible);
  // "bi" found BinkD; the cursor stands after the matched "Bi".
  EXPECT_EQ(codes(1, 1, 15, 18), "3  ");
  EXPECT_EQ(codes(1, 19, 16, 20), "00FF");
  EXPECT_TRUE(backend.snapshots()[1].cursorVisible);
  EXPECT_EQ(backend.snapshots()[1].cursor, (kit::TPoint{20 + 1 + 3, 1 + 2 + 2}));
  EXPECT_EQ(backend.snapshots()[2].cursor, (kit::TPoint{20 + 1 + 2, 1 + 2 + 2}));
  // Moving the focus otherwise starts the search again.
  EXPECT_EQ(codes(3, 1, 15, 18), "2  ");
  EXPECT_FALSE(backend.snapshots()[3].cursorVisible);
}

TEST_F(ProductDialogTest, LettersOfTheButtonsSearchInsteadOfPressingThem) {
  settings().products->push_back({0x00, 0x44, "Crash"});
  settings().products->push_back({0x00, 0x45, "Kludge"});
  backend.pushText("c");
  backend.pushSnapshot();
  // "c" found Crash, item 4. "k" would make the prefix "ck", so the focus stays and the dialog is
  // not closed.
  backend.pushText("k");  // no name starts with "CK": nothing moves
  backend.pushSnapshot();
  editor::ProductCodesDialog(session(), settings());
  ASSERT_EQ(backend.snapshots().size(), 2u);  // the dialog stayed open
  EXPECT_EQ(codes(0, 1, 15, 18), "4  ");
  EXPECT_EQ(codes(1, 1, 15, 18), "4  ");
  EXPECT_NE(codes(1, 0, 0, 40).find(" Product Codes "), std::string::npos);
}

TEST_F(ProductDialogTest, EmptyDatabaseOpensEmptyAndOkChangesNothing) {
  settings().products = editor::ProductList{};
  const packet::TPktHeader before = session().packet()->Header;
  backend.pushSnapshot();
  backend.pushKey(kit::kbEnter);
  backend.pushSnapshot();  // no Version dialog: back on the desktop
  editor::ProductCodesDialog(session(), settings());
  ASSERT_GE(backend.snapshots().size(), 1u);
  // With no records the item number field is blank. Enter closes the dialog without opening the
  // Version dialog, so the header is unchanged.
  EXPECT_EQ(codes(0, 1, 15, 38), std::string(23, ' '));
  EXPECT_EQ(session().packet()->Header, before);
  EXPECT_FALSE(session().headerModified);
}

class LoadProductCodesTest : public edtest::UiTest {
 protected:
  void SetUp() override {
    edtest::UiTest::SetUp();
    // The trailing '/' is kept because the program directory is joined directly with the file
    // name.
    settings().programDir = dir.path().string() + "/";
  }
  void writeDb(const std::string& bytes) {
    testutil::writeFile(dir / "PRODCODE.DAT", testutil::bytesOf(bytes));
  }
  // Rows 8..16 of the newest snapshot, where the error box is checked for its title and text.
  std::string boxText() const {
    std::string s;
    for (int y = 8; y <= 16; ++y) s += backend.snapshots().back().text(y) + "\n";
    return s;
  }
  testutil::TempDir dir;
};

TEST_F(LoadProductCodesTest, MissingFileIsSilentAndDisablesTheCommand) {
  // A missing file leaves the list unset, disables the command and draws no box, so no snapshot is
  // taken.
  editor::LoadProductCodes(settings());
  EXPECT_FALSE(settings().products.has_value());
  EXPECT_FALSE(kit::CommandEnabled(editor::cmProductCodes));
  EXPECT_EQ(backend.snapshots().size(), 0u);
}

TEST_F(LoadProductCodesTest, LoadsThenKeepsTheListWhenALaterLoadFails) {
  const std::string sig = "QUAVERN FtsProductCode DataBase";
  // The explicit length 8 is needed because the literal starts with a zero byte. Without it the
  // string would end before "Alpha".
  writeDb(sig +
          std::string("\x00\x21\x05"
                      "Alpha",
                      8) +
          std::string(3, '\0'));
  editor::LoadProductCodes(settings());
  ASSERT_TRUE(settings().products.has_value());
  ASSERT_EQ(settings().products->size(), 1u);
  EXPECT_EQ((*settings().products)[0].name, "Alpha");
  EXPECT_TRUE(kit::CommandEnabled(editor::cmProductCodes));

  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"QUAVERN FtsProductCode DataBasX" + std::string(3, '\0'), "File PRODCODE.DAT is invalid"},
      {sig +
           std::string("\x00\x21\x05"
                       "Alpha",
                       8) +
           "\x00\x00\x01",
       "File PRODCODE.DAT corrupted"},
      {"QUAVERN", "Error reading PRODCODE.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeDb(c.bytes);
    // A snapshot is queued so the error box is pictured while it is shown.
    backend.pushSnapshot();
    editor::LoadProductCodes(settings());
    ASSERT_FALSE(backend.snapshots().empty());
    EXPECT_NE(boxText().find(" Error "), std::string::npos);
    EXPECT_NE(boxText().find(c.text), std::string::npos) << boxText();
    EXPECT_FALSE(kit::CommandEnabled(editor::cmProductCodes));
    ASSERT_TRUE(settings().products.has_value());
    // A failed load disables the command but keeps the one-record list from the first load.
    EXPECT_EQ(settings().products->size(), 1u);  // the earlier list stays
  }
}

// An empty database differs from a missing file: the list is present but empty, and the command
// stays enabled.
TEST_F(LoadProductCodesTest, EmptyDatabaseLoads) {
  writeDb("QUAVERN FtsProductCode DataBase" + std::string(3, '\0'));
  editor::LoadProductCodes(settings());
  ASSERT_TRUE(settings().products.has_value());
  EXPECT_TRUE(settings().products->empty());
  EXPECT_TRUE(kit::CommandEnabled(editor::cmProductCodes));
}

}  // namespace
