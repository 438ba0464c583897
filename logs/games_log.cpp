#include "logs/games_log.h"

#include "learning/learning_lookup.h"
#include "logs/board_evaluation.h"
#include "logs/log_append.h"
#include "logs/log_files.h"
#include "logs/log_shares.h"

#include <string>

namespace rowstack {

using platform::Console;
using platform::FileMode;

namespace {

// Scores one side afresh as the log sees a position: no penalties and no
// win/block search, but the built-in table and the learning file always;
// the side's vetoes are cleared.
void rescore_for_log(Game& game, const Side& side, const BoardEvaluation& evaluation) {
  const MoveScoreTable& weights = evaluation.weights[side.index];
  const MoveScoreTable& patterns = evaluation.patterns[side.index];
  const MoveScoreTable& learned = learned_weights(game, side);
  MoveScoreTable& scores = game.*side.move_score;
  for (int cell = 0; cell < kCells; ++cell) {
    scores[cell] = static_cast<std::int64_t>(static_cast<std::uint64_t>(weights[cell]) +
                                             static_cast<std::uint64_t>(patterns[cell]) +
                                             static_cast<std::uint64_t>(learned[cell]));
  }
  for (Text& veto : game.*side.veto_mark) veto.clear();
}

// Appends the line in line_text to the games log: one open, one write, one
// close.
void append_games_log_line(Game& game) {
  game.games_file_name = kGamesLogFile;
  game.line_text += "\r\n";
  append_to_log(game, kGamesLogFile, game.line_text);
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
  const BoardEvaluation& evaluation = evaluate_board(game);
  rescore_for_log(game, side_o, evaluation);
  rescore_for_log(game, side_x, evaluation);
  compute_shares(game);

  std::string& line = game.line_text;
  line.assign(" GAMEPLD =");
  Console::append_number_item(line, game.games_played + 1);
  line += " :  MOVENUM = ";
  Console::append_number_item(line, game.move_count);
  line += " :  MOVTYPN = ";
  line += game.move_side;
  line += " :  MOVMADE = ";
  line += game.chosen_move;
  line += " : (O)SCORE =";
  Console::append_number_item(line, nearest_int32(game.o_percent));
  line += " : (X)SCORE =";
  Console::append_number_item(line, nearest_int32(game.x_percent));
  append_games_log_line(game);
}

// Closes the game's block of per-move lines with the separator line.
void end_games_log_entry(Game& game) {
  game.line_text.assign(GAME_LOG_END_LINE);
  append_games_log_line(game);
}

}  // namespace rowstack
