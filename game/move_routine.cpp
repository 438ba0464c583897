#include "game/move_routine.h"

#include <array>

#include "board/move_steps.h"
#include "board/line_windows.h"
#include "board/side.h"
#include "game/board_display.h"
#include "logs/games_log.h"

namespace rowstack {

namespace {

// Which mover's flag a move raises, by game type and side.
struct MovedFlag {
  std::int16_t game_type;
  char side;
  std::int16_t GameState::*flag;
};
constexpr std::array<MovedFlag, 8> kMovedFlags{{
    {1, 'X', &GameState::computer_x_moved},
    {1, 'O', &GameState::human_o_moved},
    {2, 'X', &GameState::computer_x_moved},
    {2, 'O', &GameState::computer_o_moved},
    {3, 'X', &GameState::computer_x_moved},
    {3, 'O', &GameState::random_o_moved},
    {4, 'X', &GameState::human_x_moved},
    {4, 'O', &GameState::human_o_moved},
}};

void raise_moved_flag(GameState& s) {
  for (const MovedFlag& entry : kMovedFlags) {
    if (s.game_type == entry.game_type && s.move_side.size() == 1 && s.move_side[0] == entry.side) {
      s.*entry.flag = 1;
    }
  }
}

}  // namespace

void apply_move(Game& game) { apply_move_with_log(game, log_move_scores); }

// Every step runs whether or not a mark was placed, so a name that fills no
// cell is still counted, logged and handed on as a move.
void apply_move_with_log(Game& game, MoveLogger log) {
  const bool moving = !game.move_side.empty();
  if (moving) {
    place_mark(game, game.chosen_move, game.move_side);
    ++game.move_count;
    number_the_move(game);
    game.last_move_cell = game.chosen_move;
    game.last_move_side = game.move_side;
  }
  print_board_display(game);
  if (!moving) return;

  record_position(game);
  build_line_windows(game);
  test_four_in_a_row(game);
  open_cells_above(game);
  log(game);
  if (game.move_count > 41) game.board_full = 1;
  raise_moved_flag(game);
}

}  // namespace rowstack
