#include "tactics/win_or_block.h"

#include <string_view>

#include "board/line_windows.h"

namespace rowstack {

namespace {

// Tests every three-and-a-blank pattern of `letter` against every live
// window, blank position outermost, and names the blank's cell of each match
// that is empty and playable. Nothing stops early: the last match stands.
void search_letter(GameState& s, char letter) {
  for (int blank = 0; blank < 4; ++blank) {
    char pattern[4] = {letter, letter, letter, letter};
    pattern[blank] = ' ';
    const std::string_view wanted(pattern, 4);
    for (const LiveWindow& window : kLiveWindows) {
      if (s.line_windows[window.number] != wanted) continue;
      const int cell = window.cells[blank];
      if (s.board_cells[cell] == " " && s.playable_marks[cell] == " ") s.chosen_move = cell_name(cell);
    }
  }
}

}  // namespace

// Looks for a playable cell that completes four of the side's own letter, and
// only when there is none for one that completes four of the opponent's;
// names it in chosen_move and raises the win or the block flag.
void find_win_or_block(GameState& s, const Side& side) {
  build_line_windows(s);
  s.chosen_move = "";
  s.*side.win_found = 0;
  s.*side.block_found = 0;
  search_letter(s, side.letter);
  if (!s.chosen_move.empty()) {
    s.*side.win_found = 1;
    return;
  }
  search_letter(s, side.opponent);
  if (!s.chosen_move.empty()) s.*side.block_found = 1;
}

}  // namespace rowstack
