#include "logs/games_log.h"

#include "learning/learning_lookup.h"
#include "logs/board_evaluation.h"
#include "logs/log_append.h"
#include "logs/log_files.h"
#include "logs/log_shares.h"

#include <string>

namespace rowstack {

using platform::Console;

namespace {

// Scores one side afresh as the log sees a position: no penalties and no
// win/block search, but the built-in table and the learning file always;
// the side's vetoes are cleared.
void rescore_for_log(Game& game, Side side, const BoardEvaluation& evaluation) {
  const MoveScoreTable& weights = evaluation.weights[side];
  const MoveScoreTable& patterns = evaluation.patterns[side];
  const MoveScoreTable& learned = learned_weights(game, side);
  MoveScoreTable& scores = game.move_score[side];
  for (int cell = 0; cell < kCells; ++cell) {
    scores[cell] = static_cast<std::int64_t>(static_cast<std::uint64_t>(weights[cell]) +
                                             static_cast<std::uint64_t>(patterns[cell]) +
                                             static_cast<std::uint64_t>(learned[cell]));
  }
  game.veto_mark[side] = 0;
}

// The longest line: every number of 20 digits.
using LogLine = platform::FixedText<256>;

// Appends one line to the games log: one open, one write, one close.
void append_games_log_line(Game& game, LogLine& line) {
  game.games_file_name = kGamesLogFile;
  line += "\r\n";
  append_to_log(game, kGamesLogFile, line.view());
}

}  // namespace

// Creates or empties the games log, so that it holds the current series only.
// A series starts here: a log or learning file that fails again is told anew.
void reset_games_log(Game& game) {
  game.files().forget_notices();
  game.games_file_name = kGamesLogFile;
  empty_log(game, kGamesLogFile);
}

// After every applied move: both sides re-scored, their totals turned into
// shares, and one line appended with the game, move, side, cell and shares.
void log_move_scores(Game& game) {
  game.total = {};
  const BoardEvaluation& evaluation = evaluate_board(game);
  rescore_for_log(game, side_o, evaluation);
  rescore_for_log(game, side_x, evaluation);
  compute_shares(game);

  // Each number as a print item: its screen form and one blank.
  LogLine line;
  line += " GAMEPLD =";
  line.add_number(game.games_played + 1) += "  :  MOVENUM = ";
  line.add_number(game.move_count) += "  :  MOVTYPN = ";
  line += text_of(game.move_side);
  line += " :  MOVMADE = ";
  line += cell_name(game.chosen_move);
  line += " : (O)SCORE =";
  line.add_number(nearest_int32(game.percent[side_o])) += "  : (X)SCORE =";
  line.add_number(nearest_int32(game.percent[side_x])) += ' ';
  append_games_log_line(game, line);
}

// Closes the game's block of per-move lines with the separator line.
void end_games_log_entry(Game& game) {
  LogLine line;
  line += GAME_LOG_END_LINE;
  append_games_log_line(game, line);
}

}  // namespace rowstack
