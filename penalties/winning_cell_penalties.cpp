#include "penalties/winning_cell_penalties.h"

#include <span>

#include "board/line_windows.h"

namespace rowstack {

namespace {

// For every empty cell of rows 2 to 6 that would complete one of the lines
// for either side, the cell directly below it (empty or not) takes the
// side's penalty for that side's four and the veto. Hits of several lines
// and of both sides add up (in any order: the sums and the veto come out
// alike). The lines are read from the windows that the move routine keeps.
void mark_under_wins(GameState& s, Side side, std::span<const LiveWindow> lines) {
  s.own_win_penalty[side] = PENALTY_OWN_WIN;
  s.opponent_win_penalty[side] = PENALTY_OPPONENT_WIN;
  MoveScoreTable& score = s.move_score[side];
  CellMask& veto = s.veto_mark[side];
  const auto penalise_below = [&](const LiveWindow& line, int blank, std::int16_t penalty) {
    if (blank < 0 || row_of(line.cells[blank]) == 1) return;
    const int target = line.cells[blank] - 1;
    score[target] += penalty;
    veto |= cell_bit(target);
  };
  for (const LiveWindow& line : lines) {
    const WindowCode code = s.line_windows[line.number];
    penalise_below(line, lone_blank(code, side), s.own_win_penalty[side]);
    penalise_below(line, lone_blank(code, opponent(side)), s.opponent_win_penalty[side]);
  }
}

}  // namespace

// Keeps the side from filling the cell that would let a horizontal four be
// completed above it.
void mark_under_wins_horizontal(GameState& s, Side side) { mark_under_wins(s, side, kHorizontalWindows); }

// The same for the lines of the two diagonal directions; vertical lines carry
// no penalty.
void mark_under_wins_diagonal(GameState& s, Side side) { mark_under_wins(s, side, kDiagonalWindows); }

}  // namespace rowstack
