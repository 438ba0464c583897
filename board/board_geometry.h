#pragma once
// Cell names and indices of the 7 x 6 board.
//
//   row 6 |  5 11 17 23 29 35 41 |
//   row 5 |  4 10 16 22 28 34 40 |
//   row 4 |  3  9 15 21 27 33 39 |
//   row 3 |  2  8 14 20 26 32 38 |
//   row 2 |  1  7 13 19 25 31 37 |
//   row 1 |  0  6 12 18 24 30 36 |
//            A  B  C  D  E  F  G
//
// cell index = 6 x column + (row - 1), column A = 0; every per-cell table
// holds its 42 entries in this order, and a board string's character k + 1
// is the mark of cell k.

#include <optional>
#include <string>
#include <string_view>

namespace rowstack {

inline constexpr int kColumns = 7;
inline constexpr int kRows = 6;
inline constexpr int kCells = kColumns * kRows;

constexpr int cell_index(int column, int row) { return 6 * column + (row - 1); }
constexpr int column_of(int index) { return index / 6; }
constexpr int row_of(int index) { return index % 6 + 1; }

// "A1".."G6" for a cell index 0..41.
inline std::string cell_name(int index) {
  return {static_cast<char>('A' + column_of(index)), static_cast<char>('0' + row_of(index))};
}

// The cell index that an exact, upper-case cell name names; nothing for any
// other text.
inline std::optional<int> cell_index_of(std::string_view name) {
  if (name.size() != 2 || name[0] < 'A' || name[0] > 'G' || name[1] < '1' || name[1] > '6') {
    return std::nullopt;
  }
  return cell_index(name[0] - 'A', name[1] - '0');
}

// The colour swap: "X" and "O" exchanged, every other byte kept.
inline std::string colour_swap(std::string_view board) {
  std::string swapped(board);
  for (char& c : swapped) {
    if (c == 'X') {
      c = 'O';
    } else if (c == 'O') {
      c = 'X';
    }
  }
  return swapped;
}

}  // namespace rowstack
