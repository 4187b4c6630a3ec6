// The Configuration dialog: its transfer record, its layout, the field
// validator's box, copying back, and the printer device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/config_dialog.h"
#include "settings/printer.h"
#include "test_util.h"
#include "ui_fixture.h"
#include "windows/field_validator.h"

namespace {

// Fits s to exactly n characters, blank-filled or cut, to match a fixed-width row read off the
// screen.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Starts from the startup defaults; reserved[0] = 0x5A marks a byte the dialog must carry through
// untouched.
editor::TConfigRecord sampleConfig() {
  editor::TConfigRecord r = editor::TConfigRecord::startup();
  r.name = "John Smith";
  r.address = packet::ParseFtnAddr("2:5020/100.5");
  r.printer = "LPT1";
  r.tear = "it iz good";
  r.origin = "Far away";
  r.reserved[0] = 0x5A;
  return r;
}

// Each string is a length byte plus its text. The offsets 0, 37, 70, 74, 155 and 236 give fields
// of 37, 33, 4, 81, 81 and 81 bytes, 317 in all. Options value 3 has the first two check boxes
// set.
TEST(ConfigData, RecordHasControlOrderWithTearBeforeOrigin) {
  const editor::TConfigData d = editor::ConfigDataFrom(sampleConfig());
  const testutil::Bytes bytes = testutil::recordBytes(d);
  ASSERT_EQ(bytes.size(), 317u);
  EXPECT_EQ(bytes[0], 10);  // name
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 11), "John Smith");
  EXPECT_EQ(bytes[37], 12);  // address text
  EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 50), "2:5020/100.5");
  EXPECT_EQ(bytes[70], 3);  // options, as the check boxes copy them (little-endian here)
  EXPECT_EQ(bytes[71], 0);
  EXPECT_EQ(bytes[74], 4);  // printer
  EXPECT_EQ(std::string(bytes.begin() + 75, bytes.begin() + 79), "LPT1");
  EXPECT_EQ(bytes[155], 10);  // tear
  EXPECT_EQ(std::string(bytes.begin() + 156, bytes.begin() + 166), "it iz good");
  EXPECT_EQ(bytes[236], 8);  // origin
}

// Copying back parses the address text, including a domain, and takes the options word as set. The
// reserved byte and the untouched name survive.
TEST(ConfigData, CopyBackParsesTheAddressAndKeepsReservedBytes) {
  editor::TConfigRecord rec = sampleConfig();
  editor::TConfigData d = editor::ConfigDataFrom(rec);
  d.address = "1:234/56.7@fido";
  d.options.set(0x41);
  d.tear = "T";
  d.origin = "O";
  editor::ApplyConfigData(d, rec);
  EXPECT_EQ(packet::FormatFtnAddr(rec.address), "1:234/56.7@fido");
  EXPECT_EQ(rec.options, 0x41u);
  EXPECT_EQ(rec.tear.str(), "T");
  EXPECT_EQ(rec.origin.str(), "O");
  EXPECT_EQ(rec.name.str(), "John Smith");
  EXPECT_EQ(rec.reserved[0], 0x5A);
}

// The picture needs zone:net/node; the point and the @domain are optional, so "2:5020/" fails. The
// date picture needs the time as well.
TEST(FieldValidator, AddressPictureTakesFullAddressesOnly) {
  EXPECT_EQ(editor::AddressPicture(),
            "{#[#][#][#][#]}:{#[#][#][#][#]}/"
            "{#[#][#][#][#][[@][#][#][#][#][#]][@][@][@][@][@][@][@][@][@]}");
  editor::TFieldValidator v(editor::AddressPicture(), true);
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"2:5020/100", true},
               {"2:5020/100.5", true},
               {"65535:65535/65535.65535", true},
               {"2:5020/100.5@fidonet", true},
               {"2:5020", false},
               {"2:5020/", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(v.IsValid(c.text), c.valid) << c.text;
  editor::TFieldValidator date(std::string(editor::kPktDatePicture), true);
  EXPECT_TRUE(date.IsValid("21/10/2000 00:25:46"));
  EXPECT_FALSE(date.IsValid("21/10/2000"));
}

