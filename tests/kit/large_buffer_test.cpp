// Large buffers: the memory holds what is written, also across growth from a
// heap-sized buffer to a large one and back, and an editor's text of several
// megabytes (a buffer that is not cleared first) reads back byte for byte.
#include "base/large_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/edit_buffer.h"

namespace {

TEST(LargeBuffer, HoldsItsBytesThroughGrowth) {
  std::vector<std::uint32_t, base::LargeAllocator<std::uint32_t>> v;
  // From the heap to a large buffer (1 MB of elements) and on; then back to the heap.
  for (std::uint32_t i = 0; i < (3u << 20) / sizeof(std::uint32_t); ++i) v.push_back(i * 7u);
  ASSERT_GE(v.capacity() * sizeof(std::uint32_t), base::kLargeArray);
  // Whole 2 MB pieces, unless the address sanitizer keeps every array on its heap.
  if (!base::kHeapWatched) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % base::kLargePage, 0u);
  }
  for (std::size_t i = 0; i < v.size(); i += 4093) ASSERT_EQ(v[i], i * 7u) << i;
  EXPECT_EQ(v.back(), (v.size() - 1) * 7u);
  v.resize(100);
  v.shrink_to_fit();
  EXPECT_EQ(v[99], 99u * 7u);
}

TEST(LargeBuffer, EditorTextOfSeveralMegabytes) {
  std::string text;
  for (int i = 0; text.size() < (5u << 20); ++i) text += "Line " + std::to_string(i) + "\r";
  kit::EditBuffer buffer(text.size() + 100);
  ASSERT_TRUE(buffer.replace(0, 0, text));
  EXPECT_EQ(buffer.length(), text.size());
  EXPECT_EQ(buffer.crCount(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')));
  ASSERT_TRUE(buffer.replace(3, 3, "XY"));
  EXPECT_EQ(buffer.text(), text.substr(0, 3) + "XY" + text.substr(3));
}

}  // namespace
