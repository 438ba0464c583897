#include "game/main_program.h"

#include "board/new_game.h"
#include "game/end_of_game.h"
#include "game/series_start.h"
#include "game/turns.h"
#include "learning/learning_runs.h"
#include "platform/program_exit.h"

namespace rowstack {

namespace {

// One game from its top to its end: a cleared screen, the reset and the board
// set-up, then turn after turn until a turn finds the game over.
void play_game(Game& game) {
  game.console().clear_screen();
  reset_game_state(game);
  set_up_board(game);
  TurnResult mover = dispatch_first_turn(game);
  while (mover) {
    mover = play_turn(game, *mover);
  }
  end_game(game);
}

}  // namespace

int run_program(Game& game) {
  try {
    for (;;) {
      series_start(game);
      do {
        play_game(game);
      } while (game.games_left > 0);
      end_series(game);
    }
  } catch (const platform::ProgramExit& exit) {
    // A series cut short by a close still saves or tells every learning
    // record, and tells what its files lost.
    confirm_learning_runs(game);
    game.files().tell_unsaved_totals();
    return exit.exit_code;
  }
}

}  // namespace rowstack
