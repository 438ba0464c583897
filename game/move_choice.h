#pragma once
// The computer's choice of the best-scoring playable cell, ties going to the
// centre columns first in orders drawn at random.

#include "game/game.h"
#include "game/side.h"

namespace rowstack {

void threshold_descent(Game& game, const Side& side);
inline void threshold_descent_x(Game& g) { threshold_descent(g, side_x); }
inline void threshold_descent_o(Game& g) { threshold_descent(g, side_o); }

}  // namespace rowstack
