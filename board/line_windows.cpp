#include "board/line_windows.h"

namespace rowstack {

// Every live window is rebuilt on every call, changed or not, so each reader
// can call this first and then trust the whole table. On a board of one-byte
// marks (every board in play) the four bytes are written in place, the
// text keeping its length from the last build; any other cell text is joined.
void build_line_windows(GameState& state) {
  for (const LiveWindow& window : kLiveWindows) {
    const Text& a = state.board_cells[window.cells[0]];
    const Text& b = state.board_cells[window.cells[1]];
    const Text& c = state.board_cells[window.cells[2]];
    const Text& d = state.board_cells[window.cells[3]];
    Text& text = state.line_windows[window.number];
    if (a.size() == 1 && b.size() == 1 && c.size() == 1 && d.size() == 1) {
      if (text.size() != 4) text.resize(4);
      char* out = text.data();
      out[0] = a[0];
      out[1] = b[0];
      out[2] = c[0];
      out[3] = d[0];
    } else {
      text.clear();
      text.append(a).append(b).append(c).append(d);
    }
  }
}

}  // namespace rowstack
