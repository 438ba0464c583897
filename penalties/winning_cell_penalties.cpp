#include "penalties/winning_cell_penalties.h"

#include <array>
#include <span>

#include "board/line_windows.h"
#include "board/packed_board.h"

namespace rowstack {

namespace {

// For every empty cell of rows 2 to 6 that would complete one of the lines
// for either letter, the cell directly below it (empty or not) takes the
// side's penalty for that letter and the veto. Hits of several lines and of
// both letters add up (in any order: the sums and the veto come out alike).
void mark_under_wins(GameState& s, const Side& side, std::span<const LiveWindow> lines) {
  s.*side.own_win_penalty = PENALTY_OWN_WIN;
  s.*side.opponent_win_penalty = PENALTY_OPPONENT_WIN;
  MoveScoreTable& score = s.*side.move_score;
  CellTable<Text>& veto = s.*side.veto_mark;
  const std::array<char, kCells> marks = board_marks(s);
  const auto penalise_below = [&](const LiveWindow& line, int blank, std::int16_t penalty) {
    if (blank < 0 || row_of(line.cells[blank]) == 1) return;
    const int target = line.cells[blank] - 1;
    score[target] += penalty;
    veto[target] = VETO_MARK;
  };
  for (const LiveWindow& line : lines) {
    const auto [a, b, c, d] = line.cells;
    const std::uint32_t four = pack_four(marks[a], marks[b], marks[c], marks[d]);
    penalise_below(line, lone_blank(four, side.letter), s.*side.own_win_penalty);
    penalise_below(line, lone_blank(four, side.opponent), s.*side.opponent_win_penalty);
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
void mark_under_wins_diagonal(GameState& s, const Side& side) { mark_under_wins(s, side, kDiagonalWindows); }

}  // namespace rowstack
