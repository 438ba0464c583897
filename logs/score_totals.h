#pragma once
// A side's evaluation total for the game log: its 42 cell scores added into
// a single-precision total one cell at a time, rounding after every step.

#include "board/game_state.h"

namespace rowstack {

void sum_move_scores(GameState& state, Side side);

}  // namespace rowstack
