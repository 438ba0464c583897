#pragma once
// A board's text packed into its two masks: how the boards of the learning
// records and of the recorded games are read into the game's own form.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/types.h"

namespace rowstack {

using PackedBoard = Board;

namespace packed_board_detail {

// Bit k set where byte k of `bytes` equals `mark`, for the eight bytes of a
// word taken lowest byte first: each byte is compared without a branch and
// the eight answers are gathered by one multiplication.
constexpr std::uint64_t bytes_equal(std::uint64_t bytes, char mark) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t diff = bytes ^ (0x0101010101010101ull * static_cast<unsigned char>(mark));
  // High bit of each byte set exactly where that byte of diff is zero.
  const std::uint64_t zero = ~(((diff & kLow7) + kLow7) | diff | kLow7);
  return ((zero >> 7) * 0x0102040810204080ull) >> 56;
}

// The masks of a 42-byte board for `mark`, eight bytes at a time; the bytes
// past the end of the last word are zero, which is no mark. The way of any
// machine, kept beside the faster one below and checked against it.
inline std::uint64_t cells_equal_by_words(std::string_view board, char mark) {
  std::array<unsigned char, 48> padded{};
  std::memcpy(padded.data(), board.data(), kCells);
  std::uint64_t mask = 0;
  for (int first = 0; first < kCells; first += 8) {
    std::uint64_t bytes = 0;
    for (int k = 7; k >= 0; --k) bytes = bytes << 8 | padded[first + k];
    mask |= bytes_equal(bytes, mark) << first;
  }
  return mask;
}

// The same sixteen bytes at once: bytes 0-15, 16-31 and 26-41, the last load
// overlapping the second so that no byte past the board is read.
inline std::uint64_t cells_equal(std::string_view board, char mark) {
#if defined(__SSE2__)
  const __m128i marks = _mm_set1_epi8(mark);
  const auto bits = [&](int first) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board.data() + first));
    return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, marks)))};
  };
  return bits(0) | bits(16) << 16 | (bits(26) >> 6) << 32;
#else
  return cells_equal_by_words(board, mark);
#endif
}

}  // namespace packed_board_detail

// The key of a board text; nothing for text that is not 42 bytes of " ", "X"
// and "O", which no board of the table can equal.
inline std::optional<PackedBoard> pack_board(std::string_view board) {
  using packed_board_detail::cells_equal;
  if (board.size() != static_cast<std::size_t>(kCells)) return std::nullopt;
  const PackedBoard packed{cells_equal(board, 'X'), cells_equal(board, 'O')};
  const std::uint64_t blanks = cells_equal(board, ' ');
  if ((packed.x | packed.o | blanks) != (std::uint64_t{1} << kCells) - 1) return std::nullopt;
  return packed;
}

}  // namespace rowstack
