/*
 * Holds the fixed tables of movers and game types and finds rows in them: movers by position, game
 * types by a search on their number.
 */
#include "game/game_types.h"

#include <array>
#include <cstddef>

namespace rowstack {

namespace {

// The rows stand in the order of the Mover enumerators, because mover_binding uses the
// enumerator's value as the index: random_o is 4 and takes the fifth row. Reordering one without
// the other would give a mover the wrong side and flag.
constexpr std::array<MoverBinding, 5> kMovers{{
    {Mover::human_x, side_x, &GameState::human_x_moved},
    {Mover::human_o, side_o, &GameState::human_o_moved},
    {Mover::computer_x, side_x, &GameState::computer_x_moved},
    {Mover::computer_o, side_o, &GameState::computer_o_moved},
    {Mover::random_o, side_o, &GameState::random_o_moved},
}};

constexpr std::array<GameType, 4> kGameTypes{{
    {1, Mover::computer_x, Mover::human_o, " ENTER WHO MOVES FIRST!  HUMAN(O) = O  RKCOMPAI(X) = X  "},
    {2, Mover::computer_x, Mover::computer_o, ""},
    {3, Mover::computer_x, Mover::random_o, ""},
    {4, Mover::human_x, Mover::human_o, " ENTER WHO MOVES FIRST!  HUMAN(O) = O  HUMAN(X) = X  "},
}};

}  // namespace

const MoverBinding& mover_binding(Mover mover) { return kMovers[static_cast<std::size_t>(mover)]; }

const GameType* find_game_type(std::int16_t number) {
  for (const GameType& type : kGameTypes) {
    if (type.number == number) return &type;
  }
  return nullptr;
}

}  // namespace rowstack
