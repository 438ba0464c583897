#include "game/line_windows.h"

namespace rowstack {

// Every live window is rebuilt on every call, changed or not, so each reader
// can call this first and then trust the whole table.
void build_line_windows(GameState& state) {
  for (const LiveWindow& window : kLiveWindows) {
    Text& text = state.line_windows[window.number];
    text.clear();
    for (int cell : window.cells) text += state.board_cells[cell];
  }
}

}  // namespace rowstack
