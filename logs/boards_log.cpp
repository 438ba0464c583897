#include "logs/boards_log.h"

#include <cstddef>
#include <tuple>

#include "board/board_rows.h"
#include "logs/log_append.h"
#include "logs/log_files.h"

namespace rowstack {

using platform::Console;

// Each row as the screen shows it, less the first five of its ten blanks,
// between line ends: 70 bytes a row.
constexpr std::size_t kLeftOut = 5;
constexpr std::size_t kRowBytes = 2 + std::tuple_size_v<decltype(BoardRowText::chars)> - kLeftOut + 2;

// Creates or empties the board log at the start of a series.
void reset_boards_log(Game& game) {
  game.boards_file_name = kBoardsLogFile;
  empty_log(game, kBoardsLogFile);
}

// Appends the header and the final board of the game just ended, row 6 first,
// every cell as its label, its mark and the number of the move that filled it.
void log_final_board(Game& game) {
  game.boards_file_name = kBoardsLogFile;
  // The header of at most 34 bytes, then the rows, row 6 first.
  platform::FixedText<34 + kRows * kRowBytes> entry;
  entry += " GAMEPLD =";
  entry.add_number(game.games_played) += " \r\n";
  BoardRowText row;
  for (int number = kRows; number >= 1; --number) {
    board_row_line(game, number, row);
    entry += "\r\n";
    entry += row.view().substr(kLeftOut);
    entry += "\r\n";
  }
  append_to_log(game, kBoardsLogFile, entry.view());
}

// Closes the game's board entry with the separator line.
void end_boards_log_entry(Game& game) {
  game.boards_file_name = kBoardsLogFile;
  platform::FixedText<80> line;
  line += BOARD_LOG_END_LINE;
  line += "\r\n";
  append_to_log(game, kBoardsLogFile, line.view());
}

}  // namespace rowstack
