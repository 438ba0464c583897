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
inline constexpr std::array<std::string_view, 6> MATCH_OPENING_CELLS{"C1", "D1", "E1",
                                                                     "C2", "D2", "E2"};
inline constexpr std::array<std::string_view, 14> RISKY_PLUS_OPENING_CELLS{
    "A1", "B1", "C1", "D1", "E1", "F1", "G1", "A2", "B2", "C2", "D2", "E2", "F2", "G2"};

// What one computer side works on besides its Side: its mover, thinking-line
// head, and its finder and evaluators in the order the turn calls them.
struct ComputerSideBinding {
  const Side* side;
  Mover mover;
  std::string_view thinking_head;
  void (*find_win_or_block)(GameState&);
  void (*mark_under_wins_horizontal)(GameState&);
  void (*mark_under_wins_diagonal)(GameState&);
  void (*add_column_weights)(GameState&);
  void (*score_builtin_learning)(GameState&);
  void (*score_window_patterns)(GameState&);
  void (*score_learning_file)(Game&);
  void (*threshold_descent)(Game&);
};
extern const ComputerSideBinding computer_side_x;
extern const ComputerSideBinding computer_side_o;

// Draws cells of the opening set of opening_mode until one is empty and
// playable, and names it in chosen_move.
void opening_draw(Game& game);

TurnResult computer_turn(Game& game, const ComputerSideBinding& binding);
inline TurnResult computer_turn_x(Game& g) { return computer_turn(g, computer_side_x); }
inline TurnResult computer_turn_o(Game& g) { return computer_turn(g, computer_side_o); }

}  // namespace rowstack
