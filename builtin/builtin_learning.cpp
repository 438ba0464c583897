#include "builtin/builtin_learning.h"

#include "builtin/builtin_table.h"

namespace rowstack {

// Adds to the side's scores the weights of every built-in entry whose board is
// the current board; side O's table holds the same entries colour-swapped.
void score_builtin_learning(const GameState& state, Side side, MoveScoreTable& scores) {
  for (const CellChange& c : builtin_changes(state.board_string, side == side_o)) {
    scores[c.cell] += c.change;
  }
}

}  // namespace rowstack
