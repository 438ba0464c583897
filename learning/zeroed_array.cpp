/*
 * Hands out zeroed memory from the heap when small and from anonymous mappings when large;
 * `mapped` carries the choice from allocation to release.
 */
#include "learning/zeroed_array.h"

#include <sys/mman.h>
#include <cstdint>
#include <cstdlib>

namespace rowstack {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void* allocate_zeroed_pages(std::size_t bytes, std::size_t& mapped) {
  mapped = 0;
  if (bytes < 2 * kHugePage) return std::calloc(1, bytes);  // small: from the heap
  // Aligned to a huge page, with the unused ends given back.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // One extra huge page leaves room to align. For 5 MiB, rounded is 6 and 8 are mapped; a start 1
  // MiB past a boundary gives back 1 MiB at each end.
  void* raw =
      ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + rounded + kHugePage;
  if (end > aligned + rounded) ::munmap(reinterpret_cast<void*>(aligned + rounded), end - aligned - rounded);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);
#endif
  mapped = rounded;
  return reinterpret_cast<void*>(aligned);
}

// `mapped` must be the value set with this pointer, since it selects munmap or free.
void release_zeroed_pages(void* pages, std::size_t mapped) {
  if (pages == nullptr) return;
  if (mapped > 0) {
    ::munmap(pages, mapped);
  } else {
    std::free(pages);
  }
}

}  // namespace rowstack
