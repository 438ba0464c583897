#pragma once
// The built-in learning table drawn from the recorded games, applied to a
// computer side's scores for the current board.

#include "board/game_state.h"
#include "board/side.h"

namespace rowstack {

void score_builtin_learning(GameState& state, const Side& side);
inline void score_builtin_learning_x(GameState& s) { score_builtin_learning(s, side_x); }
inline void score_builtin_learning_o(GameState& s) { score_builtin_learning(s, side_o); }

}  // namespace rowstack
