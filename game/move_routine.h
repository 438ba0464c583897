#pragma once
// The move routine: applies chosen_move for move_side to the board, redraws
// the screen board, and tests for four in a row and a full board. With
// move_side "" it only redraws the board.

#include "board/game.h"
#include "board/move_steps.h"

namespace rowstack {

void apply_move(Game& game);

// The same routine with the per-move log given by the caller; apply_move
// passes log_move_scores.
using MoveLogger = void (*)(Game&);
void apply_move_with_log(Game& game, MoveLogger log);

}  // namespace rowstack
