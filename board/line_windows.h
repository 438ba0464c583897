#pragma once
// The line windows: every line of four cells on the board, numbered as on an
// 8 x 8 board (0-39 vertical, 40-79 horizontal, 80-104 up-left and 105-129
// up-right diagonals); only the 69 that lie inside the 7 x 6 board are live.
// A live window's text is the marks of its four cells from its lowest cell
// (the leftmost for a horizontal line); a dead window's text stays "".

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "board/board_geometry.h"
#include "board/game_state.h"

namespace rowstack {

inline constexpr int kWindowSlots = kLineWindowSlots;  // 130
inline constexpr int kLiveWindowCount = 69;

// A cell of the 8 x 8 numbering board: column 0..7 (A..H), row 1..8.
struct WindowCell {
  int column;
  int row;
};

// The four cells of window `number` (0..129) on the 8 x 8 board, in text
// order. Dead windows reach column H or row 7 or 8.
constexpr std::array<WindowCell, 4> window_cells_8x8(int number) {
  int c = 0, r = 1, dc = 0, dr = 0;
  if (number < 40) {  // vertical: column by column, start rows 1..5
    c = number / 5;
    r = number % 5 + 1;
    dr = 1;
  } else if (number < 80) {  // horizontal: row by row, start columns A..E
    r = (number - 40) / 5 + 1;
    c = (number - 40) % 5;
    dc = 1;
  } else {
    // Nine diagonals per direction of 4, 5, 6, 7, 8, 7, 6, 5, 4 cells, each
    // numbered from the bottom up; diagonal d holds (its size - 3) windows.
    const bool up_left = number < 105;
    int rest = number - (up_left ? 80 : 105);
    int d = 0;
    for (;; ++d) {
      const int windows = (d <= 4 ? d + 4 : 12 - d) - 3;
      if (rest < windows) break;
      rest -= windows;
    }
    // Lowest cells: up-left D1 E1 F1 G1 H1 H2 H3 H4 H5, up-right E1 D1 C1
    // B1 A1 A2 A3 A4 A5.
    const int low_column = d <= 4 ? (up_left ? 3 + d : 4 - d) : (up_left ? 7 : 0);
    const int low_row = d <= 4 ? 1 : d - 3;
    dc = up_left ? -1 : 1;
    dr = 1;
    c = low_column + dc * rest;
    r = low_row + rest;
  }
  return {WindowCell{c, r}, WindowCell{c + dc, r + dr}, WindowCell{c + 2 * dc, r + 2 * dr},
          WindowCell{c + 3 * dc, r + 3 * dr}};
}

// Whether window `number` lies wholly inside the 7 x 6 board.
constexpr bool is_live_window(int number) {
  for (const WindowCell& cell : window_cells_8x8(number)) {
    if (cell.column > kColumns - 1 || cell.row > kRows) return false;
  }
  return true;
}

// The direction of the line of window `number`.
enum class LineDirection { vertical, horizontal, up_left, up_right };
constexpr LineDirection window_direction(int number) {
  return number < 40    ? LineDirection::vertical
         : number < 80  ? LineDirection::horizontal
         : number < 105 ? LineDirection::up_left
                        : LineDirection::up_right;
}

// A live window: its number and its four cell indices in text order.
struct LiveWindow {
  int number;
  std::array<int, 4> cells;
};

// The 69 live windows in ascending number, the order in which they are built.
inline constexpr std::array<LiveWindow, kLiveWindowCount> kLiveWindows = [] {
  std::array<LiveWindow, kLiveWindowCount> live{};
  int n = 0;
  for (int number = 0; number < kWindowSlots; ++number) {
    if (!is_live_window(number)) continue;
    live[n].number = number;
    const auto cells = window_cells_8x8(number);
    for (int k = 0; k < 4; ++k) live[n].cells[k] = cell_index(cells[k].column, cells[k].row);
    ++n;
  }
  return live;
}();

// The live windows of one direction, or of the two diagonal directions: runs
// of kLiveWindows, which holds each direction's windows together.
constexpr std::span<const LiveWindow> live_windows_between(LineDirection first, LineDirection last) {
  int begin = 0;
  while (begin < kLiveWindowCount && window_direction(kLiveWindows[begin].number) < first) ++begin;
  int end = begin;
  while (end < kLiveWindowCount && window_direction(kLiveWindows[end].number) <= last) ++end;
  return std::span<const LiveWindow>(kLiveWindows).subspan(begin, end - begin);
}
inline constexpr std::span<const LiveWindow> kHorizontalWindows =
    live_windows_between(LineDirection::horizontal, LineDirection::horizontal);
inline constexpr std::span<const LiveWindow> kDiagonalWindows =
    live_windows_between(LineDirection::up_left, LineDirection::up_right);
static_assert(kHorizontalWindows.size() == 24 && kDiagonalWindows.size() == 24);

// Refills the 69 live entries of line_windows from board_cells; dead entries
// are never written.
void build_line_windows(GameState& state);

// Four one-byte marks of a window as one number, the first in the lowest byte.
constexpr std::uint32_t pack_four(char a, char b, char c, char d) {
  return std::uint32_t{static_cast<unsigned char>(a)} | std::uint32_t{static_cast<unsigned char>(b)} << 8 |
         std::uint32_t{static_cast<unsigned char>(c)} << 16 |
         std::uint32_t{static_cast<unsigned char>(d)} << 24;
}

// Where the blank stands (0..3) in four packed marks that are three `letter`s
// and one blank; -1 for any other four. Tested whole: the marks differ from
// four `letter`s in one byte alone, and that byte is the blank.
constexpr int lone_blank(std::uint32_t four, char letter) {
  const std::uint32_t differs = four ^ (0x01010101u * static_cast<unsigned char>(letter));
  if (differs == 0) return -1;
  const int blank = std::countr_zero(differs) / 8;
  const std::uint32_t blank_byte = static_cast<unsigned char>(' ' ^ letter);
  return differs == blank_byte << (8 * blank) ? blank : -1;
}

}  // namespace rowstack
