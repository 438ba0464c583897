#pragma once
// The built-in learning tables: the recorded games expanded by the run rule of
// the learning files into weighted (board, cell) entries, one table per side,
// and the net change per cell of each board, packed at build time.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "board/types.h"
#include "builtin/recorded_expansion.h"

namespace rowstack {

// The expansions of the recorded games in set order: side X's table, and side
// O's table, which is the same entries with every pattern colour-swapped.
// Built on first use, for the tools and the tests; play reads builtin_changes.
const std::vector<BuiltInLearningEntry>& builtin_learning_table_x();
const std::vector<BuiltInLearningEntry>& builtin_learning_table_o();

// The net change of one cell from all entries of one board.
struct CellChange {
  std::int8_t cell;
  std::int32_t change;
};

// The per-cell changes that a table makes on `board`, cells in index order
// (repeats and opposite operators counted as the entries count); empty for a
// board that no entry names. `for_o` selects side O's table. A search in data
// compiled into the program: nothing is built.
std::span<const CellChange> builtin_changes(std::string_view board, bool for_o);
// The same for a board in the game's own form.
std::span<const CellChange> builtin_changes(Board board, bool for_o);

}  // namespace rowstack
