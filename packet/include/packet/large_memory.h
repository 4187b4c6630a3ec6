// Memory for the large arrays a packet keeps per message (its messages and the list of
// them) and for a packet file read into memory: whole 2 MB pieces taken from the system,
// aligned to 2 MB and advised to be backed by huge pages. Tens of megabytes then cost tens
// of page faults instead of tens of thousands (each is expensive, more so in a virtual
// machine). Where the system gives no huge pages the memory is the same, taken page by
// page; memory reserved and never touched takes nothing either way.
#pragma once

#include <cstddef>
#include <new>

namespace packet {

#if defined(__SANITIZE_ADDRESS__)
#define PACKET_HEAP_WATCHED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PACKET_HEAP_WATCHED 1
#endif
#endif
#ifndef PACKET_HEAP_WATCHED
#define PACKET_HEAP_WATCHED 0
#endif

// Built with the address sanitizer, which watches memory from the heap only.
inline constexpr bool kHeapWatched = PACKET_HEAP_WATCHED != 0;

inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// At least `bytes` of zeroed memory (a whole number of kLargePage, aligned to it), or null
// when the system has none. With `present`, the pages are made present in one call instead
// of one fault at a time (for memory about to be filled).
void* MapLarge(std::size_t bytes, bool present);
// Gives back what MapLarge gave for the same `bytes`.
void UnmapLarge(void* p, std::size_t bytes) noexcept;

// Arrays of kLargeArray bytes or more come from MapLarge; smaller ones (and every one when
// the heap is watched) from the heap.
inline constexpr std::size_t kLargeArray = std::size_t{1} << 20;
void* AllocateArray(std::size_t bytes);
void FreeArray(void* p, std::size_t bytes) noexcept;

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
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace packet
