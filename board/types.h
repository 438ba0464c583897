#pragma once
// The model of the game: the small types its state is made of, one per idea
// (side, mark, cell, cell mask, board, move number, line window), each with
// the text that the screen, the logs and the learning files show for it.
//
// Cells are numbered column by column from A1, and a cell mask holds bit k
// for cell k, so a column is six bits, row 1 the lowest:
//
//   row 6 |  5 11 17 23 29 35 41 |
//   row 5 |  4 10 16 22 28 34 40 |
//   row 4 |  3  9 15 21 27 33 39 |
//   row 3 |  2  8 14 20 26 32 38 |
//   row 2 |  1  7 13 19 25 31 37 |
//   row 1 |  0  6 12 18 24 30 36 |
//            A  B  C  D  E  F  G
//
// cell = 6 x column + (row - 1), column A = 0; every per-cell table holds its
// 42 entries in this order, and so does a board's text: its character k + 1
// is the mark of cell k.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rowstack {

inline constexpr int kColumns = 7;
inline constexpr int kRows = 6;
inline constexpr int kCells = kColumns * kRows;

// --- Side -------------------------------------------------------------------

enum class Side : std::uint8_t { x, o };

inline constexpr Side side_x = Side::x;
inline constexpr Side side_o = Side::o;
inline constexpr std::array<Side, 2> kBothSides{side_x, side_o};

constexpr Side opponent(Side side) { return side == side_x ? side_o : side_x; }
constexpr char letter(Side side) { return side == side_x ? 'X' : 'O'; }
// "X" or "O".
constexpr std::string_view name(Side side) { return side == side_x ? "X" : "O"; }

// A pair of values, one per side, indexed by the side.
template <typename T>
struct PerSide {
  std::array<T, 2> values{};
  constexpr T& operator[](Side side) { return values[static_cast<std::size_t>(side)]; }
  constexpr const T& operator[](Side side) const { return values[static_cast<std::size_t>(side)]; }
  bool operator==(const PerSide&) const = default;
};

// --- Mark -------------------------------------------------------------------

// What a cell holds, or which side a move is of: blank, X or O, or nothing
// at all where no move or side has been named yet.
enum class Mark : char { none = '\0', blank = ' ', x = 'X', o = 'O' };

constexpr Mark mark_of(Side side) { return side == side_x ? Mark::x : Mark::o; }
constexpr bool is_side(Mark mark) { return mark == Mark::x || mark == Mark::o; }
// The side of an X or O mark.
constexpr Side side_of(Mark mark) { return mark == Mark::x ? side_x : side_o; }
// "", " ", "X" or "O".
constexpr std::string_view text_of(Mark mark) {
  switch (mark) {
    case Mark::blank:
      return " ";
    case Mark::x:
      return "X";
    case Mark::o:
      return "O";
    case Mark::none:
      break;
  }
  return "";
}

// --- Cell -------------------------------------------------------------------

// A cell index 0..41, or kNoCell where no cell is named.
using Cell = std::int8_t;
inline constexpr Cell kNoCell = -1;

constexpr Cell cell_index(int column, int row) { return static_cast<Cell>(6 * column + (row - 1)); }
constexpr int column_of(int cell) { return cell / 6; }
constexpr int row_of(int cell) { return cell % 6 + 1; }

namespace cell_names_detail {
inline constexpr std::array<std::array<char, 2>, kCells> kNames = [] {
  std::array<std::array<char, 2>, kCells> names{};
  for (int cell = 0; cell < kCells; ++cell) {
    names[cell] = {static_cast<char>('A' + column_of(cell)), static_cast<char>('0' + row_of(cell))};
  }
  return names;
}();
}  // namespace cell_names_detail

// "A1".."G6" for a cell, "" for kNoCell.
constexpr std::string_view cell_name(int cell) {
  if (cell < 0 || cell >= kCells) return "";
  return std::string_view(cell_names_detail::kNames[cell].data(), 2);
}

// The cell that an exact, upper-case cell name names; kNoCell for any other
// text.
constexpr Cell cell_named(std::string_view name) {
  if (name.size() != 2 || name[0] < 'A' || name[0] > 'G' || name[1] < '1' || name[1] > '6') return kNoCell;
  return cell_index(name[0] - 'A', name[1] - '0');
}

// --- Cell mask --------------------------------------------------------------

using CellMask = std::uint64_t;

constexpr CellMask cell_bit(int cell) { return CellMask{1} << cell; }
constexpr bool has_cell(CellMask mask, int cell) { return (mask >> cell & 1) != 0; }
inline constexpr CellMask kAllCells = (CellMask{1} << kCells) - 1;
// Row 1 and row 6 of every column.
inline constexpr CellMask kBottomRow = 0x041041041041ull;
inline constexpr CellMask kTopRow = kBottomRow << (kRows - 1);

