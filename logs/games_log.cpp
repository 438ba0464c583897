#include "logs/games_log.h"

#include "board/new_game.h"
#include "builtin/builtin_learning.h"
#include "learning/learning_lookup.h"
#include "logs/log_append.h"
#include "logs/log_files.h"
#include "logs/log_shares.h"
#include "patterns/window_patterns.h"
#include "penalties/column_weights.h"

#include <string>
#include <utility>

namespace rowstack {

using platform::Console;
using platform::FileMode;

namespace {

// Scores one side afresh as the log sees a position: no penalties and no
// win/block search, but the built-in table and the learning file always.
void rescore_for_log(Game& game, const Side& side) {
  clear_move_scores(game, side);
  add_column_weights(game, side);
  score_builtin_learning(game, side);
  score_window_patterns(game, side);
  score_learning_file(game, side);
}

// Appends one line to the games log: one open, one write, one close.
void append_games_log_line(Game& game, std::string line) {
  game.games_file_name = kGamesLogFile;
  line += "\r\n";
  append_to_log(game, kGamesLogFile, line);
}

}  // namespace

// Creates or empties the games log, so that it holds the current series only.
// A series starts here: a log or learning file that fails again is told anew.
void reset_games_log(Game& game) {
  game.files().forget_notices();
  game.games_file_name = kGamesLogFile;
  game.files().open_file(game.games_file_name, FileMode::output, kWriteFileNumber);
  game.files().close_file(kWriteFileNumber);
}

// After every applied move: both sides re-scored, their totals turned into
// shares, and one line appended with the game, move, side, cell and shares.
void log_move_scores(Game& game) {
  game.x_total = 0;
  game.o_total = 0;
  rescore_for_log(game, side_o);
  rescore_for_log(game, side_x);
  compute_shares(game);

  const auto number = [](std::int64_t value) { return Console::number_item(value); };
  std::string line;
  line += " GAMEPLD =" + number(game.games_played + 1) + " : ";
  line += " MOVENUM = " + number(game.move_count) + " : ";
  line += " MOVTYPN = " + game.move_side + " : ";
  line += " MOVMADE = " + game.chosen_move + " : ";
  line += "(O)SCORE =" + number(nearest_int32(game.o_percent)) + " : ";
  line += "(X)SCORE =" + number(nearest_int32(game.x_percent));
  append_games_log_line(game, std::move(line));
}

// Closes the game's block of per-move lines with the separator line.
void end_games_log_entry(Game& game) { append_games_log_line(game, GAME_LOG_END_LINE); }

}  // namespace rowstack
