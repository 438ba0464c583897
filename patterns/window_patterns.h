#pragma once
// Points for every empty cell of a line of four that holds two or three marks
// of one side and nothing else.

#include "board/game_state.h"
#include "board/side.h"

namespace rowstack {

void score_window_patterns(GameState& state, const Side& side);

}  // namespace rowstack
