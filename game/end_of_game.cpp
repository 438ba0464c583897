#include "game/end_of_game.h"

#include <string_view>

#include "game/play_speed.h"
#include "game/turns.h"
#include "learning/learning_count.h"
#include "learning/learning_runs.h"
#include "logs/boards_log.h"
#include "logs/games_log.h"

namespace rowstack {

namespace {

constexpr std::string_view kQuitPrompt = "          PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ";

// The winner's save flag alone decides all four runs; the move count is
// lowered between the runs so the loser's run starts at its own last move.
void count_win(Game& game, Side winner) {
  game.last_result = win_of(winner);
  game.wins[winner] = game.wins[winner] + 1;
  play_speed_delay(game);
  const bool save = game.save_learning[winner] == "Y";
  if (save) {
    append_won_game_runs(game, winner, +1);
  }
  game.move_count = game.move_count - 1;
  if (save) {
    append_won_game_runs(game, winner, -1);
  }
}

void print_statistics(Game& game) {
  platform::Console& console = game.console();
  using platform::Console;
  console.print_statement({"          WINS(O) =", Console::number_item(game.wins[side_o]), "  WINS(X) =",
                           Console::number_item(game.wins[side_x]), "  DRAWS =", Console::number_item(game.draws)},
                          false);
  console.print_statement({"  GAMES =", Console::number_item(game.games_played)});
  const LastMoveText last = last_move_text(game);
  console.print_statement({"          LAST MOVE = (", last.view(), ")", "  LAST RESULT = ", text_of(game.last_result),
                           "  LEARN(TT) =", Console::number_item(game.learn_total)});
}

}  // namespace

void end_game(Game& game) {
  game.games_left = game.games_left - 1;
  if (game.won[side_x] == 1) {
    count_win(game, side_x);
  } else if (game.won[side_o] == 1) {
    count_win(game, side_o);
  } else {
    game.last_result = GameResult::draw;
    game.draws = game.draws + 1;
    play_speed_delay(game);
  }
  game.games_played = game.games_played + 1;
  log_final_board(game);
  end_games_log_entry(game);
  end_boards_log_entry(game);
}

void end_series(Game& game) {
  // Every learning record is saved or told before the files are counted.
  confirm_learning_runs(game);
  if (game.use_learning[side_x] == "Y") {
    count_learning_file(game, side_x);
  }
  if (game.use_learning[side_o] == "Y") {
    count_learning_file(game, side_o);
  }
  if (game.save_learning[side_x] == "Y") {
    count_learning_file(game, side_x);
  }
  if (game.save_learning[side_o] == "Y") {
    count_learning_file(game, side_o);
  }
  print_statistics(game);
  // With the statistics, what each log or learning file lost in the series.
  game.files().tell_unsaved_totals();
  game.console().prompt(kQuitPrompt, game.quit_answer);
  if (game.quit_answer == "Q" || game.quit_answer == "q") {
    // The platform closes every open file before the final key wait.
    game.console().end_program();
  }
  restart_program(game);
}

void restart_program(Game& game) {
  game.platform.restart_program();
  static_cast<GameState&>(game) = GameState{};
}

}  // namespace rowstack
