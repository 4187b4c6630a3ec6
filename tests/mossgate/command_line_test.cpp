/*
 * Tests parseCommandLine, which reads an argument vector into a CommandLine that carries a Run,
 * Help or Error outcome, an error text, a hint, warnings and the Settings it filled. The cases
 * cover refused lines and their exact messages, help in any position, option defaults, underscores
 * read as spaces and length cuts. They also cover lists of existing files, absolute masks, and
 * addresses judged by isCompleteAddress and kept with a warning when only partly read. Most cases
 * append kAddr through with(), so only the part under test varies.
 */
#include "mossgate/command_line.h"

#include <gtest/gtest.h>

#include "program_run.h"

namespace {

using mossgate::CommandLine;
using mossgate::parseCommandLine;
using Args = std::vector<std::string>;

// A zoned origin and destination pair that parses without warnings, so a case need not repeat the
// required addresses.
const Args kAddr = {"-o", "2:5020/100.5", "-d", "2:5020/200"};

// The case's own arguments come first, so its mask stays the leading argument.
Args with(Args head, const Args& tail = kAddr) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Each error text is compared exactly, and hint only for presence. A value that is too long is
// quoted cut to 255 characters, so the 300-character mask shows 255 'm's. With neither a mask nor
// addresses given, the missing mask is the error reported.
TEST(MossgateCommandLine, RefusedCommandLines) {
  const struct {
    const char* name;
    Args args;
    std::string error;
    bool hint;
  } cases[] = {
      {"mask after an option",
       {"-o", "2:5020/1", "*.txt"},
       "unknown command line option - \"*.txt\"",
       true},
      {"second name, not files", with({"*.txt", "*.doc"}),
       "unknown command line option - \"*.doc\"", true},
      {"unknown letter", with({"x.txt", "-x"}), "unknown command. - \"-x\"", false},
      {"bare dash", with({"x.txt", "-"}), "unknown command. - \"-\"", false},
      {"bare slash", with({"x.txt", "/"}), "unknown command. - \"/\"", false},
      {"no mask", kAddr, "input file(s) expected.", false},
      {"no origin",
       {"x.txt", "-d", "2:5020/200"},
       "requiered field 'Origination Address' expected.",
       false},
      {"origin without zone",
       {"x.txt", "-o", "5020/1", "-d", "2:5020/200"},
       "requiered field 'Origination Address' expected.",
       false},
      {"destination without zone",
       {"x.txt", "-o", "2:5020/1", "-d", "5020/200"},
       "requiered field 'Destination Address' expected.",
       false},
      {"mask checked before addresses", {"-f", "John"}, "input file(s) expected.", false},
      {"overlong mask", with({std::string(300, 'm')}),
       "file mask longer than 255 characters - \"" + std::string(255, 'm') + "\"", false},
      {"overlong packet name", with({"x.txt", "-n", std::string(256, 'p')}),
       "packet name longer than 255 characters - \"" + std::string(255, 'p') + "\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine cl = parseCommandLine(c.args);
    EXPECT_EQ(cl.outcome, CommandLine::Outcome::Error);
    EXPECT_EQ(cl.error, c.error);
    EXPECT_EQ(!cl.hint.empty(), c.hint);
  }
}

// A help option yields Help whether it comes first, after other options or before an unknown
// option, and even without the required fields; only an error met before it wins.
TEST(MossgateCommandLine, HelpWhereverItStands) {
  for (const Args& args :
       {Args{"-?"}, Args{"/H"}, Args{"x.txt", "-f", "A", "-h"}, Args{"-o", "1:1/1", "/?", "-x"}}) {
    EXPECT_EQ(parseCommandLine(args).outcome, CommandLine::Outcome::Help) << args.back();
  }
  // Met before the help option, an error wins.
  EXPECT_EQ(parseCommandLine({"x.txt", "-x", "-h"}).outcome, CommandLine::Outcome::Error);
}

// field points at the Settings member under test, so one loop checks different strings.
// Underscores become spaces in the names and the origin text but not in the area tag or the packet
// name. A glued option counts as one argument: "-z" plus 300 letters is cut to 255 characters,
// which leaves 253 for the value.
TEST(MossgateCommandLine, ValuesDefaultsAndCuts) {
  // Forty characters, cut to 35 first to "Abcdefghij_bcdefghij_bcdefghij_bcde", whose underscores
  // then read as spaces.
  const std::string longName = "Abcdefghij_bcdefghij_bcdefghij_bcdefghij";  // 40
  const struct {
    const char* name;
    Args args;
    std::string mossgate::Settings::*field;
    std::string value;
  } cases[] = {
      {"default from-name", with({"x.txt"}), &mossgate::Settings::fromName, "MOSSGATE"},
      {"-f last gives the default",
       {"x.txt", "-o", "2:1/1", "-d", "2:1/2", "-f"},
       &mossgate::Settings::fromName,
       "MOSSGATE"},
      {"default to-name", with({"x.txt"}), &mossgate::Settings::toName, "All"},
      {"/t with a space", with({"x.txt", "/t", "John_Smith"}), &mossgate::Settings::toName,
       "John Smith"},
      {"-T glued", with({"x.txt", "-TJohn_Smith"}), &mossgate::Settings::toName, "John Smith"},
      {"from cut to 35 before underscores", with({"x.txt", "-f", longName}),
       &mossgate::Settings::fromName, "Abcdefghij bcdefghij bcdefghij bcde"},
      {"subject cut to 71", with({"x.txt", "-s", std::string(80, 's')}),
       &mossgate::Settings::subject, std::string(71, 's')},
      {"area keeps underscores", with({"x.txt", "-a", "ECHO_AREA"}), &mossgate::Settings::areaTag,
       "ECHO_AREA"},
      {"origin text", with({"x.txt", "-z", "Hello!_World"}), &mossgate::Settings::originText,
       "Hello! World"},
      {"origin text glued, argument cut to 255", with({"x.txt", "-z" + std::string(300, 'z')}),
       &mossgate::Settings::originText, std::string(253, 'z')},
      {"packet name kept", with({"x.txt", "-n", "My_Pkt.pkt"}), &mossgate::Settings::packetName,
       "My_Pkt.pkt"},
      {"later option wins", with({"x.txt", "-f", "One", "-F", "Two"}),
       &mossgate::Settings::fromName, "Two"},
      {"-i changes nothing", with({"x.txt", "-i", "-f", "A"}), &mossgate::Settings::fromName, "A"},
      {"address texts", with({"x.txt"}), &mossgate::Settings::origAddrText, "2:5020/100.5"},
      {"address with domain",
       {"x.txt", "-o", "2:5020/1@fidonet.org", "-d", "1:2/3"},
       &mossgate::Settings::origAddrText,
       "2:5020/1@fidonet"},
      {"mask", with({"notes/*.TXT"}), &mossgate::Settings::fileMask, "notes/*.TXT"},
      {"absolute mask", with({"/tmp/*.TXT"}), &mossgate::Settings::fileMask, "/tmp/*.TXT"},
      {"glued address after a slash",
       {"x.txt", "/o2:5020/1", "/D2:5020/2"},
       &mossgate::Settings::destAddrText,
       "2:5020/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine cl = parseCommandLine(c.args);
    // A refused line prints its error and stops the case before settings are read.
    ASSERT_EQ(cl.outcome, CommandLine::Outcome::Run) << cl.error;
    EXPECT_EQ(cl.settings.*(c.field), c.value);
  }
}

// subjectSet records that -s was given, even with an empty value. Without -n the packet name is
// drawn: 12 characters, eight from 0-9 and A-F (find_first_not_of lands on 8), then ".PKT".
TEST(MossgateCommandLine, SubjectFlagAndDrawnPacketName) {
  const auto plain = parseCommandLine(with({"x.txt"}));
  EXPECT_FALSE(plain.settings.subjectSet);
  EXPECT_TRUE(plain.settings.packetNameDrawn);
  ASSERT_EQ(plain.settings.packetName.size(), 12u);
  EXPECT_EQ(plain.settings.packetName.find_first_not_of("0123456789ABCDEF"), 8u);
  EXPECT_EQ(plain.settings.packetName.substr(8), ".PKT");
  const auto named = parseCommandLine(with({"x.txt", "-s", "", "-n", "a.pkt"}));
  EXPECT_TRUE(named.settings.subjectSet);
  EXPECT_FALSE(named.settings.packetNameDrawn);
}

// Several existing files, as a shell passes them after expanding a mask, become inputFiles in the
// order given, here b.txt before a.txt, and fileMask stays empty. A missing name among them is
// refused as an unknown option, with a hint about quotes.
TEST(MossgateCommandLine, ShellExpandedMaskBecomesTheFileList) {
  testrun::TempDir dir;
  const std::string a = (dir / "b.txt").string(), b = (dir / "a.txt").string();
  testrun::writeFile(a, "x");
  testrun::writeFile(b, "y");
  const auto cl = parseCommandLine(with({a, b}));
  ASSERT_EQ(cl.outcome, CommandLine::Outcome::Run) << cl.error;
  EXPECT_EQ(cl.settings.inputFiles, (std::vector<std::string>{a, b}));  // in the order given
  EXPECT_TRUE(cl.settings.fileMask.empty());

  const auto missing = parseCommandLine(with({a, (dir / "gone.txt").string()}));
  EXPECT_EQ(missing.outcome, CommandLine::Outcome::Error);
  EXPECT_EQ(missing.error, "unknown command line option - \"" + (dir / "gone.txt").string() + "\"");
  EXPECT_NE(missing.hint.find("quotes"), std::string::npos);
}

// The quoted entry is always the one at fault: a directory in any position, a missing name after
// files, or a device, each with its own hint.
TEST(MossgateCommandLine, TheEntryAtFaultIsNamed) {
  testrun::TempDir dir;
  const std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string(),
                    sub = (dir / "sub").string();
  testrun::writeFile(a, "x");
  testrun::writeFile(b, "y");
  std::filesystem::create_directory(sub);
  const struct {
    const char* name;
    Args names;
    std::string fault;
    const char* hint;
  } cases[] = {
      {"directory in the middle", {a, sub, b}, sub, " is a directory;"},
      {"directory last", {a, b, sub}, sub, " is a directory;"},
      {"directory first", {sub, a, b}, sub, " is a directory;"},
      {"missing name after files",
       {a, b, (dir / "gone.txt").string()},
       (dir / "gone.txt").string(),
       "in quotes"},
      {"device", {a, "/dev/null"}, "/dev/null", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cl = parseCommandLine(with(c.names));
    EXPECT_EQ(cl.outcome, CommandLine::Outcome::Error);
    EXPECT_EQ(cl.error, "unknown command line option - \"" + c.fault + "\"");
    EXPECT_NE(cl.hint.find(c.hint), std::string::npos) << cl.hint;
  }
}

// A leading '/' with a wildcard is a mask even where the directory does not exist, and the
// 12-character drawn packet name shows it was not read as -n. Without a wildcard the same path is
// read as the option /n, so no mask remains, and the hint names the missing directory.
TEST(MossgateCommandLine, AnAbsoluteMaskIsANameEvenInAMissingDirectory) {
  const auto mask = parseCommandLine(with({"/nonexist/*.txt"}));
  ASSERT_EQ(mask.outcome, CommandLine::Outcome::Run) << mask.error;
  EXPECT_EQ(mask.settings.fileMask, "/nonexist/*.txt");
  EXPECT_EQ(mask.settings.packetName.size(), 12u);  // not taken as -n

  // Without a wildcard it stays the option it looks like, and the error says why.
  const auto name = parseCommandLine(with({"/nonexist/note.txt"}));
  EXPECT_EQ(name.outcome, CommandLine::Outcome::Error);
  EXPECT_EQ(name.error, "input file(s) expected.");
  EXPECT_EQ(name.hint,
            " Hint: \"/nonexist/note.txt\" was read as the option /n: the directory /nonexist does "
            "not exist");
  // A glued address first is an option meant as one: no such hint.
  EXPECT_EQ(parseCommandLine({"/o2:5020/1", "-d", "2:5020/2"}).hint, "");
}

// A complete address is zone, ':', net, '/', node, then an optional '.' point and an optional '@'
// domain. Each number is 0 to 65535, leading zeros are allowed, and signs are not. Nothing may
// follow the address, not even a space. A second point, an empty or thirteen-letter domain,
// doubled dots or a space in the domain all fail.
TEST(MossgateCommandLine, CompleteAddresses) {
  const struct {
    const char* text;
    bool complete;
  } cases[] = {
      {"2:5020/100", true},
      {"2:5020/100.5", true},
      {"2:5020/100@fidonet", true},
      {"2:5020/100.5@fidonet.org", true},
      {"65535:65535/65535.65535", true},
      {"0:0/0", true},
      {"02:05020/0100", true},
      {"2:5020", false},
      {"2:5020/", false},
      {"2:5020/1 junk", false},
      {"2:5020/1 ", false},
      {"99999:1/1", false},
      {"2:65536/1", false},
      {"2:5020/1.-5", false},
      {"2:5020/1.", false},
      {"2:+5020/1", false},
      {"$2:5020/1", false},
      {"5020/1", false},
      {"2:5020/1@", false},
      {"2:5020/1@toolongdomain", false},
      {"2:5020/1@fido..net", false},
      {"2:5020/1@fido net", false},
      {"2:5020/1.5.6", false},
      {"", false},
      {"2:5020/99999999999999999999", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mossgate::isCompleteAddress(c.text), c.complete) << c.text;
}

// An address that has a zone but is not complete is kept as read, with a warning. 99999 becomes
// 99999 - 65536 = 34463, a point of -5 becomes 65536 - 5 = 65531, "2:5020" without '/' gives
// 2:0/0, and trailing junk sets the node to 0. Only the address in effect is judged, so an -o that
// a later -o replaces warns nothing.
TEST(MossgateCommandLine, IncompleteAddressesAreWarnedAboutAndKept) {
  const struct {
    const char* name;
    Args args;
    std::vector<std::string> warnings;
    std::string orig;
  } cases[] = {
      {"complete", {"x.txt", "-o", "2:5020/1.5@fidonet", "-d", "1:2/3"}, {}, "2:5020/1.5@fidonet"},
      {"no node",
       {"x.txt", "-o", "2:5020", "-d", "1:2/3"},
       {"warning: -o \"2:5020\" is read as 2:0/0"},
       "2:0/0"},
      {"junk after",
       {"x.txt", "-o", "2:5020/1 junk", "-d", "1:2/3"},
       {"warning: -o \"2:5020/1 junk\" is read as 2:5020/0"},
       "2:5020/0"},
      {"zone out of range",
       {"x.txt", "-o", "99999:1/1", "-d", "1:2/3"},
       {"warning: -o \"99999:1/1\" is read as 34463:1/1"},
       "34463:1/1"},
      {"negative point",
       {"x.txt", "-o", "2:5020/1.-5", "-d", "1:2/3"},
       {"warning: -o \"2:5020/1.-5\" is read as 2:5020/1.65531"},
       "2:5020/1.65531"},
      {"both, glued",
       {"x.txt", "-o2:5020", "/D1:2/3x"},
       {"warning: -o \"2:5020\" is read as 2:0/0", "warning: -d \"1:2/3x\" is read as 1:2/0"},
       "2:0/0"},
      {"only the address in effect",
       {"x.txt", "-o", "2:5020", "-o", "2:5020/1", "-d", "1:2/3"},
       {},
       "2:5020/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cl = parseCommandLine(c.args);
    ASSERT_EQ(cl.outcome, CommandLine::Outcome::Run) << cl.error;
    EXPECT_EQ(cl.warnings, c.warnings);
    EXPECT_EQ(cl.settings.origAddrText, c.orig);
  }
  // An address read without a zone is still refused, with the warning that says why.
  const auto noZone = parseCommandLine({"x.txt", "-o", "5020/1", "-d", "1:2/3"});
  // An address read without a zone still refuses the run, and the warning shows it came out with
  // zone 0.
  EXPECT_EQ(noZone.outcome, CommandLine::Outcome::Error);
  EXPECT_EQ(noZone.warnings,
            std::vector<std::string>{"warning: -o \"5020/1\" is read as 0:5020/1"});
}

// The head of the help text is compared byte for byte, CRLF line ends included. After the head,
// the text must mention exit codes and end with an empty line. The banner starts with a fixed
// title line and has exactly three line feeds.
TEST(MossgateCommandLine, HelpTextKeepsItsLinesAndAddsOurs) {
  const std::string help = mossgate::helpText();
  const std::string head =
      "\r\n usage : MOSSGATE _InFileMask [options]\r\n options :\r\n           -? -h : this help "
      "screen\r\n"
      "*    _InFileMask : One file or mask of files\r\n  -f [From_Name] : Your Name for Ex (def "
      "from this prg)\r\n"
      "    -t [To_Name] : Name of your girl for Ex ( or boy :) (def \"All\")\r\n"
      "    -s [Subject] : Subject of all messages in the packet (def name of file)\r\n"
      "* -o [Orig_Addr] : Your FTN Address for ex\r\n"
      "* -d [Dest_Addr] : FTN Address of your girl for ex (Or... Boy ;)\r\n"
      "   -a [Area_Tag] : Echo Area (default NetMail)\r\n"
      "-n [OutPktN.ext] : Output packet name (def random hex name)\r\n"
      "-z [Origin_Line] : I Think you know what is that :) (def empty)\r\n"
      " You can't skip options marked with \"*\"\r\n"
      " If some field contain spaces, you can use instead the \"_\" symbol\r\n"
      " for ex : -Z Hello_World!\r\n Or include it to quotes \"\"\r\n for ex : -Z \"Hello! "
      "World\"\r\n";
  EXPECT_EQ(help.substr(0, head.size()), head);
  EXPECT_NE(help.find("Exit codes"), std::string::npos);
  EXPECT_TRUE(help.ends_with("\r\n\r\n"));
  const std::string banner = mossgate::bannerText();
  EXPECT_TRUE(banner.starts_with("\r\n MOSSGATE Fast FTN Utility ver02h\r\n"));
  EXPECT_EQ(std::count(banner.begin(), banner.end(), '\n'), 3);
}

}  // namespace
