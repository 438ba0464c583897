#include "tactics/win_or_block.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "board/line_windows.h"

namespace rowstack {

namespace {

// Tests every three-and-a-blank pattern of `letter` against every live
// window, blank position outermost, and names the blank's cell of each match
// that is empty and playable. Nothing stops early: the last match stands.
// Each window's four bytes are compared at once with the four patterns.
void search_letter(GameState& s, char letter) {
  std::array<std::uint32_t, 4> patterns{};
  for (int blank = 0; blank < 4; ++blank) {
    char pattern[4] = {letter, letter, letter, letter};
    pattern[blank] = ' ';
    std::memcpy(&patterns[blank], pattern, 4);
  }
  std::array<int, kLiveWindowCount> blank_of{};
  bool any = false;
  for (int place = 0; place < kLiveWindowCount; ++place) {
    const Text& text = s.line_windows[kLiveWindows[place].number];
    blank_of[place] = -1;
    if (text.size() != 4) continue;
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, text.data(), 4);
    for (int blank = 0; blank < 4; ++blank) {
      if (bytes == patterns[blank]) {
        blank_of[place] = blank;
        any = true;
      }
    }
  }
  if (!any) return;
  for (int blank = 0; blank < 4; ++blank) {
    for (int place = 0; place < kLiveWindowCount; ++place) {
      if (blank_of[place] != blank) continue;
      const int cell = kLiveWindows[place].cells[blank];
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
