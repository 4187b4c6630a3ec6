// A fixed-capacity string as the program's binary files store it: a length
// byte followed by N characters. The bytes after the current length are
// kept as they are, so a record read and written again keeps its bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace editor {

template <std::size_t N>
class ShortString {
 public:
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kStoredSize = N + 1;

  ShortString() = default;
  ShortString(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose

  std::string str() const {
    const std::size_t len = std::min<std::size_t>(bytes_[0], N);
    return std::string(reinterpretChars(), len);
  }
  std::size_t length() const { return std::min<std::size_t>(bytes_[0], N); }
  bool empty() const { return length() == 0; }

  // Sets the length and the characters it covers, cut to the capacity.
  void assign(std::string_view s) {
    const std::size_t len = std::min(s.size(), N);
    bytes_[0] = static_cast<std::uint8_t>(len);
    std::copy_n(s.begin(), len, bytes_.begin() + 1);
  }
  ShortString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  std::span<const std::uint8_t, N + 1> stored() const { return bytes_; }
  std::span<std::uint8_t, N + 1> stored() { return bytes_; }

 private:
  const char* reinterpretChars() const {
    // The characters are plain bytes; a char view of them is what callers want.
    return static_cast<const char*>(static_cast<const void*>(bytes_.data() + 1));
  }
  std::array<std::uint8_t, N + 1> bytes_{};
};

}  // namespace editor
