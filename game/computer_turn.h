#pragma once
// The turn of a computer side: the opening draw on the first two moves of a
// game, else an immediate win or block, else the summed scores of the
// evaluators that are on, handed to the move choice.

#include <array>
#include <cstdint>
#include <string_view>

#include "board/game.h"
#include "game/turns.h"

namespace rowstack {

inline constexpr std::int64_t OPENING_MOVE_LIMIT = 1;
// The opening sets, in the order of the values drawn 1..n.
inline constexpr std::array<Cell, 6> MATCH_OPENING_CELLS{cell_named("C1"), cell_named("D1"), cell_named("E1"),
                                                         cell_named("C2"), cell_named("D2"), cell_named("E2")};
inline constexpr std::array<Cell, 14> RISKY_PLUS_OPENING_CELLS{
    cell_named("A1"), cell_named("B1"), cell_named("C1"), cell_named("D1"), cell_named("E1"),
    cell_named("F1"), cell_named("G1"), cell_named("A2"), cell_named("B2"), cell_named("C2"),
    cell_named("D2"), cell_named("E2"), cell_named("F2"), cell_named("G2")};

// Draws cells of the opening set of opening_mode until one is empty and
// playable, and names it in chosen_move.
void opening_draw(Game& game);

TurnResult computer_turn(Game& game, Side side);

}  // namespace rowstack
