#include "penalties/winning_cell_penalties.h"

#include <array>
#include <span>

#include "board/line_windows.h"

namespace rowstack {

namespace {

// The board as one character per cell; a cell whose text is not a single
// character becomes '\0', which equals no mark, so every test stays exact.
std::array<char, kCells> board_marks(const GameState& s) {
  std::array<char, kCells> marks{};
  for (int cell = 0; cell < kCells; ++cell) {
    const Text& text = s.board_cells[cell];
    marks[cell] = text.size() == 1 ? text[0] : '\0';
  }
  return marks;
}

// True when the line's three cells other than position e all hold `letter`.
bool partners_hold(const std::array<char, kCells>& marks, const LiveWindow& line, int e, char letter) {
  for (int i = 0; i < 4; ++i) {
    if (i != e && marks[line.cells[i]] != letter) return false;
  }
  return true;
}

// For every empty cell of rows 2 to 6 that would complete one of the lines
// for either letter, the cell directly below it (empty or not) takes the
// side's penalty for that letter and the veto. Hits of several lines and of
// both letters add up.
void mark_under_wins(GameState& s, const Side& side, std::span<const LiveWindow> lines) {
  s.*side.own_win_penalty = PENALTY_OWN_WIN;
  s.*side.opponent_win_penalty = PENALTY_OPPONENT_WIN;
  MoveScoreTable& score = s.*side.move_score;
  CellTable<Text>& veto = s.*side.veto_mark;
  const std::array<char, kCells> marks = board_marks(s);
  for (const LiveWindow& line : lines) {
    for (int e = 0; e < 4; ++e) {
      const int cell = line.cells[e];
      if (row_of(cell) == 1 || marks[cell] != ' ') continue;
      const int target = cell - 1;
      if (partners_hold(marks, line, e, side.letter)) {
        score[target] += s.*side.own_win_penalty;
        veto[target] = VETO_MARK;
      }
      if (partners_hold(marks, line, e, side.opponent)) {
        score[target] += s.*side.opponent_win_penalty;
        veto[target] = VETO_MARK;
      }
    }
  }
}

}  // namespace

// Keeps the side from filling the cell that would let a horizontal four be
// completed above it.
void mark_under_wins_horizontal(GameState& s, const Side& side) {
  mark_under_wins(s, side, kHorizontalWindows);
}

// The same for the lines of the two diagonal directions; vertical lines carry
// no penalty.
void mark_under_wins_diagonal(GameState& s, const Side& side) {
  mark_under_wins(s, side, kDiagonalWindows);
}

}  // namespace rowstack
