/*
 * Keeps each live window's code, a base-3 number with the first cell as its lowest digit, in step
 * with board_cells.
 */
#include "board/line_windows.h"

namespace rowstack {

// Every live window is built, changed or not.
void build_line_windows(GameState& state) {
  for (const LiveWindow& window : kLiveWindows) {
    int code = 0;
    int value = 1;
    for (int cell : window.cells) {
      code += value * window_digit(state.board_cells.mark_at(cell));
      value *= 3;
    }
    state.line_windows[window.number] = static_cast<WindowCode>(code);
  }
}

void update_line_windows(GameState& state, int cell) {
  // A build fills all live windows together, so the first one answers for the rest.
  if (state.line_windows[kLiveWindows[0].number] == kNoWindow) {
    build_line_windows(state);
    return;
  }
  // The mark must already be in board_cells; a second call for the same cell would add its digit
  // twice.
  const int digit = window_digit(state.board_cells.mark_at(cell));
  const WindowsThrough& through = kWindowsThrough[cell];
  for (int k = 0; k < through.count; ++k) {
    const WindowPlace place = through.places[k];
    state.line_windows[place.number] = static_cast<WindowCode>(state.line_windows[place.number] + digit * place.digit_value);
  }
}

}  // namespace rowstack
