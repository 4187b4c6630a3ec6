// The packets MOSSGATE writes, byte for byte, with a fixed clock and random source.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "mossgate/builder.h"
#include "mossgate/run.h"
#include "packet/memory_stream.h"
#include "program_run.h"

namespace {

using Args = std::vector<std::string>;

// Each byte becomes two uppercase hex digits and a space, e.g. "\x01A" gives "01 41 ", so a failed
// comparison shows which byte differs.
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

// Each int is narrowed to char, so values 128 to 255 land as their low byte.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

const std::string kPid = "MOSSGATE Fast FTN Utility ver02h by Tovel Marsh";
// The fixed clock's moment in the 19-character date field each message carries.
const std::string kDate = "13 Dec 26  09:08:20";

// Header of a packet from 2:5020/100.5 to 2:5020/200 (points as given) at 2026-12-13 09:08:20.
std::string header(int origPoint, int destPoint) {
  // Only the two point bytes vary between calls; each is one byte followed by a zero byte, so this
  // helper covers points below 256.
  return bytes({100, 0,    200,  0, 0xEA, 0x07,      12,   0,         13,   0,    9, 0, 8, 0, 20,
                0,   0x60, 0x09, 2, 0,    0x9C,      0x13, 0x9C,      0x13, 0xFE, 1, 0, 0, 0, 0,
                0,   0,    0,    0, 2,    0,         2,    0,         0,    0,    0, 1, 0, 0, 1,
                0,   2,    0,    2, 0,    origPoint, 0,    destPoint, 0,    0,    0, 0, 0});
}

std::string messageHead(const std::string& to, const std::string& from,
                        const std::string& subject) {
  // A fixed 14-byte lead, then the date, recipient, sender and subject, each closed by a NUL.
  return bytes({2, 0, 100, 0, 200, 0, 0x9C, 0x13, 0x9C, 0x13, 0, 0, 0, 0}) + kDate + '\0' + to +
         '\0' + from + '\0' + subject + '\0';
}

// Every packet closes with these three zero bytes; an empty packet is the header followed directly
// by them.
const std::string kEnd = std::string(3, '\0');

// Pins the clock and random source so message dates and MSGID serials are reproducible, and puts
// both back afterwards so later tests see the defaults.
class MossgatePacket : public ::testing::Test {
 protected:
  void SetUp() override {
    packet::SetClock([] { return packet::DateTime{2026, 12, 13, 9, 8, 20}; });
    // Each draw yields the counter's low four bits and advances it; with next_ at 0 the first
    // MSGID takes draws 0 to 7 and reads 01234567, the second takes 8 to 15 and reads 89ABCDEF.
    packet::SetRandomSource([this] { return next_++ & 0xF; });
  }
  void TearDown() override {
    packet::SetClock({});
    packet::SetRandomSource({});
  }

  // Runs the whole program on files in a temporary directory; the packet's bytes or "".
  std::string runIn(const Args& argsAfterMask, const std::string& mask = "*.txt") {
    // The mask goes first, the case's options after it, and the packet path last through -n.
    Args args{(dir / mask).string()};
    args.insert(args.end(), argsAfterMask.begin(), argsAfterMask.end());
    args.push_back("-n");
    args.push_back((dir / "out.pkt").string());
    console.clear();
    // false marks the console as not a terminal, so each progress figure is written once, without
    // the backspaces seen in the terminal test.
    mossgate::Console c{[this](std::string_view t) { console.append(t); }, false};
    code = mossgate::run(args, c);
    // Yields "" when the run left no packet file.
    return std::filesystem::exists(dir / "out.pkt") ? testrun::readFile(dir / "out.pkt") : "";
  }
  // Dot-named entries in the directory; the tests expect none after any run, successful or not, so
  // nothing half-written may remain.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with(".")) names.push_back(e.path().filename());
    return names;
  }

  // Feeds the random source; each case resets it so its serials start again at 01234567.
  unsigned next_ = 0;
  testrun::TempDir dir;
  std::string console;
  int code = -1;
};

