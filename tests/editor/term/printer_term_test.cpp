// The printer device in a real terminal: with the Printer option on and the
// default device "LPT1", QUAVERN feeds the print spooler and never makes a
// file called LPT1 where it was started; without a spooler it says so.
#include <sys/stat.h>

#include <fstream>

#include "quavern_term_fixture.h"

namespace {

using quavernterm::QuavernTerm;
namespace fs = std::filesystem;

constexpr std::size_t kOptionsAt = 212;  // the options in QUAVERN.INI
constexpr unsigned char kPrinterOption = 64;

class PrinterTerm : public QuavernTerm {
 protected:
  // A first run makes QUAVERN.INI (device "LPT1"); then the Printer option
  // is switched on in the file.
  void makeConfigWithPrinter() {
    {
      auto t = openNetmail();
      t->key("M-x");
      ASSERT_TRUE(t->waitFor([](const std::string& s) {
        return s.find("Header information") == std::string::npos;
      })) << t->screen();
      t->key("M-x");
      confirmExit(*t);
    }
    const fs::path ini = dir / "QUAVERN.INI";
    ASSERT_EQ(fs::file_size(ini), 475u);
    std::fstream f(ini, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(kOptionsAt);
    const int options = f.get();
    f.seekp(kOptionsAt);
    f.put(static_cast<char>(options | kPrinterOption));
  }
  bool anyLpt1File() const {
    for (const auto& e : fs::directory_iterator(dir.path())) {
      std::string n = e.path().filename();
      for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (n.rfind("LPT1", 0) == 0) return true;
    }
    return false;
  }
};

TEST_F(PrinterTerm, NoSpoolerIsReportedAndNoFileIsMade) {
  makeConfigWithPrinter();
  const fs::path empty = dir / "empty-bin";
  fs::create_directory(empty);
  auto t = start("netmail.pkt", {"PATH=" + empty.string()});
  ASSERT_TRUE(t->waitForText("Error opening LPT1")) << t->screen();
  EXPECT_TRUE(t->waitForText("No print spooler")) << t->screen();
  t->key("Enter");
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  EXPECT_FALSE(anyLpt1File());
}

TEST_F(PrinterTerm, WithASpoolerThePrinterOpensQuietly) {
  makeConfigWithPrinter();
  const fs::path bin = dir / "bin";
  fs::create_directory(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\n/bin/cat >> '" << (dir / "spooled").string() << "'\n";
  ::chmod((bin / "lp").c_str(), 0755);
  auto t = start("netmail.pkt", {"PATH=" + bin.string()});
  ASSERT_TRUE(t->waitForText("Header information")) << t->screen();
  EXPECT_EQ(t->screen().find("Error opening"), std::string::npos) << t->screen();
  EXPECT_FALSE(anyLpt1File());
  t->key("M-x");
  ASSERT_TRUE(t->waitFor([](const std::string& s) {
    return s.find("Header information") == std::string::npos;
  })) << t->screen();
  t->key("M-x");
  confirmExit(*t);
  EXPECT_FALSE(anyLpt1File());
}

}  // namespace
