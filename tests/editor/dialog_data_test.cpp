// Transfer records are checked by size where a dialog is used: each dialog
// takes exactly its record, and a record of another size fails at once,
// with a box, instead of being read or written past its end.
#include <gtest/gtest.h>

#include <array>

#include "dialogs/config_dialog.h"
#include "dialogs/file_dialog.h"
#include "dialogs/product_dialog.h"
#include "session/header_data.h"
#include "ui_fixture.h"
#include "windows/dialog_data.h"

namespace {

class DialogDataTest : public edtest::UiTest {};

TEST_F(DialogDataTest, EachDialogTakesItsRecord) {
  edtest::LoadInto(session(), edtest::MakePacket(1));
  editor::OpenPacketWindow(session(), settings());
  run();
  ASSERT_NE(headerPane(), nullptr);
  std::unique_ptr<kit::TDialog> config = editor::MakeConfigDialog();
  std::unique_ptr<kit::TDialog> version = editor::MakeVersionDialog();
  auto file = std::make_unique<editor::TEditorFileDialog>("*.PKT", "Open Packet", "~P~acket Name",
                                                          kit::fdOKButton, 1);
  // What the controls take is what the records hold (the records' own
  // sizes are checked where they are declared).
  const struct {
    const char* name;
    kit::TView* view;
    std::size_t record;
  } cases[] = {
      {"header pane", headerPane(), sizeof(editor::HeaderPaneRecord)},  // 96
      {"configuration", config.get(), sizeof(editor::TConfigData)},     // 317
      {"version", version.get(), sizeof(editor::VersionRecord)},        // 8
      {"file dialog", file.get(), sizeof(editor::FileNameRecord)},      // 256
  };
  for (const auto& c : cases) EXPECT_EQ(c.view->DataSize(), c.record) << c.name;
  for (kit::TView* v :
       {static_cast<kit::TView*>(config.release()), static_cast<kit::TView*>(version.release()),
        static_cast<kit::TView*>(file.release())})
    kit::Destroy(v);
}

TEST_F(DialogDataTest, ARecordOfAnotherSizeFailsWithABoxAndTransfersNothing) {
  std::array<std::uint8_t, 5> tooShort{};
  tooShort.fill(0xAA);
  backend.pushSnapshot();  // inside the box
  backend.pushKey(kit::kbEnter);
  backend.pushKey(kit::kbEnter);  // would end the dialog, had it run
  EXPECT_EQ(editor::ExecDialog(editor::MakeVersionDialog(), tooShort), kit::cmCancel);
  ASSERT_EQ(backend.snapshots().size(), 1u);
  std::string box;
  for (int y = 8; y <= 16; ++y) box += backend.snapshots()[0].text(y) + "\n";
  EXPECT_NE(box.find("Program error"), std::string::npos) << box;
  EXPECT_NE(box.find("Dialog data of 5 bytes"), std::string::npos) << box;
  EXPECT_NE(box.find("for a dialog of 8"), std::string::npos) << box;
  for (std::uint8_t b : tooShort) EXPECT_EQ(b, 0xAA);
  EXPECT_EQ(editor::DataSizeErrorText(96, 95),
            "\x03Program error!\r\x03"
            "Dialog data of 95 bytes\r\x03"
            "for a dialog of 96");
}

TEST_F(DialogDataTest, TheRightRecordRunsTheDialog) {
  editor::VersionRecord version("1.5");
  backend.pushKey(kit::kbEnter);  // OK
  EXPECT_EQ(editor::ExecDialog(editor::MakeVersionDialog(), version), kit::cmOK);
  EXPECT_EQ(version.str(), "1.5");
  EXPECT_TRUE(backend.snapshots().empty());
}

}  // namespace