TEST_F(MossgatePacket, NetmailWithPointsAndEchomail) {
  testrun::writeFile(dir / "note1.txt", "Hello\r\nWorld\r\n");
  // NOTE2.TXT precedes note1.txt in every packet: names sort by byte, and 'N' (0x4E) is below 'n'
  // (0x6E); being empty, its message has nothing between the PID line and the tear line.
  testrun::writeFile(dir / "NOTE2.TXT", "");
  // The cases pin these rules: underscores in -f, -s and -z become spaces; the sender defaults to
  // MOSSGATE, the recipient to All, the subject to the file name; INTL names both nodes without
  // points; FMPT and TOPT appear only for a nonzero point; the Origin line appears only with -z;
  // and echomail replaces INTL with AREA and adds SEEN-BY and PATH holding the origin's net/node.
  const struct {
    const char* name;
    Args args;
    std::string packet;
  } cases[] = {
      {"netmail, origin point",
       {"-o", "2:5020/100.5", "-d", "2:5020/200", "-f", "John_Smith", "-z", "Hi"},
       header(5, 0) + messageHead("All", "John Smith", "NOTE2.TXT") +
           "\x01INTL 2:5020/200 2:5020/100\r\x01"
           "FMPT 5\r"
           "\x01MSGID: 2:5020/100.5 01234567\r\x01PID: " +
           kPid + "\r" + "\r--- " + kPid + "\r * Origin: Hi (2:5020/100.5)\r" + '\0' +
           messageHead("All", "John Smith", "note1.txt") +
           "\x01INTL 2:5020/200 2:5020/100\r\x01"
           "FMPT 5\r"
           "\x01MSGID: 2:5020/100.5 89ABCDEF\r\x01PID: " +
           kPid + "\rHello\r\nWorld\r\n\r--- " + kPid + "\r * Origin: Hi (2:5020/100.5)\r" + '\0' +
           kEnd},
      {"netmail, both points, subject set",
       {"-o", "2:5020/100.5", "-d", "2:5020/200.7", "-s", "Two_words", "-t", "Bob"},
       header(5, 7) + messageHead("Bob", "MOSSGATE", "Two words") +
           "\x01INTL 2:5020/200 2:5020/100\r\x01"
           "FMPT 5\r\x01TOPT 7\r"
           "\x01MSGID: 2:5020/100.5 01234567\r\x01PID: " +
           kPid + "\r\r--- " + kPid + "\r" + '\0' + messageHead("Bob", "MOSSGATE", "Two words") +
           "\x01INTL 2:5020/200 2:5020/100\r\x01"
           "FMPT 5\r\x01TOPT 7\r"
           "\x01MSGID: 2:5020/100.5 89ABCDEF\r\x01PID: " +
           kPid + "\rHello\r\nWorld\r\n\r--- " + kPid + "\r" + '\0' + kEnd},
      {"netmail, no points",
       {"-o", "2:5020/100", "-d", "2:5020/200", "-s", "S"},
       header(0, 0) + messageHead("All", "MOSSGATE", "S") +
           "\x01INTL 2:5020/200 2:5020/100\r"
           "\x01MSGID: 2:5020/100 01234567\r\x01PID: " +
           kPid + "\r\r--- " + kPid + "\r" + '\0' + messageHead("All", "MOSSGATE", "S") +
           "\x01INTL 2:5020/200 2:5020/100\r"
           "\x01MSGID: 2:5020/100 89ABCDEF\r\x01PID: " +
           kPid + "\rHello\r\nWorld\r\n\r--- " + kPid + "\r" + '\0' + kEnd},
      {"echomail from a point",
       {"-o", "2:5020/100.5", "-d", "2:5020/200", "-a", "NET_CHAT", "-s", "S", "-z", "Node_X"},
       header(5, 0) + messageHead("All", "MOSSGATE", "S") +
           "AREA:NET_CHAT\r"
           "\x01MSGID: 2:5020/100.5 01234567\r\x01PID: " +
           kPid + "\r\r--- " + kPid +
           "\r * Origin: Node X (2:5020/100.5)\r"
           "SEEN-BY: 5020/100\r\x01PATH: 5020/100\r" +
           '\0' + messageHead("All", "MOSSGATE", "S") +
           "AREA:NET_CHAT\r"
           "\x01MSGID: 2:5020/100.5 89ABCDEF\r\x01PID: " +
           kPid + "\rHello\r\nWorld\r\n\r--- " + kPid +
           "\r * Origin: Node X (2:5020/100.5)\r"
           "SEEN-BY: 5020/100\r\x01PATH: 5020/100\r" +
           '\0' + kEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset a case would continue the previous case's counter and its serials would
    // differ.
    next_ = 0;
    const std::string pkt = runIn(c.args);
    EXPECT_EQ(code, mossgate::kExitOk) << console;
    // Comparing hex strings makes a mismatch readable byte by byte.
    EXPECT_EQ(hex(pkt), hex(c.packet));
    EXPECT_TRUE(leftovers().empty());
  }
}

// The empty b.txt gets no figure after its dash, while a.txt shows %100; every line ends in CR LF.
TEST_F(MossgatePacket, ConsoleOfARun) {
  testrun::writeFile(dir / "a.txt", "x");
  testrun::writeFile(dir / "b.txt", "");
  runIn({"-o", "2:5020/100.5", "-d", "2:5020/200"});
  EXPECT_EQ(console,
            "\r\n MOSSGATE Fast FTN Utility ver02h\r\n (c) Tovel Marsh and the ftn_tools "
            "developers, 2026\r\n"
            "\r\n Creating packet " +
                (dir / "out.pkt").string() +
                "\r\n From - 2:5020/100.5, To - 2:5020/200\r\n\r\n"
                "\r\n a.txt - %100\r\n b.txt - \r\n\r\n Packet - " +
                (dir / "out.pkt").string() + " - Done.\r\n");
}

TEST_F(MossgatePacket, NoMatchWritesAnEmptyPacketAndSaysSo) {
  // No match still produces a packet, the header plus the closing zeros, but with its own exit
  // code.
  const std::string pkt = runIn({"-o", "2:5020/100", "-d", "2:5020/200"}, "*.none");
  EXPECT_EQ(code, mossgate::kExitNoMatch);
  EXPECT_EQ(hex(pkt), hex(header(0, 0) + kEnd));
  EXPECT_NE(console.find(" Warning! no file matches "), std::string::npos);
  EXPECT_TRUE(console.ends_with(" - Done.\r\n"));
}

TEST_F(MossgatePacket, NulBytesAreDroppedAndNamed) {
  // Three NULs in six bytes: the body keeps "abc" and the console reports how many bytes were
  // dropped.
  testrun::writeFile(dir / "n.txt", std::string("a\0b\0\0c", 6));
  const std::string pkt = runIn({"-o", "2:5020/100", "-d", "2:5020/200", "-s", "S"});
  EXPECT_NE(pkt.find("\rabc\r--- "), std::string::npos);
  EXPECT_NE(console.find(" n.txt - %100 (3 NUL bytes dropped)\r\n"), std::string::npos);
}

TEST_F(MossgatePacket, APacketNameTheMaskMatchesIsRefused) {
  // The packet would replace one of its own inputs: with it the user's text would be gone.
  testrun::writeFile(dir / "a.txt", "x");
  testrun::writeFile(dir / "out.pkt", "old packet");
  // The mask "*" matches out.pkt itself; the refusal comes before "Creating packet" is printed, so
  // the old packet stays untouched.
  const std::string pkt = runIn({"-o", "2:5020/100", "-d", "2:5020/200"}, "*");
  EXPECT_EQ(code, mossgate::kExitBadCommand);
  EXPECT_NE(console.find(" Error! the packet would replace an input file - \"" +
                         (dir / "out.pkt").string() + "\"\r\n"),
            std::string::npos)
      << console;
  EXPECT_EQ(pkt, "old packet");
  EXPECT_EQ(console.find("Creating packet"), std::string::npos);
  EXPECT_TRUE(leftovers().empty());

  // The only file that matches is the one named as the packet; relative names, a link.
  testrun::TempDir work;
  std::filesystem::create_directory(work / "self");
  testrun::writeFile(work / "self" / "note.txt", "the user's text");
  std::filesystem::create_symlink(work / "self" / "note.txt", work / "link.pkt");
  // The packet names the input three ways, the same relative path, a ./ spelling and a symbolic
  // link, so the check cannot rest on comparing path strings.
  for (const Args& args :
       {Args{"self/*.txt", "-n", "self/note.txt"}, Args{"self/note.txt", "-n", "./self/note.txt"},
        Args{"self/*", "-n", "link.pkt"}}) {
    SCOPED_TRACE(args[2]);
    // The real executable runs with work as its current directory, so the relative names resolve
    // there.
    const auto r = testrun::run(
        MOSSGATE_EXE, {args[0], "-o", "2:5020/1", "-d", "2:5020/2", args[1], args[2]}, work.path());
    EXPECT_EQ(r.exitCode, mossgate::kExitBadCommand) << r.output;
    EXPECT_EQ(testrun::readFile(work / "self" / "note.txt"), "the user's text");
  }
}

TEST_F(MossgatePacket, AWriteProtectedPacketIsRefusedAndAnotherKeepsItsMode) {
  testrun::writeFile(dir / "a.txt", "x");
  // None of these modes lets the owner write, and 0000 also denies reading; each must be refused
  // with the file's content and mode unchanged.
  for (const mode_t mode : {0444, 0400, 0000}) {
    SCOPED_TRACE(mode);
    testrun::writeFile(dir / "out.pkt", "old packet");
    ASSERT_EQ(::chmod((dir / "out.pkt").c_str(), mode), 0);
    EXPECT_EQ(runIn({"-o", "2:5020/100", "-d", "2:5020/200"}), "old packet");
    EXPECT_EQ(code, mossgate::kExitFileError);
    EXPECT_NE(console.find(" Error! " + (dir / "out.pkt").string() + " is write-protected\r\n"),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("Creating packet"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "out.pkt").c_str(), &st), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_TRUE(leftovers().empty());
  }
  // A packet that may be replaced keeps its mode; a new one gets the usual mode.
  ASSERT_EQ(::chmod((dir / "out.pkt").c_str(), 0640), 0);
  EXPECT_NE(runIn({"-o", "2:5020/100", "-d", "2:5020/200"}).find("\rx\r--- "), std::string::npos);
  EXPECT_EQ(code, mossgate::kExitOk) << console;
  struct stat st {};
  ASSERT_EQ(::stat((dir / "out.pkt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::filesystem::remove(dir / "out.pkt");
  // Fixing the umask at 022 makes the new packet's expected mode 0644 independent of the
  // environment; the old mask is restored right after the run.
  const mode_t mask = ::umask(022);
  runIn({"-o", "2:5020/100", "-d", "2:5020/200"});
  ::umask(mask);
  ASSERT_EQ(::stat((dir / "out.pkt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(MossgatePacket, FailuresLeaveNothingBehind) {
  testrun::writeFile(dir / "a.txt", "x");
  // A target directory that does not exist.
  console.clear();
  mossgate::Console c{[this](std::string_view t) { console.append(t); }, false};
  // Called in-process so the message can be checked: it names the missing directory and ends with
  // the system's error text.
  code = mossgate::run({(dir / "*.txt").string(), "-o", "2:1/1", "-d", "2:1/2", "-n",
                        (dir / "no" / "p.pkt").string()},
                       c);
  EXPECT_EQ(code, mossgate::kExitFileError);
  EXPECT_NE(console.find(" Error! Something went wrong.\r\n Cannot create a file in " +
                         (dir / "no").string() + ": No such file or directory\r\n"),
            std::string::npos)
      << console;

  // A disk that fills up in the middle of a file: no packet, no temporary file.
  testrun::writeFile(dir / "big.txt", std::string(50000, 'b'));
  testrun::writeFile(dir / "out.pkt", "previous");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
  // process.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The 50000-byte input cannot fit under 20000 bytes, so writing stops partway through the file.
  small.rlim_cur = 20000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  runIn({"-o", "2:5020/100", "-d", "2:5020/200"});
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  // Limit and handler were restored before these checks, so later writes in the test process are
  // not capped.
  EXPECT_EQ(code, mossgate::kExitFileError);
  EXPECT_NE(console.find(" Error! Something went wrong.\r\n"), std::string::npos) << console;
  // The earlier packet survives the failed replacement.
  EXPECT_EQ(testrun::readFile(dir / "out.pkt"), "previous");
  EXPECT_TRUE(leftovers().empty());
}

// Calls the builder directly: a nonexistent input gives ok false and a failure text starting with
// "can't open" and the path.
TEST_F(MossgatePacket, BuilderReportsUnreadableFilesAndFullStreams) {
  mossgate::Settings s;
  s.origAddr = packet::ParseFtnAddr("2:5020/100");
  s.destAddr = packet::ParseFtnAddr("2:5020/200");
  s.fromName = "A";
  s.toName = "B";
  packet::MemoryStream out;
  auto r = mossgate::buildPacket(s, {{(dir / "gone.txt").string(), "gone.txt"}}, out, {});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failure.find("can't open " + (dir / "gone.txt").string()), 0u) << r.failure;

  testrun::writeFile(dir / "a.txt", std::string(30000, 'a'));
  packet::MemoryStream full;
  // A memory stream capped at 20000 bytes cannot take the 30000 bytes of text, so the build must
  // report failure.
  full.limitSize(20000);
  r = mossgate::buildPacket(s, {{(dir / "a.txt").string(), "a.txt"}}, full, {});
  EXPECT_FALSE(r.ok);
}

TEST_F(MossgatePacket, ProgressIsRewrittenInPlaceOnATerminal) {
  testrun::writeFile(dir / "a.txt", std::string(25000, 'a'));
  mossgate::Settings s;
  s.origAddr = packet::ParseFtnAddr("2:5020/100");
  s.destAddr = packet::ParseFtnAddr("2:5020/200");
  packet::MemoryStream out;
  std::string text;
  // true marks a terminal: each new figure first backs up over the previous one, here with three
  // backspaces.
  mossgate::Console tty{[&](std::string_view t) { text.append(t); }, true};
  ASSERT_TRUE(mossgate::buildPacket(s, {{(dir / "a.txt").string(), "a.txt"}}, out, tty).ok);
  // The figures match 10240, 20480 and 25000 of 25000 bytes done: 40.96 rounds to 41 and 81.92 to
  // 82.
  EXPECT_EQ(text, "\r\n a.txt - %41\b\b\b%82\b\b\b%100");
}

// 1/200 is exactly 0.5 percent and rounds up to 1, while 1/201 is about 0.4975 and gives 0.
TEST(MossgateProgress, RoundsHalvesUp) {
  EXPECT_EQ(mossgate::progressFigure(1, 200), "%1");
  EXPECT_EQ(mossgate::progressFigure(1, 201), "%0");
  EXPECT_EQ(mossgate::progressFigure(10240, 25000), "%41");
  EXPECT_EQ(mossgate::progressFigure(5, 5), "%100");
  // Here done times 100 would exceed 64 bits, so the expected 50 requires a computation that
  // avoids that product.
  EXPECT_EQ(mossgate::progressFigure(std::uint64_t{1} << 62, std::uint64_t{1} << 63), "%50");
}

}  // namespace
