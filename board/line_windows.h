#pragma once
// The line windows: every line of four cells on the board, numbered as on an
// 8 x 8 board (0-39 vertical, 40-79 horizontal, 80-104 up-left and 105-129
// up-right diagonals); only the 69 that lie inside the 7 x 6 board are live.
// A live window holds the code of the marks of its four cells from its
// lowest cell (the leftmost for a horizontal line); a dead window is never
// built.

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "board/game_state.h"
#include "board/types.h"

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

// The lines of four as masks: for each direction, the step from a line's
// lowest-numbered cell to the next (up a column 1, along a row 6, up-right 7,
// and down-right 5, from the upper end of an up-left line) and the cells
// that a live line starts from.
struct LineDirectionMasks {
  int step;
  CellMask starts;
};
inline constexpr std::array<LineDirectionMasks, 4> kLineMasks = [] {
  std::array<LineDirectionMasks, 4> masks{{{1, 0}, {6, 0}, {7, 0}, {5, 0}}};
  for (const LiveWindow& window : kLiveWindows) {
    const int first = window.cells[0] < window.cells[3] ? window.cells[0] : window.cells[3];
    const int last = window.cells[0] < window.cells[3] ? window.cells[3] : window.cells[0];
    for (LineDirectionMasks& direction : masks) {
      if (direction.step * 3 == last - first) direction.starts |= cell_bit(first);
    }
  }
  return masks;
}();

// The empty cells that would complete a line of four of `own` marks: the
// blank of every line with three of them and one empty cell.
namespace line_windows_detail {
template <int kDirection>
constexpr CellMask completing_along(CellMask own, CellMask empty) {
  constexpr int d = kLineMasks[kDirection].step;
  const CellMask starts = kLineMasks[kDirection].starts;
  const CellMask o0 = own, o1 = own >> d, o2 = own >> 2 * d, o3 = own >> 3 * d;
  const CellMask e0 = empty, e1 = empty >> d, e2 = empty >> 2 * d, e3 = empty >> 3 * d;
  return (starts & e0 & o1 & o2 & o3) | (starts & o0 & e1 & o2 & o3) << d | (starts & o0 & o1 & e2 & o3) << 2 * d |
         (starts & o0 & o1 & o2 & e3) << 3 * d;
}
}  // namespace line_windows_detail
// Whether `own` holds all four cells of a line.
constexpr bool holds_four(CellMask own) {
  for (const LineDirectionMasks& direction : kLineMasks) {
    const int d = direction.step;
    if ((direction.starts & own & own >> d & own >> 2 * d & own >> 3 * d) != 0) return true;
  }
  return false;
}

constexpr CellMask four_completing_cells(CellMask own, CellMask empty) {
  using line_windows_detail::completing_along;
  return completing_along<0>(own, empty) | completing_along<1>(own, empty) | completing_along<2>(own, empty) |
         completing_along<3>(own, empty);
}

// The live windows through each cell, each with the value of the cell's
// digit in the window's code (1, 3, 9 or 27): what a mark placed there adds.
struct WindowPlace {
  std::uint8_t number;
  std::uint8_t digit_value;
};
struct WindowsThrough {
  std::array<WindowPlace, 16> places;
  int count;
};
inline constexpr std::array<WindowsThrough, kCells> kWindowsThrough = [] {
  std::array<WindowsThrough, kCells> through{};
  for (const LiveWindow& window : kLiveWindows) {
    int value = 1;
    for (int cell : window.cells) {
      WindowsThrough& t = through[cell];
      t.places[t.count++] = {static_cast<std::uint8_t>(window.number), static_cast<std::uint8_t>(value)};
      value *= 3;
    }
  }
  return through;
}();

// Builds the 69 live entries of line_windows from board_cells; dead entries
// are never written.
void build_line_windows(GameState& state);

// The windows after a mark was placed in `cell`, a blank before: the windows
// through the cell change, the others stay. Windows not built yet (the top
// of a game) are built whole.
void update_line_windows(GameState& state, int cell);

// Where the blank stands (0..3) in a window of three of the side's marks and
// one blank; -1 for any other window, built or not.
namespace line_windows_detail {
inline constexpr std::array<std::array<std::int8_t, 256>, 2> kLoneBlanks = [] {
  std::array<std::array<std::int8_t, 256>, 2> blanks{};
  for (auto& table : blanks) table.fill(-1);
  for (int code = 0; code < 81; ++code) {
    for (Side side : kBothSides) {
      int own = 0, blank = -1, blanks_seen = 0;
      for (int k = 0; k < 4; ++k) {
        const Mark mark = window_mark(static_cast<WindowCode>(code), k);
        if (mark == mark_of(side)) ++own;
        if (mark == Mark::blank) {
          blank = k;
          ++blanks_seen;
        }
      }
      if (own == 3 && blanks_seen == 1) blanks[static_cast<int>(side)][code] = static_cast<std::int8_t>(blank);
    }
  }
  return blanks;
}();
}  // namespace line_windows_detail
constexpr int lone_blank(WindowCode code, Side side) {
  return line_windows_detail::kLoneBlanks[static_cast<int>(side)][code];
}

}  // namespace rowstack
