// Small helpers for byte-exact tests: hex dumps that name the first differing byte,
// whole-file reads and writes, and a temporary directory that removes itself.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testutil {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// The bytes of a plain record, as a dialog's controls read them.
template <class Record>
Bytes recordBytes(const Record& record) {
  Bytes b(sizeof(Record));
  std::memcpy(b.data(), &record, sizeof(Record));
  return b;
}

// "02 00 64 00 ..." with a blank between bytes.
inline std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  return out;
}

// Empty when equal; else where they part, with a few bytes of each around it.
inline std::string firstDiff(std::span<const std::uint8_t> got,
                             std::span<const std::uint8_t> want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  if (i == got.size() && i == want.size()) return {};
  const std::size_t from = i < 8 ? 0 : i - 8;
  auto window = [&](std::span<const std::uint8_t> b) {
    if (from >= b.size()) return std::string("(ends)");
    return hex(b.subspan(from, std::min<std::size_t>(24, b.size() - from)));
  };
  return "first difference at byte " + std::to_string(i) + " (got size " +
         std::to_string(got.size()) + ", want size " + std::to_string(want.size()) +
         ")\n  got  from " + std::to_string(from) + ": " + window(got) + "\n  want from " +
         std::to_string(from) + ": " + window(want);
}

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "ftntest-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testutil