class ConfigDialogTest : public edtest::UiTest {
 protected:
  // Each test starts from sampleConfig; TearDown closes the printer so a device opened by one test
  // does not stay open in the next.
  void SetUp() override {
    edtest::UiTest::SetUp();
    settings().config = sampleConfig();
  }
  void TearDown() override {
    settings().printer.close();
    edtest::UiTest::TearDown();
  }
};

TEST_F(ConfigDialogTest, LayoutFollowsTheBounds) {
  backend.pushSnapshot();
  // Only a snapshot is queued; when the scripted input runs out the dialog ends as cancelled.
  editor::ConfigurationDialog(settings());  // the script ends: cancelled
  ASSERT_EQ(backend.snapshots().size(), 1u);
  // Centred: the dialog's (0,0) is screen (4,2).
  auto at = [&](int x1, int y, int x2) { return snapRow(0, y + 2, x1 + 4, x2 + 4); };
  EXPECT_NE(at(0, 0, 71).find(" Configuration "), std::string::npos);
  EXPECT_EQ(at(2, 3, 14), " Your name: ");
  EXPECT_EQ(at(14, 3, 50), pad(" John Smith", 36));
  EXPECT_EQ(at(2, 5, 17), " Your Address: ");
  EXPECT_EQ(at(17, 5, 36), pad(" 2:5020/100.5", 19));
  EXPECT_EQ(at(37, 5, 67), "65535:65535/65535.65535@Domain");
  const std::string boxes = at(2, 7, 69) + at(2, 8, 69) + at(2, 9, 69);
  const char* labels[] = {
      "[X] CR by words", "[X] Ask for exit",           "[ ] Show Kludge Strings",
      "[ ] Sound",       "[ ] AutoSave configuration", "[ ] Colored \"Flying Smiles\"",
      "[ ] Printer"};
  for (const char* l : labels) {
    EXPECT_NE(boxes.find(l), std::string::npos) << l;
  }
  // Bit order runs down the columns: items 0, 1, 2 in the first column.
  EXPECT_NE(at(2, 7, 69).find("CR by words"), std::string::npos);
  EXPECT_NE(at(2, 8, 69).find("Ask for exit"), std::string::npos);
  EXPECT_NE(at(2, 9, 69).find("Show Kludge Strings"), std::string::npos);
  EXPECT_EQ(at(2, 11, 46), pad(" Printer Device (LPT1,LPT2,PRN for example):", 44));
  EXPECT_EQ(at(46, 11, 58), pad(" LPT1", 12));
  EXPECT_EQ(at(2, 13, 14), pad(" Tear Line:", 12));
  EXPECT_EQ(at(14, 13, 69), pad(" it iz good", 55));
  EXPECT_EQ(at(2, 14, 11), pad(" Origin:", 9));
  EXPECT_EQ(at(11, 14, 69), pad(" Far away", 58));
  EXPECT_NE(at(36, 17, 46).find("OK"), std::string::npos);
  EXPECT_NE(at(47, 17, 57).find("Cancel"), std::string::npos);
  EXPECT_EQ(snapAttr(0, 37 + 4, 5 + 2), entry(37));  // static text of a gray dialog
}

// Enter with an incomplete address raises the error box instead of closing. Esc returns to the
// dialog, which still shows "2:5020", and the second Esc cancels, so the stored address stays.
TEST_F(ConfigDialogTest, IncompleteAddressShowsTheBoxAndKeepsTheDialog) {
  backend.pushKey(kit::kbTab);  // to the address (Alt+A belongs to "~A~sk for exit" too)
  backend.pushText("2:5020");
  backend.pushKey(kit::kbEnter);
  backend.pushSnapshot();  // the error box
  backend.pushKey(kit::kbEsc);
  backend.pushSnapshot();  // back in the dialog
  backend.pushKey(kit::kbEsc);
  editor::ConfigurationDialog(settings());
  ASSERT_EQ(backend.snapshots().size(), 2u);
  std::string box;
  // The error box is looked for anywhere in screen rows 8 to 16 of the first snapshot.
  for (int y = 8; y <= 16; ++y) box += backend.snapshots()[0].text(y) + "\n";
  EXPECT_NE(box.find(" Error "), std::string::npos);
  EXPECT_NE(box.find("Incorect data in that field"), std::string::npos);
  EXPECT_NE(box.find("detected!"), std::string::npos);
  EXPECT_NE(snapRow(1, 2, 4, 75).find(" Configuration "), std::string::npos);
  EXPECT_EQ(snapRow(1, 7, 21, 40), pad(" 2:5020", 19));
  EXPECT_EQ(packet::FormatFtnAddr(settings().config.address), "2:5020/100.5");  // cancelled
}

