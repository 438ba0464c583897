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

// Series after series: only an exception ends them.
[[noreturn]] void play_series(Game& game) {
  for (;;) {
    series_start(game);
    do {
      play_game(game);
    } while (game.games_left > 0);
    end_series(game);
  }
}

// Called in a handler: one line on standard error naming the exception that
// stopped the game.
void tell_what_stopped_the_game() noexcept { platform::tell_cannot_go_on("rowstack: the game"); }

}  // namespace

int run_program(Game& game) {
  int exit_code = 1;
  try {
    play_series(game);
  } catch (const platform::ProgramExit& exit) {
    exit_code = exit.exit_code;
  } catch (...) {
    // Any other exception (memory that ran out, a length beyond a limit)
    // ends the game as a close does, with exit code 1.
    tell_what_stopped_the_game();
  }
  // A series cut short still saves or tells every learning record, and
  // tells what its files lost. The files are closed by the caller.
  try {
    confirm_learning_runs(game);
    game.files().tell_unsaved_totals();
  } catch (...) {
    tell_what_stopped_the_game();
    return 1;
  }
  return exit_code;
}

}  // namespace rowstack
