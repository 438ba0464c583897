#pragma once
// Immediate win and forced block: a playable cell that completes four of the
// side's own marks, else one that completes four of the opponent's.

#include "board/game_state.h"

namespace rowstack {

void find_win_or_block(GameState& state, Side side);

}  // namespace rowstack
