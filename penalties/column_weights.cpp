#include "penalties/column_weights.h"

#include <array>

namespace rowstack {

namespace {
// Centre columns weigh most: A..G.
constexpr std::array<std::int64_t, kColumns> COLUMN_WEIGHT{20, 40, 60, 80, 60, 40, 20};
}  // namespace

// Every cell that already holds the side's own mark adds its column's weight
// to that same cell; it raises only the top score the move choice starts from.
void add_column_weights(const GameState& s, Side side, MoveScoreTable& score) {
  for_each_cell(s.board_cells.of(side), [&](int cell) { score[cell] += COLUMN_WEIGHT[column_of(cell)]; });
}

}  // namespace rowstack
