/*
 * Maps memory straight from the system, one large page more than needed, so that a 2 MB-aligned
 * range can be cut out and the unused head and tail given back, then asks for huge pages.
 * AllocateArray and FreeArray choose heap or mapping by the same size test, so each free must pass
 * the size it was allocated with.
 */
#include "base/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace base {

namespace {

std::size_t wholePages(std::size_t bytes) {
  // Rounds up to whole large pages: 3 MB gives (5 MB - 1) / 2 MB = 2 pages, 4 MB.
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* MapLarge(std::size_t bytes, bool present) {
  // Keeps the rounded length plus the extra page from overflowing.
  if (bytes == 0 || bytes > SIZE_MAX - 2 * kLargePage) return nullptr;
  const std::size_t len = wholePages(bytes);
  // One page more than asked, so that an aligned start lies inside; the rest goes back.
  void* raw = ::mmap(nullptr, len + kLargePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // Rounds up to the next 2 MB boundary, which lies less than one large page ahead, so len bytes
  // from there stay inside the mapping.
  const std::uintptr_t at = (start + kLargePage - 1) & ~(kLargePage - 1);
  if (at > start) ::munmap(raw, at - start);
  if (start + len + kLargePage > at + len)
    ::munmap(reinterpret_cast<void*>(at + len), start + len + kLargePage - at - len);
  void* p = reinterpret_cast<void*>(at);
  ::madvise(p, len, MADV_HUGEPAGE);                     // at best
  if (present) ::madvise(p, len, MADV_POPULATE_WRITE);  // at best
  return p;
}

void UnmapLarge(void* p, std::size_t bytes) noexcept {
  if (p != nullptr) ::munmap(p, wholePages(bytes));
}

void* AllocateArray(std::size_t bytes) {
  if (kHeapWatched || bytes < kLargeArray) return ::operator new(bytes);
  void* p = MapLarge(bytes, false);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void FreeArray(void* p, std::size_t bytes) noexcept {
  if (kHeapWatched || bytes < kLargeArray)
    ::operator delete(p);
  else
    UnmapLarge(p, bytes);
}

}  // namespace base