TEST_F(ConfigDialogTest, OkCopiesBackAndOpensThePrinter) {
  testutil::TempDir dir;
  const std::string device = (dir / "prn.txt").string();
  // The printer field holds 80 characters, so a longer temporary path would not fit.
  ASSERT_LE(device.size(), 80u);
  settings().config.printer = device;
  settings().config.options |= editor::cfPrinter;
  backend.pushKey(kit::kbTab);  // to the address (Alt+A belongs to "~A~sk for exit" too)
  backend.pushText("1:234/56.7");
  backend.pushKey(kit::kbEnter);
  // OK copies the typed address back and, because cfPrinter is set, opens the configured device,
  // which creates the file.
  editor::ConfigurationDialog(settings());
  EXPECT_EQ(packet::FormatFtnAddr(settings().config.address), "1:234/56.7");
  EXPECT_EQ(settings().config.name.str(), "John Smith");
  EXPECT_TRUE(settings().printer.isOpen());
  EXPECT_EQ(settings().printer.name(), device);
  EXPECT_TRUE(std::filesystem::exists(device));
}

// Typed text followed by Esc must leave the whole record byte-identical.
TEST_F(ConfigDialogTest, CancelChangesNothing) {
  const auto before = settings().config.toBytes();
  backend.pushText("Someone");
  backend.pushKey(kit::kbEsc);
  editor::ConfigurationDialog(settings());
  EXPECT_EQ(settings().config.toBytes(), before);
}

// Opening appends rather than truncates. Each failure gives its reason text and leaves the device
// closed with an empty target. The error text is two parts, each led by a 0x03 byte, joined by a
// CR.
TEST(PrinterDevice, OpensForWritingAndSaysWhyItCannot) {
  testutil::TempDir dir;
  const std::string path = (dir / "LPT1").string();
  {
    std::ofstream old(path);
    old << "old contents";
  }
  editor::PrinterDevice printer;
  std::string why;
  EXPECT_TRUE(printer.open(path, &why));
  ASSERT_TRUE(printer.isOpen());
  EXPECT_TRUE(printer.print("line\r\n"));
  printer.close();
  EXPECT_FALSE(printer.isOpen());
  // A path is appended to, never emptied.
  EXPECT_EQ(testutil::readFile(path), testutil::bytesOf("old contentsline\r\n"));

  const struct {
    std::string device;
    const char* reason;
  } failures[] = {
      {dir.path().string(), "Is a directory"},
      {(dir / "missing" / "x").string(), "No such file or directory"},
      {"", "No device name"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.device);
    why.clear();
    EXPECT_FALSE(printer.open(f.device, &why));
    EXPECT_FALSE(printer.isOpen());
    EXPECT_EQ(printer.target(), "");
    EXPECT_EQ(why, f.reason);
  }
  printer.close();  // closing a closed device is harmless
  EXPECT_EQ(editor::PrinterOpenErrorText("LPT1", "Permission denied"),
            "\x03"
            "Error opening LPT1\r\x03Permission denied");
}

// A printer that does not open is reported when the dialog closes with OK.
TEST_F(ConfigDialogTest, APrinterThatDoesNotOpenIsReported) {
  testutil::TempDir dir;
  settings().config.printer = dir.path().string();  // a directory
  settings().config.options |= editor::cfPrinter;
  backend.pushKey(kit::kbEnter);  // OK
  backend.pushSnapshot();         // the box
  backend.pushKey(kit::kbEnter);
  editor::ConfigurationDialog(settings());
  ASSERT_EQ(backend.snapshots().size(), 1u);
  std::string box;
  for (int y = 8; y <= 16; ++y) box += backend.snapshots()[0].text(y) + "\n";
  EXPECT_NE(box.find("Error opening"), std::string::npos);
  EXPECT_NE(box.find("Is a directory"), std::string::npos);
  EXPECT_FALSE(settings().printer.isOpen());
}

}  // namespace
