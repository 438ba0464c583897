#pragma once
// Learned weights: every record of the side's learning file whose board is the
// current board adds its weight to the side's score of its cell.

#include "board/game.h"

namespace rowstack {

// The learned weights of the side's file on the board string (all 0 when
// the file is missing): the log's and the turn's lookups on one board and
// one unchanged file find them once.
const MoveScoreTable& learned_weights(Game& game, Side side);

// Adds the learned weights to the side's scores, wrapping around.
void score_learning_file(Game& game, Side side);
inline void score_learning_file_x(Game& g) { score_learning_file(g, side_x); }
inline void score_learning_file_o(Game& g) { score_learning_file(g, side_o); }

}  // namespace rowstack
