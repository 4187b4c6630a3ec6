// The application carries the three write-out commands to their routines,
// as the write-target dialog posts them.
#include "exchange/app_clipboard.h"
#include "kit/clipboard.h"
#include "kit/codepage.h"
#include "session/msg_header_data.h"
#include "settings/printer.h"
#include "shell_app_fixture.h"

using namespace editor;
using shelltest::Contains;
using shelltest::ShellTest;
namespace fs = std::filesystem;

namespace {

// Adds a message of netmail.pkt, opened and selected, to the shell fixture.
class WriteOutAppTest : public ShellTest {
 protected:
  void openMessage() {
    startOn("netmail.pkt");
    ASSERT_TRUE(session().packet() && !session().packet()->Messages.empty());
    session().currentMsg = 0;
    // The from-name as the header formats it, so the checks below need not spell it out.
    from = FillMsgHeaderData(*session().packet()->Messages[0]).from;
  }
  std::string from;  // the message's from-name as the header shows it
};

TEST_F(WriteOutAppTest, CopyClipboardCommandCopies) {
  openMessage();
  kit::CodePage cp437("CP437");
  // The clipboard works on CP437 over the headless backend, whose clipboard() then holds what was
  // sent.
  SetAppClipboard(std::make_unique<kit::SystemClipboard>(
      cp437, &backend, [](const char*) -> const char* { return nullptr; }));
  command(cmCopyClipboard);
  run();
  const std::string& copied = backend.clipboard();
  // rfind(x, 0) == 0 tests that the text starts with x: CR LF, the begin mark, CR LF and the
  // 77-'=' line.
  EXPECT_EQ(copied.rfind("\r\n===Clip begin===\r\n" + std::string(77, '='), 0), 0u) << copied;
  EXPECT_TRUE(Contains(copied, " From   : " + from));
  EXPECT_TRUE(Contains(copied, "\r\n===Clip end===\r\n"));
  // Cleared so that no later test sees this clipboard.
  SetAppClipboard(nullptr);
}

TEST_F(WriteOutAppTest, WriteTextCommandWritesTheFile) {
  openMessage();
  const fs::path file = dir / "msg.txt";
  command(cmWriteText);
  // Taken while the name dialog is up, hence the single snapshot checked below.
  snap();  // the name dialog
  backend.pushText(file.string());
  key(kit::kbEnter);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_TRUE(Contains(snapText(0), " FileName to save "));
  ASSERT_TRUE(fs::exists(file));
  const auto bytes = testutil::readFile(file);
  const std::string text(bytes.begin(), bytes.end());
  // The file starts straight with the separator and From line, without the clip frame.
  EXPECT_EQ(text.rfind(std::string(77, '=') + "\r\n From   : " + from, 0), 0u);
}

TEST_F(WriteOutAppTest, PrintMsgCommandWithoutPrinterSaysSo) {
  openMessage();
  ASSERT_FALSE(settings().printer.isOpen());
  command(cmPrintMsg);
  snap();
  key(kit::kbEnter);
  run();
  ASSERT_EQ(backend.snapshots().size(), 1u);
  EXPECT_EQ(boxLines(0), std::vector<std::string>{"Error! can not print."});
}

TEST_F(WriteOutAppTest, PrintMsgCommandPrints) {
  openMessage();
  const fs::path out = dir / "printout";
  // A pipe to cat, so the printed text ends up in out.
  ASSERT_TRUE(settings().printer.open("|cat > '" + out.string() + "'"));
  command(cmPrintMsg);
  run();
  const auto bytes = testutil::readFile(out);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind(std::string(77, '=') + "\r\n From   : " + from, 0), 0u);
  // Lines end in CR LF, never a doubled CR, and the text ends in CR LF.
  EXPECT_EQ(text.find("\r\r"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
