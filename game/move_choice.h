#pragma once
// The computer's choice of the best-scoring playable cell, ties going to the
// centre columns first in orders drawn at random.

#include <array>
#include <cstdint>

#include "board/game.h"

namespace rowstack {

// Column orders by the value drawn (columns 0..6 = A..G).
inline constexpr std::array<std::array<int, 3>, 3> kCentreGroupOrders{{{2, 3, 4}, {3, 4, 2}, {4, 2, 3}}};
inline constexpr std::array<std::array<int, 2>, 2> kInnerGroupOrders{{{1, 5}, {5, 1}}};
inline constexpr std::array<std::array<int, 2>, 2> kEdgeGroupOrders{{{0, 6}, {6, 0}}};

// Writes to chosen_move the playable cell with the best score, walking a
// threshold down from above every score and drawing the group orders anew in
// every pass; leaves the threshold one below the score taken. All the draws of
// one choice are re-seeded from a single reading of the clock.
void threshold_descent(Game& game, Side side);

// The second entry: new passes from the side's threshold as it stands.
void threshold_descent_resume(Game& game, Side side);

}  // namespace rowstack
