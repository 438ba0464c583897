#pragma once
// One row of the board as text: for each column a label such as "  B6= "
// (ten leading blanks for column A), then the cell's mark and move number.
// The screen shows it as it is; the board log without its first five blanks.

#include <array>
#include <string_view>

#include "board/game_state.h"

namespace rowstack {

struct BoardRowText {
  std::array<char, 71> chars{};
  std::string_view view() const { return std::string_view(chars.data(), chars.size()); }
};

// The line of one row (1..6) of the state's board.
void board_row_line(const GameState& state, int row, BoardRowText& line);

}  // namespace rowstack
