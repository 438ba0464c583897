#pragma once
// A fixed weight per column for every cell that holds the side's own mark.

#include "board/game_state.h"

namespace rowstack {

// Adds to `scores` the side's column weights on the board.
void add_column_weights(const GameState& state, Side side, MoveScoreTable& scores);

}  // namespace rowstack
