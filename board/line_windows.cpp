#include "board/line_windows.h"

#include <cstring>

namespace rowstack {

namespace {

void join_line_windows(GameState& state) {
  for (const LiveWindow& window : kLiveWindows) {
    Text& text = state.line_windows[window.number];
    text.clear();
    for (int cell : window.cells) text += state.board_cells[cell];
  }
}

}  // namespace

// Every live window is rebuilt on every call, changed or not, so each reader
// can call this first and then trust the whole table. On a board of one-byte
// marks (every board in play) the four bytes are written in place, the
// text keeping its length from the last build, with the cells read once up
// front; on any other board each window's cell texts are joined.
void build_line_windows(GameState& state) {
  std::array<char, kCells> marks{};
  for (int cell = 0; cell < kCells; ++cell) {
    const Text& text = state.board_cells[cell];
    if (text.size() != 1) {
      join_line_windows(state);
      return;
    }
    marks[cell] = text[0];
  }
  for (const LiveWindow& window : kLiveWindows) {
    Text& text = state.line_windows[window.number];
    if (text.size() != 4) text.resize(4);
    const char bytes[4] = {marks[window.cells[0]], marks[window.cells[1]], marks[window.cells[2]],
                           marks[window.cells[3]]};
    std::memcpy(text.data(), bytes, 4);
  }
}

}  // namespace rowstack
