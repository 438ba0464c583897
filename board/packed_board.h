#pragma once
// The compact forms of a board that the evaluators read: 42 marks packed into
// one bit mask per letter (the key of the built-in table, compared as two
// numbers, colour-swapped by exchanging them), and one byte per cell.

#include <array>
#include <bit>
#include <compare>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string_view>

#include "board/board_geometry.h"
#include "board/game_state.h"

namespace rowstack {

struct PackedBoard {
  std::uint64_t x = 0;  // bit k set: cell k holds "X"
  std::uint64_t o = 0;  // bit k set: cell k holds "O"
  auto operator<=>(const PackedBoard&) const = default;
};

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

}  // namespace packed_board_detail

// The key of a board text; nothing for text that is not 42 bytes of " ", "X"
// and "O", which no board of the table can equal. Eight bytes at a time; the
// bytes past the end of the last word are zero, which is none of the three.
inline std::optional<PackedBoard> pack_board(std::string_view board) {
  using packed_board_detail::bytes_equal;
  if (board.size() != static_cast<std::size_t>(kCells)) return std::nullopt;
  std::array<unsigned char, 48> padded{};
  std::memcpy(padded.data(), board.data(), kCells);
  PackedBoard packed;
  std::uint64_t blanks = 0;
  for (int first = 0; first < kCells; first += 8) {
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bytes, padded.data() + first, 8);
    } else {
      for (int k = 7; k >= 0; --k) bytes = bytes << 8 | padded[first + k];
    }
    packed.x |= bytes_equal(bytes, 'X') << first;
    packed.o |= bytes_equal(bytes, 'O') << first;
    blanks |= bytes_equal(bytes, ' ') << first;
  }
  if ((packed.x | packed.o | blanks) != (std::uint64_t{1} << kCells) - 1) return std::nullopt;
  return packed;
}

// The board as one byte per cell; a cell whose text is not a single byte
// becomes '\0', which equals no mark, so every test on it stays exact.
inline std::array<char, kCells> board_marks(const GameState& s) {
  std::array<char, kCells> marks{};
  for (int cell = 0; cell < kCells; ++cell) {
    const Text& text = s.board_cells[cell];
    marks[cell] = text.size() == 1 ? text[0] : '\0';
  }
  return marks;
}

}  // namespace rowstack
