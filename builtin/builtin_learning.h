#pragma once
// The built-in learning table drawn from the recorded games, applied to a
// computer side's scores for the current board.

#include "board/game_state.h"

namespace rowstack {

// Adds to `scores` the side's built-in weights on the board string.
void score_builtin_learning(const GameState& state, Side side, MoveScoreTable& scores);

}  // namespace rowstack
