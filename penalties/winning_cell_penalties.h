#pragma once
// Penalties on the cell directly below an empty cell that would complete a
// horizontal or diagonal four, and the veto of that cell for the window scorer.

#include "board/game_state.h"
#include "board/side.h"

namespace rowstack {

inline constexpr std::int16_t PENALTY_OWN_WIN = -1000;
inline constexpr std::int16_t PENALTY_OPPONENT_WIN = -2000;
// The veto that keeps the window-pattern scorer off a penalised cell.
inline constexpr std::string_view VETO_MARK = "N";

void mark_under_wins_horizontal(GameState& state, const Side& side);
void mark_under_wins_diagonal(GameState& state, const Side& side);

}  // namespace rowstack
