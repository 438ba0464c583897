#include "tactics/win_or_block.h"

#include <array>

#include "board/line_windows.h"
#include "board/move_steps.h"

namespace rowstack {

namespace {

// Tests every three-and-a-blank pattern of `side` against every live window,
// blank position outermost, and names the blank's cell of each match that
// is empty and playable. Nothing stops early: the last match stands. Where
// no playable cell completes a four, no window can match and none is read.
void search_side(GameState& s, Side side) {
  const CellMask empty = ~s.board_cells.filled() & kAllCells;
  if ((four_completing_cells(s.board_cells.of(side), empty) & playable_cells(s)) == 0) return;
  // The matching windows by blank position, each list in window order.
  std::array<std::array<std::uint8_t, kLiveWindowCount>, 4> matches;
  std::array<int, 4> match_count{};
  for (int place = 0; place < kLiveWindowCount; ++place) {
    const int blank = lone_blank(s.line_windows[kLiveWindows[place].number], side);
    if (blank >= 0) matches[blank][match_count[blank]++] = static_cast<std::uint8_t>(place);
  }
  const CellMask open = playable_cells(s);
  for (int blank = 0; blank < 4; ++blank) {
    for (int k = 0; k < match_count[blank]; ++k) {
      const int cell = kLiveWindows[matches[blank][k]].cells[blank];
      if (has_cell(open, cell)) s.chosen_move = static_cast<Cell>(cell);
    }
  }
}

}  // namespace

// Looks for a playable cell that completes four of the side's own marks, and
// only when there is none for one that completes four of the opponent's;
// names it in chosen_move and raises the win or the block flag. The line
// windows are those of the board as the move routine left them.
void find_win_or_block(GameState& s, Side side) {
  s.chosen_move = kNoCell;
  s.win_found[side] = 0;
  s.block_found[side] = 0;
  search_side(s, side);
  if (s.chosen_move != kNoCell) {
    s.win_found[side] = 1;
    return;
  }
  search_side(s, opponent(side));
  if (s.chosen_move != kNoCell) s.block_found[side] = 1;
}

}  // namespace rowstack
