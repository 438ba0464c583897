#pragma once
// The game's typed state read and set as the texts that the screen and the
// files show, so that a test states a position as "X on D1" and a board as
// its 42 characters.

#include <stdexcept>
#include <string>
#include <string_view>

#include "board/game_state.h"
#include "board/packed_board.h"
#include "board/types.h"

namespace rowstack::testing {

// The cell named `name` ("A1".."G6"); a typo in a test fails loudly.
inline Cell cell(std::string_view name) {
  const Cell c = cell_named(name);
  if (c == kNoCell) throw std::invalid_argument("bad cell name " + std::string(name));
  return c;
}

// The mark of a cell as its text: " ", "X" or "O".
inline std::string mark_text(const Board& board, std::string_view name) {
  return std::string(text_of(board.mark_at(cell(name))));
}

// The mark of a letter: 'X', 'O' or ' ' (a blank); any other byte fails
// loudly.
inline Mark mark_named(char letter) {
  switch (letter) {
    case 'X':
      return Mark::x;
    case 'O':
      return Mark::o;
    case ' ':
      return Mark::blank;
    default:
      throw std::invalid_argument("bad mark '" + std::string(1, letter) + "'");
  }
}

// Puts a mark ('X', 'O' or ' ') into a cell of a board, whatever it held.
inline void put(Board& board, std::string_view name, char mark) {
  const CellMask bit = cell_bit(cell(name));
  board.x &= ~bit;
  board.o &= ~bit;
  if (mark == 'X') board.x |= bit;
  if (mark == 'O') board.o |= bit;
}
// The same for a cell given by its index.
inline void put(Board& board, int c, char mark) { put(board, cell_name(c), mark); }

// A board's 42 characters, and the board of 42 such characters.
inline std::string text(const Board& board) { return std::string(board_text(board).view()); }
inline Board board_of(std::string_view text) {
  const auto board = pack_board(text);
  if (!board) throw std::invalid_argument("not a board: \"" + std::string(text) + "\"");
  return *board;
}

// A line window's four marks, its lowest cell first ("X  O"), and "" for a
// window not built; and the code of four such marks.
inline std::string window_text(WindowCode code) {
  if (code == kNoWindow) return "";
  std::string four;
  for (int k = 0; k < 4; ++k) four += text_of(window_mark(code, k));
  return four;
}
inline WindowCode window_code(std::string_view four) {
  if (four.size() != 4) throw std::invalid_argument("not a window: \"" + std::string(four) + "\"");
  int code = 0;
  for (int k = 3; k >= 0; --k) code = 3 * code + window_digit(mark_named(four[k]));
  return static_cast<WindowCode>(code);
}

// The cells of a mask by name, in cell order: "A2 E2".
inline std::string cell_names(CellMask mask) {
  std::string names;
  for_each_cell(mask, [&](int c) {
    if (!names.empty()) names += ' ';
    names += cell_name(c);
  });
  return names;
}

}  // namespace rowstack::testing
