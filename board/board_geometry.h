#pragma once
// Cell names read from text, and the colour swap of a board's text: what the
// recorded games, the learning records and the tools read and write. The
// cells themselves, their order and their names are in board/types.h.

#include <optional>
#include <string>
#include <string_view>

#include "board/types.h"

namespace rowstack {

// The cell index that an exact, upper-case cell name names; nothing for any
// other text.
inline std::optional<int> cell_index_of(std::string_view name) {
  const Cell cell = cell_named(name);
  if (cell == kNoCell) return std::nullopt;
  return cell;
}

// The colour swap: "X" and "O" exchanged, every other byte kept.
inline std::string colour_swap(std::string_view board) {
  std::string swapped(board);
  for (char& c : swapped) {
    if (c == 'X') {
      c = 'O';
    } else if (c == 'O') {
      c = 'X';
    }
  }
  return swapped;
}

}  // namespace rowstack
