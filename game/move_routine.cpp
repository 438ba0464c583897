#include "game/move_routine.h"

#include "board/line_windows.h"
#include "board/move_steps.h"
#include "game/board_display.h"
#include "game/game_types.h"
#include "logs/games_log.h"

namespace rowstack {

namespace {

// The moved flag of the mover that plays move_side in the game type.
void raise_moved_flag(GameState& s) {
  const GameType* type = find_game_type(s.game_type);
  if (type == nullptr || !is_side(s.move_side)) return;
  s.*mover_binding(type->mover_of(side_of(s.move_side))).moved = 1;
}

}  // namespace

void apply_move(Game& game) { apply_move_with_log(game, log_move_scores); }

// Every step runs whether or not a mark was placed, so a name that fills no
// cell is still counted, logged and handed on as a move.
void apply_move_with_log(Game& game, MoveLogger log) {
  const bool moving = game.move_side != Mark::none;
  bool placed = false;
  if (moving) {
    placed = place_mark(game, game.chosen_move, game.move_side);
    ++game.move_count;
    number_the_move(game);
    game.last_move_cell = game.chosen_move;
    game.last_move_side = game.move_side;
  }
  print_board_display(game);
  if (!moving) return;

  record_position(game);
  if (placed) {
    update_line_windows(game, game.chosen_move);
  } else {
    build_line_windows(game);
  }
  test_four_in_a_row(game);
  open_cells_above(game);
  log(game);
  if (game.move_count > 41) game.board_full = 1;
  raise_moved_flag(game);
}

}  // namespace rowstack
