/*
 * Turns the game text embedded at build time into move lists, and checks such lists by replaying
 * them. Parsing only splits words, so a name that is no cell passes it and is caught by the
 * separate fault check. That check plays the moves onto an empty board and tests for a four after
 * each one. The embedded set is parsed on first use and then shared as one constant list.
 */
#include "builtin/recorded_games.h"

#include <array>

#include "board/board_geometry.h"

namespace rowstack {

namespace {

// The recorded games as text, generated at build time from data/.
constexpr std::string_view kRecordedGamesText =
#include "recorded_games.inc"
    ;

bool on_board(int column, int row) { return column >= 0 && column < kColumns && row >= 1 && row <= kRows; }

// Whether the mark on cell `index` completes a line of four of its own
// letter through that cell, in any of the four directions.
bool completes_four(const std::array<char, kCells>& board, int index) {
  static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
  const char mark = board[index];
  const int column = column_of(index);
  const int row = row_of(index);
  for (const auto& d : kDirections) {
    // The cell itself counts once and both ways along the line add to it: with marks on A1, B1 and
    // D1, a mark on C1 gives 1 + 1 + 2 = 4.
    int run = 1;
    for (int sign : {1, -1}) {
      int c = column + sign * d[0];
      int r = row + sign * d[1];
      while (on_board(c, r) && board[cell_index(c, r)] == mark) {
        ++run;
        c += sign * d[0];
        r += sign * d[1];
      }
    }
    if (run >= 4) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<RecordedGame> parse_recorded_games(std::string_view text) {
  std::vector<RecordedGame> games;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    RecordedGame game;
    std::size_t at = 0;
    while (at < line.size()) {
      // The carriage return counts as a blank, so a CR LF line end does not stick to the last
      // name.
      const std::size_t start = line.find_first_not_of(" \t\r", at);
      if (start == std::string_view::npos) {
        break;
      }
      const std::size_t stop = line.find_first_of(" \t\r", start);
      game.emplace_back(line.substr(start, stop - start));
      at = stop == std::string_view::npos ? line.size() : stop;
    }
    if (!game.empty()) {
      games.push_back(std::move(game));
    }
  }
  return games;
}

std::string recorded_game_fault(const RecordedGame& game) {
  const int n = static_cast<int>(game.size());
  // The sides alternate, so a fourth mark of one side comes at move 7 at the earliest.
  if (n < 7 || n > kCells) {
    return "has " + std::to_string(n) + " moves";
  }
  std::array<char, kCells> board;
  board.fill(' ');
  for (int k = 1; k <= n; ++k) {
    const std::string& name = game[k - 1];
    const auto index = cell_index_of(name);
    if (!index) {
      return "move " + std::to_string(k) + " names no cell: \"" + name + "\"";
    }
    if (board[*index] != ' ') {
      return "move " + std::to_string(k) + " takes the filled cell " + name;
    }
    // A column's cells have consecutive indices from row 1 up, so index - 1 is the cell below. The
    // row test comes first because under row 1 that index is another column's top cell, or -1 for
    // cell 0.
    if (row_of(*index) > 1 && board[*index - 1] == ' ') {
      return "move " + std::to_string(k) + " takes the unplayable cell " + name;
    }
    // The winner, the mover of move n, plays "X".
    board[*index] = (k % 2 == n % 2) ? 'X' : 'O';
    // Earlier moves left no four, so a new one must pass through this cell.
    const bool four = completes_four(board, *index);
    if (k < n && four) {
      return "move " + std::to_string(k) + " completes a four before the last move";
    }
    if (k == n && !four) {
      return "the last move completes no four";
    }
  }
  return "";
}

std::string recorded_set_fault(const std::vector<RecordedGame>& games) {
  for (std::size_t i = 0; i < games.size(); ++i) {
    const std::string fault = recorded_game_fault(games[i]);
    if (!fault.empty()) {
      return "game " + std::to_string(i + 1) + " " + fault;
    }
  }
  return "";
}

const std::vector<RecordedGame>& recorded_games() {
  static const std::vector<RecordedGame> games = parse_recorded_games(kRecordedGamesText);
  return games;
}

}  // namespace rowstack
