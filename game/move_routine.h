#pragma once
// The move routine: applies chosen_move for move_side to the board, redraws
// the screen board, and tests for four in a row and a full board. With
// move_side "" it only redraws the board.

#include "game/game.h"

namespace rowstack {

void apply_move(Game& game);

}  // namespace rowstack