// Calls take(cell) for every cell of the mask, lowest first.
template <typename Take>
constexpr void for_each_cell(CellMask mask, Take&& take) {
  while (mask != 0) {
    take(std::countr_zero(mask));
    mask &= mask - 1;
  }
}

// --- Board ------------------------------------------------------------------

// 42 marks as one mask per side; a cell in neither is blank. Also the key of
// the built-in table and of the learning index, compared as two numbers and
// colour-swapped by exchanging them.
struct Board {
  CellMask x = 0;
  CellMask o = 0;

  constexpr CellMask filled() const { return x | o; }
  constexpr CellMask of(Side side) const { return side == side_x ? x : o; }
  constexpr CellMask& of(Side side) { return side == side_x ? x : o; }
  constexpr Mark mark_at(int cell) const {
    return has_cell(x, cell) ? Mark::x : has_cell(o, cell) ? Mark::o : Mark::blank;
  }
  // "X" and "O" exchanged.
  constexpr Board swapped() const { return Board{o, x}; }
  auto operator<=>(const Board&) const = default;
};

// The board as 42 characters of " ", "X" and "O", cell 0 first.
struct BoardText {
  std::array<char, kCells> chars{};
  constexpr std::string_view view() const { return std::string_view(chars.data(), chars.size()); }
};
namespace board_text_detail {
// Eight bits spread over the eight bytes of a word, bit k to byte k (the
// lowest byte first), each byte 0 or 1.
inline constexpr std::array<std::uint64_t, 256> kSpread = [] {
  std::array<std::uint64_t, 256> spread{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int k = 0; k < 8; ++k) spread[bits] |= std::uint64_t((bits >> k) & 1) << (8 * k);
  }
  return spread;
}();
}  // namespace board_text_detail

// Eight cells at a time: a blank in every byte, raised to "X" or "O" where
// the cell's bit is set in the side's mask.
inline BoardText board_text(const Board& board) {
  using board_text_detail::kSpread;
  constexpr std::uint64_t kBlanks = 0x0101010101010101ull * ' ';
  std::array<std::uint64_t, 6> words{};
  for (int word = 0; word < 6; ++word) {
    const int first = 8 * word;
    words[word] = kBlanks + kSpread[board.x >> first & 0xFF] * ('X' - ' ') +
                  kSpread[board.o >> first & 0xFF] * ('O' - ' ');
  }
  BoardText text;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(text.chars.data(), words.data(), kCells);
  } else {
    for (int cell = 0; cell < kCells; ++cell) text.chars[cell] = static_cast<char>(words[cell / 8] >> (8 * (cell % 8)));
  }
  return text;
}

// --- Move number ------------------------------------------------------------

// The number 1..42 of a move, or 0 where none is given yet.
using MoveNumber = std::uint8_t;

// "01".."42" for a move number, two blanks for 0 (a cell not filled yet).
constexpr std::array<char, 2> move_number_digits(MoveNumber number) {
  if (number == 0) return {' ', ' '};
  return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

// --- Line window ------------------------------------------------------------

// The four marks of a line of four cells as one number: blank 0, X 1, O 2
// per cell, the lowest cell the lowest digit (0..80); kNoWindow for a
// window that is not built.
using WindowCode = std::uint8_t;
inline constexpr WindowCode kNoWindow = 0xFF;

constexpr int window_digit(Mark mark) { return mark == Mark::x ? 1 : mark == Mark::o ? 2 : 0; }
// The mark of position 0..3 of a built window.
constexpr Mark window_mark(WindowCode code, int position) {
  int digit = code;
  for (int k = 0; k < position; ++k) digit /= 3;
  digit %= 3;
  return digit == 1 ? Mark::x : digit == 2 ? Mark::o : Mark::blank;
}

// --- Result -----------------------------------------------------------------

// The result of the last game of a series.
enum class GameResult : std::uint8_t { none, x_won, o_won, draw };

constexpr GameResult win_of(Side side) { return side == side_x ? GameResult::x_won : GameResult::o_won; }
// "", "(X)WIN!", "(O)WIN!" or "DRAW!".
constexpr std::string_view text_of(GameResult result) {
  switch (result) {
    case GameResult::x_won:
      return "(X)WIN!";
    case GameResult::o_won:
      return "(O)WIN!";
    case GameResult::draw:
      return "DRAW!";
    case GameResult::none:
      break;
  }
  return "";
}

}  // namespace rowstack
