#pragma once
// A fixed weight per column for every cell that holds the side's own mark.

#include "board/game_state.h"
#include "board/side.h"

namespace rowstack {

void add_column_weights(GameState& state, const Side& side);

}  // namespace rowstack
