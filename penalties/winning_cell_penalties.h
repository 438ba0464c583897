#pragma once
// Penalties on the cell directly below an empty cell that would complete a
// horizontal or diagonal four, and the veto of that cell for the window scorer.

#include <cstdint>

#include "board/game_state.h"

namespace rowstack {

inline constexpr std::int16_t PENALTY_OWN_WIN = -1000;
inline constexpr std::int16_t PENALTY_OPPONENT_WIN = -2000;

void mark_under_wins_horizontal(GameState& state, Side side);
void mark_under_wins_diagonal(GameState& state, Side side);

}  // namespace rowstack
