#pragma once
// Where a board's key falls in the built-in table: the table is sorted by
// bucket and then by key, and a table of bucket starts sends a lookup
// straight to the few boards that share its bucket.

#include <cstdint>

#include "board/packed_board.h"

namespace rowstack {

inline constexpr int kBuiltinBucketBits = 12;
inline constexpr std::uint32_t kBuiltinBuckets = std::uint32_t{1} << kBuiltinBucketBits;

// The two masks mixed so that boards that differ in any cell spread evenly.
constexpr std::uint32_t builtin_bucket(const PackedBoard& board) {
  std::uint64_t h = board.x * 0x9E3779B97F4A7C15ull;
  h ^= (board.o + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::uint32_t>(h >> (64 - kBuiltinBucketBits));
}

}  // namespace rowstack
