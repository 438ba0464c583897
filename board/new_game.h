#pragma once
// The new-game reset, the board set-up and the per-turn clearing of a side's
// scores and vetoes.

#include "board/game_state.h"

namespace rowstack {

void reset_game_state(GameState& state);
void set_up_board(GameState& state);
void clear_move_scores(GameState& state, Side side);

}  // namespace rowstack
