// Memory for large buffers that are filled at once: a long message's layout,
// an editor's text. A buffer of a megabyte or more is asked of the system in
// one piece, aligned to 2 MB and marked for huge pages where the system gives
// them, so that filling it takes a page fault every 2 MB rather than every
// 4 KB (on some machines a fault costs microseconds). Smaller buffers come
// from the ordinary heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kit {

// Buffers of this many bytes or more come from AllocateLarge.
inline constexpr std::size_t kLargeBufferFrom = std::size_t{1} << 20;

// `bytes` bytes of memory, not cleared (the system's pages are zero); throws
// std::bad_alloc when there is none. Freed by FreeLarge with the same size.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes) noexcept;

// A standard allocator that takes large buffers from AllocateLarge. Elements
// are default-initialised (a vector<char> grown by resize is not cleared
// first: the bytes are written right after).
template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBufferFrom) return static_cast<T*>(AllocateLarge(bytes));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBufferFrom)
      FreeLarge(p, bytes);
    else
      std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace kit
