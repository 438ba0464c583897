#pragma once
// The random player of side O: draws cells 1..42 until one is playable and
// plays it, whatever the position.

#include "board/game.h"
#include "game/turns.h"

namespace rowstack {

// Number k of a draw names the cell with index k - 1 (A1 for 1, G6 for 42).
TurnResult random_turn(Game& game);

}  // namespace rowstack
