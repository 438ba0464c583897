#include "tactics/win_or_block.h"

#include <array>

#include "board/line_windows.h"
#include "board/move_steps.h"

namespace rowstack {

namespace {

// Tests every three-and-a-blank pattern of `letter` against every live
// window, blank position outermost, and names the blank's cell of each match
// that is empty and playable. Nothing stops early: the last match stands.
void search_letter(GameState& s, char letter) {
  // The matching windows by blank position, each list in window order.
  std::array<std::array<int, kLiveWindowCount>, 4> matches;
  std::array<int, 4> match_count{};
  for (int place = 0; place < kLiveWindowCount; ++place) {
    const Text& text = s.line_windows[kLiveWindows[place].number];
    if (text.size() != 4) continue;
    const int blank = lone_blank(pack_four(text[0], text[1], text[2], text[3]), letter);
    if (blank >= 0) matches[blank][match_count[blank]++] = place;
  }
  for (int blank = 0; blank < 4; ++blank) {
    for (int k = 0; k < match_count[blank]; ++k) {
      const int cell = kLiveWindows[matches[blank][k]].cells[blank];
      if (playable(s, cell)) s.chosen_move = cell_name(cell);
    }
  }
}

}  // namespace

// Looks for a playable cell that completes four of the side's own letter, and
// only when there is none for one that completes four of the opponent's;
// names it in chosen_move and raises the win or the block flag.
// The line windows are those of the board as the move routine left them.
void find_win_or_block(GameState& s, const Side& side) {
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
