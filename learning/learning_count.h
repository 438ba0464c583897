#pragma once
// The number shown after "  LEARN(TT) =": the sum of a learning file's counts.

#include "board/game.h"

namespace rowstack {

void count_learning_file(Game& game, Side side);
inline void count_learning_file_x(Game& g) { count_learning_file(g, side_x); }
inline void count_learning_file_o(Game& g) { count_learning_file(g, side_o); }

}  // namespace rowstack
