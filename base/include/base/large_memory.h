// Memory for large arrays and buffers that are filled at once: a packet's
// messages and the list of them, a packet file read into memory, a long
// message's layout, an editor's text. Whole 2 MB pieces are taken from the
// system, aligned to 2 MB and advised to be backed by huge pages, so that tens
// of megabytes cost tens of page faults instead of tens of thousands (each is
// expensive, more so in a virtual machine). Where the system gives no huge
// pages the memory is the same, taken page by page; memory reserved and never
// touched takes nothing either way.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace base {

#if defined(__SANITIZE_ADDRESS__)
#define BASE_HEAP_WATCHED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BASE_HEAP_WATCHED 1
#endif
#endif
#ifndef BASE_HEAP_WATCHED
#define BASE_HEAP_WATCHED 0
#endif

// Built with the address sanitizer, which watches memory from the heap only.
inline constexpr bool kHeapWatched = BASE_HEAP_WATCHED != 0;

inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// At least `bytes` of zeroed memory (a whole number of kLargePage, aligned to
// it), or null when the system has none. With `present`, the pages are made
// present in one call instead of one fault at a time (for memory about to be
// filled).
void* MapLarge(std::size_t bytes, bool present);
// Gives back what MapLarge gave for the same `bytes`.
void UnmapLarge(void* p, std::size_t bytes) noexcept;

// Arrays of kLargeArray bytes or more come from MapLarge; smaller ones (and
// every one when the heap is watched) from the heap. Throws std::bad_alloc
// when there is no memory. Freed by FreeArray with the same size.
inline constexpr std::size_t kLargeArray = std::size_t{1} << 20;
void* AllocateArray(std::size_t bytes);
void FreeArray(void* p, std::size_t bytes) noexcept;

// A standard allocator over AllocateArray. Elements made without a value are
// default-initialised: a vector<char> grown by resize is not cleared first,
// for the bytes are written right after.
template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateArray(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeArray(p, n * sizeof(T)); }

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

}  // namespace base
