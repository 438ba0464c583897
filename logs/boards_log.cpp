#include "logs/boards_log.h"

#include "logs/log_append.h"
#include "logs/log_files.h"

namespace rowstack {

using platform::Console;

namespace {

// The six rows of the final board, row 6 first: each an empty line end, then
// every cell's label ("     A6= " for column A, "  B6= " for the others), its
// mark and its move number, then the line end: 70 bytes a row.
constexpr int kRowBytes = 2 + 9 + 3 + (kColumns - 1) * (6 + 3) + 2;
constexpr int kBoardRowsSize = kRows * kRowBytes;
using BoardRows = std::array<char, kBoardRowsSize>;

// Where the mark of a cell stands in the rows.
constexpr int shown_at(int cell) {
  const int column = column_of(cell);
  return (kRows - row_of(cell)) * kRowBytes + 2 + (column == 0 ? 9 : 9 + 3 + (column - 1) * 9 + 6);
}

constexpr BoardRows board_rows_template() {
  BoardRows rows{};
  rows.fill(' ');
  for (int row = kRows; row >= 1; --row) {
    char* line = rows.data() + (kRows - row) * kRowBytes;
    line[0] = '\r';
    line[1] = '\n';
    line[kRowBytes - 2] = '\r';
    line[kRowBytes - 1] = '\n';
  }
  for (int cell = 0; cell < kCells; ++cell) {
    char* label = rows.data() + shown_at(cell) - 4;
    label[0] = static_cast<char>('A' + column_of(cell));
    label[1] = static_cast<char>('0' + row_of(cell));
    label[2] = '=';
  }
  return rows;
}

}  // namespace

// Creates or empties the board log at the start of a series.
void reset_boards_log(Game& game) {
  game.boards_file_name = kBoardsLogFile;
  empty_log(game, kBoardsLogFile);
}

// Appends the header and the final board of the game just ended, row 6 first,
// every cell as its label, its mark and the number of the move that filled it.
void log_final_board(Game& game) {
  game.boards_file_name = kBoardsLogFile;
  // The rows as a template with their labels, filled in cell by cell.
  static constexpr BoardRows kTemplate = board_rows_template();
  BoardRows rows = kTemplate;
  for (int cell = 0; cell < kCells; ++cell) {
    char* shown = rows.data() + shown_at(cell);
    shown[0] = static_cast<char>(game.board_cells.mark_at(cell));
    const std::array<char, 2> number = move_number_digits(game.cell_move_numbers[cell]);
    shown[1] = number[0];
    shown[2] = number[1];
  }
  // The header of at most 34 bytes, then the rows.
  platform::FixedText<34 + kBoardRowsSize> entry;
  entry += " GAMEPLD =";
  entry.add_number(game.games_played) += " \r\n";
  entry += std::string_view(rows.data(), rows.size());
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
