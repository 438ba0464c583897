#pragma once
// The turn of a computer side: the opening draw on the first two moves of a
// game, else an immediate win or block, else the summed scores of the
// evaluators that are on, handed to the move choice.

#include <array>
#include <cstdint>
#include <string_view>

#include "board/game.h"
#include "board/side.h"
#include "game/turns.h"

namespace rowstack {

inline constexpr std::int64_t OPENING_MOVE_LIMIT = 1;
// The opening sets, in the order of the values drawn 1..n.
inline constexpr std::array<std::string_view, 6> MATCH_OPENING_CELLS{"C1", "D1", "E1", "C2", "D2", "E2"};
inline constexpr std::array<std::string_view, 14> RISKY_PLUS_OPENING_CELLS{
    "A1", "B1", "C1", "D1", "E1", "F1", "G1", "A2", "B2", "C2", "D2", "E2", "F2", "G2"};

// Draws cells of the opening set of opening_mode until one is empty and
// playable, and names it in chosen_move.
void opening_draw(Game& game);

TurnResult computer_turn(Game& game, const Side& side);

}  // namespace rowstack
