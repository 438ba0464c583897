#pragma once
// The game types of the menu and the five movers: who plays X and who plays O
// in each type, and how the first mover of a series is settled. The hand-over
// of a turn, the first turn of a game, the moved flags and the first-mover
// question all read this one table.

#include <cstdint>
#include <string_view>

#include "board/game_state.h"

namespace rowstack {

enum class Mover { human_x, human_o, computer_x, computer_o, random_o };

// What a mover works on: its side and its own moved flag.
struct MoverBinding {
  Mover mover;
  Side side;
  std::int16_t GameState::*moved;
};
const MoverBinding& mover_binding(Mover mover);

struct GameType {
  std::int16_t number;  // as typed at the menu
  Mover x;              // who plays X
  Mover o;              // who plays O
  // The question that settles who moves first in the first game of a series;
  // "" when it is drawn at random.
  std::string_view first_mover_question;

  Mover mover_of(Side side) const { return side == side_x ? x : o; }
};

// The type numbered `number`; nothing for a number that names no type.
const GameType* find_game_type(std::int16_t number);

}  // namespace rowstack
