#pragma once
// Learned weights: every record of the side's learning file whose board is the
// current board adds its weight to the side's score of its cell.

#include "board/game.h"
#include "board/side.h"

namespace rowstack {

void score_learning_file(Game& game, const Side& side);
inline void score_learning_file_x(Game& g) { score_learning_file(g, side_x); }
inline void score_learning_file_o(Game& g) { score_learning_file(g, side_o); }

}  // namespace rowstack
