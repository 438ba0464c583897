#pragma once
// Both sides' evaluation of the board after a move: the column weights, the
// built-in table and the window patterns, worked out once per board. The
// per-move log shows it, and the turn of the side to move next adds it to
// its scores, the patterns past its penalties' vetoes.

#include "board/game.h"

namespace rowstack {

// The evaluation of the current board, worked out unless it already is.
const BoardEvaluation& evaluate_board(Game& game);

}  // namespace rowstack
