#include "board/board_rows.h"

#include <array>

namespace rowstack {

namespace {

// Ten blanks before column A and two before the others, each cell's name and
// "= ", then its mark and its move number: 71 characters.
constexpr int kLabelWidth = 4;
constexpr int kRowWidth = 10 + 2 * (kColumns - 1) + kColumns * (kLabelWidth + 3);
static_assert(kRowWidth == std::tuple_size_v<decltype(BoardRowText::chars)>);
static_assert(kLabelWidth + 3 + 2 == 9);
constexpr int cell_start(int column) { return (column == 0 ? 10 : 10 + column * (kLabelWidth + 3 + 2)); }

// The row with its labels and blank cells, filled in by each move.
constexpr std::array<char, kRowWidth> row_template(int row) {
  std::array<char, kRowWidth> line{};
  line.fill(' ');
  for (int column = 0; column < kColumns; ++column) {
    char* label = line.data() + cell_start(column);
    label[0] = static_cast<char>('A' + column);
    label[1] = static_cast<char>('0' + row);
    label[2] = '=';
  }
  return line;
}

}  // namespace

// A row is built as one text so the screen shows it the same however the
// print items would split; it is shorter than a screen line.
void board_row_line(const GameState& state, int row, BoardRowText& line) {
  static constexpr std::array<std::array<char, kRowWidth>, kRows> kTemplates = [] {
    std::array<std::array<char, kRowWidth>, kRows> rows{};
    for (int row = 1; row <= kRows; ++row) rows[row - 1] = row_template(row);
    return rows;
  }();
  static constexpr std::array<std::array<char, 2>, 43> kNumbers = [] {
    std::array<std::array<char, 2>, 43> numbers{};
    for (int n = 0; n <= 42; ++n) numbers[n] = move_number_digits(static_cast<MoveNumber>(n));
    return numbers;
  }();
  line.chars = kTemplates[row - 1];
  // The row's cells are every sixth bit of each mask from row - 1 on.
  static constexpr char kMarks[4] = {' ', 'X', 'O', 'O'};
  CellMask x = state.board_cells.x >> (row - 1);
  CellMask o = state.board_cells.o >> (row - 1);
  const MoveNumber* numbers = state.cell_move_numbers.data() + (row - 1);
  char* shown = line.chars.data() + cell_start(0) + kLabelWidth;
  for (int column = 0; column < kColumns; ++column, shown += 9, numbers += 6, x >>= 6, o >>= 6) {
    shown[0] = kMarks[(x & 1) | (o & 1) << 1];
    const MoveNumber number = *numbers;
    const std::array<char, 2>& digits = kNumbers[number <= 42 ? number : 0];
    shown[1] = digits[0];
    shown[2] = digits[1];
  }
}

}  // namespace rowstack
