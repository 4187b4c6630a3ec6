// Source positions from the build's own DWARF line tables: this test
// program's own lines, agreement with addr2line over a whole program, and
// damaged files that must give "not found" without a fault.
#include "shell/line_info.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

using editor::FindSourceLine;
using editor::FindSourceLineInFile;
using editor::SourceLine;

namespace {

std::uintptr_t LoadBias() {
  std::uintptr_t bias = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
        return 1;
      },
      &bias);
  return bias;
}

const int kMarkedLine = __LINE__ + 2;
__attribute__((noinline)) int Marked(int x) {
  return x * 3 + 1;
}

struct TextRange {
  std::uint64_t addr = 0, size = 0;
};

TextRange FindText(const testutil::Bytes& elf) {
  Elf64_Ehdr eh;
  std::memcpy(&eh, elf.data(), sizeof eh);
  Elf64_Shdr names;
  std::memcpy(&names, elf.data() + eh.e_shoff + eh.e_shstrndx * sizeof(Elf64_Shdr), sizeof names);
  for (int i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, elf.data() + eh.e_shoff + i * sizeof(Elf64_Shdr), sizeof sh);
    if (std::strcmp(reinterpret_cast<const char*>(elf.data() + names.sh_offset + sh.sh_name),
                    ".text") == 0)
      return {sh.sh_addr, sh.sh_size};
  }
  return {};
}

std::string Capture(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

const std::string kProbe = std::string(FTN_BIN_DIR) + "/crash_probe";

}  // namespace

TEST(LineInfo, FindsThisTestsOwnLine) {
  const auto addr = reinterpret_cast<std::uintptr_t>(&Marked) - LoadBias();
  SourceLine s;
  ASSERT_TRUE(FindSourceLineInFile("/proc/self/exe", addr, s));
  EXPECT_STREQ(s.file, "line_info_test.cpp");
  EXPECT_GE(s.line, static_cast<std::uint32_t>(kMarkedLine - 1));
  EXPECT_LE(s.line, static_cast<std::uint32_t>(kMarkedLine + 2));
  EXPECT_EQ(Marked(1), 4);
}

TEST(LineInfo, AgreesWithAddr2lineAcrossAProgram) {
  if (Capture("command -v addr2line").empty()) GTEST_SKIP() << "addr2line is not installed";
  const testutil::Bytes elf = testutil::readFile(kProbe);
  const TextRange text = FindText(elf);
  ASSERT_GT(text.size, 0u);
  // Addresses all over the code; those addr2line finds a line for are compared, 400 at
  // the most. (A sanitizer build links a large runtime without line tables: most of its
  // code has no line, so the addresses are taken four times as densely.)
  std::vector<std::uint64_t> addrs;
  for (std::uint64_t a = text.addr; a < text.addr + text.size; a += text.size / 1600 + 1)
    addrs.push_back(a);
  std::string cmd = "addr2line -e " + kProbe;
  char hex[32];
  for (auto a : addrs) {
    std::snprintf(hex, sizeof hex, " 0x%llx", static_cast<unsigned long long>(a));
    cmd += hex;
  }
  std::istringstream answers(Capture(cmd));
  std::vector<std::pair<std::uint64_t, std::string>> lined;
  for (auto a : addrs) {
    std::string line;
    ASSERT_TRUE(std::getline(answers, line));
    const auto colon = line.rfind(':');
    if (line.substr(0, colon) == "??" || std::atoi(line.c_str() + colon + 1) == 0)
      continue;  // no line: either answer is fine
    lined.emplace_back(a, line);
  }
  int resolved = 0, otherFile = 0;
  for (std::size_t i = 0; i < lined.size(); i += lined.size() / 400 + 1) {
    const auto& [a, line] = lined[i];
    SCOPED_TRACE(std::to_string(a) + ": " + line);
    SourceLine s;
    const bool found = FindSourceLine(elf.data(), elf.size(), a, s);
    const auto colon = line.rfind(':');
    const std::string file = line.substr(0, colon);
    const unsigned want = static_cast<unsigned>(std::atoi(line.c_str() + colon + 1));
    ASSERT_TRUE(found);
    EXPECT_EQ(s.line, want);
    // addr2line sometimes names the unit's own source where the line table
    // names a header (a line of basic_string.h given as main.cpp's): the
    // line always agrees, the file nearly always.
    otherFile += std::string(s.file) != file.substr(file.rfind('/') + 1);
    ++resolved;
  }
  EXPECT_GT(resolved, 100);
  EXPECT_LE(otherFile * 20, resolved);
}

TEST(LineInfo, DamagedFilesGiveNothingAndNeverFault) {
  const testutil::Bytes elf = testutil::readFile(kProbe);
  const TextRange text = FindText(elf);
  // An address of the program's own code, which has a line (in a sanitizer build much of
  // the code is the sanitizer's runtime, which has none).
  std::uint64_t addr = 0;
  SourceLine s;
  for (std::uint64_t a = text.addr; a < text.addr + text.size && addr == 0;
       a += text.size / 1600 + 1)
    if (FindSourceLine(elf.data(), elf.size(), a, s)) addr = a;
  ASSERT_NE(addr, 0u) << "no line anywhere in the program's code";
  // Cut short anywhere.
  for (std::size_t cut = 0; cut < elf.size(); cut += elf.size() / 300 + 1)
    FindSourceLine(elf.data(), cut, addr, s);
  EXPECT_FALSE(FindSourceLine(elf.data(), 10, addr, s));
  // Bytes changed at random, many times over.
  std::mt19937 rng(7);
  testutil::Bytes bad = elf;
  for (int round = 0; round < 200; ++round) {
    bad = elf;
    for (int i = 0; i < 64; ++i) bad[rng() % bad.size()] = static_cast<std::uint8_t>(rng());
    FindSourceLine(bad.data(), bad.size(), addr, s);
  }
  // Not an ELF file at all.
  const testutil::Bytes text8 = testutil::bytesOf("just some text, not a program");
  EXPECT_FALSE(FindSourceLine(text8.data(), text8.size(), 0, s));
  EXPECT_FALSE(FindSourceLineInFile("/nonexistent/file", 0, s));
}
