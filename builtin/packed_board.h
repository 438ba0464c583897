#pragma once
// A board of 42 marks packed into one bit mask per letter, the key of the
// built-in table: compared as two numbers, colour-swapped by exchanging them.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "board/board_geometry.h"

namespace rowstack {

struct PackedBoard {
  std::uint64_t x = 0;  // bit k set: cell k holds "X"
  std::uint64_t o = 0;  // bit k set: cell k holds "O"
  auto operator<=>(const PackedBoard&) const = default;
};

// The key of a board text; nothing for text that is not 42 bytes of " ", "X"
// and "O", which no board of the table can equal.
inline std::optional<PackedBoard> pack_board(std::string_view board) {
  if (board.size() != static_cast<std::size_t>(kCells)) return std::nullopt;
  PackedBoard packed;
  bool other = false;
  for (int cell = 0; cell < kCells; ++cell) {
    const char mark = board[cell];
    packed.x |= std::uint64_t{mark == 'X'} << cell;
    packed.o |= std::uint64_t{mark == 'O'} << cell;
    other |= mark != ' ' && mark != 'X' && mark != 'O';
  }
  if (other) return std::nullopt;
  return packed;
}

}  // namespace rowstack
