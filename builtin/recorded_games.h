#pragma once
// The recorded games behind the built-in learning table: each the cell names
// of one won game's moves in playing order, won by the mover of its last move.

#include <string>
#include <string_view>
#include <vector>

namespace rowstack {

using RecordedGame = std::vector<std::string>;

// The shipped set, in its fixed order, read once from the data embedded at
// build time.
const std::vector<RecordedGame>& recorded_games();

// One game per line, its cell names separated by blanks; blank lines are
// skipped. Used for the embedded set and by the tools.
std::vector<RecordedGame> parse_recorded_games(std::string_view text);

// Why a move list is not a valid recorded game, or "" when it is: every move
// takes an empty, playable cell, no four stands before the last move, and the
// last move completes a four of its mover (a 42-move game fills the board).
std::string recorded_game_fault(const RecordedGame& game);

// Why a set of games is not valid, "game N FAULT" for its first game that is
// not (counted from 1), or "" when every game is.
std::string recorded_set_fault(const std::vector<RecordedGame>& games);

}  // namespace rowstack
