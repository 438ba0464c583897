#include "game/move_routine.h"

#include <array>

#include "game/board_display.h"
#include "game/line_windows.h"
#include "game/side.h"
#include "logs/games_log.h"

namespace rowstack {

namespace {

const Text kBlank = " ";
const Text kNoNumber = "  ";

bool placed_in(const Text& mark) { return mark != kBlank; }

// "01".."42" for a move count in that range; nothing otherwise.
void number_the_move(GameState& s) {
  if (s.move_count >= 1 && s.move_count <= 42) {
    const auto n = static_cast<int>(s.move_count);
    s.move_number_text = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  }
  if (const auto cell = cell_index_of(s.chosen_move); cell && s.cell_move_numbers[*cell] == kNoNumber) {
    s.cell_move_numbers[*cell] = s.move_number_text;
  }
}

// The board strings are built from copies that take the mover's letter (and
// its swap) the first time a cell is found filled; histories get one entry per
// move, and a count outside 1..42 falls back to the entries of move 1.
void record_position(GameState& s) {
  if (s.move_count == 1) {
    if (s.move_side == "O") s.next_first_mover = "X";
    if (s.move_side == "X") s.next_first_mover = "O";
  }
  for (int i = 0; i < kCells; ++i) {
    if (placed_in(s.board_cells[i]) && s.board_copy[i] == kBlank) s.board_copy[i] = s.move_side;
  }
  if (s.move_side == "O") s.opponent_side = "X";
  if (s.move_side == "X") s.opponent_side = "O";
  for (int i = 0; i < kCells; ++i) {
    if (placed_in(s.board_cells[i]) && s.board_copy_swapped[i] == kBlank) {
      s.board_copy_swapped[i] = s.opponent_side;
    }
  }
  s.board_string.clear();
  s.board_string_swapped.clear();
  for (int i = 0; i < kCells; ++i) {
    s.board_string += s.board_copy[i];
    s.board_string_swapped += s.board_copy_swapped[i];
  }
  const int k = s.move_count >= 1 && s.move_count <= 42 ? static_cast<int>(s.move_count) : 1;
  s.board_history[k + 1] = s.board_string;
  s.board_history_swapped[k] = s.board_string_swapped;
  s.move_history[k] = s.chosen_move;
}

// Which mover's flag a move raises, by game type and side.
struct MovedFlag {
  std::int16_t game_type;
  char side;
  std::int16_t GameState::*flag;
};
constexpr std::array<MovedFlag, 8> kMovedFlags{{
    {1, 'X', &GameState::computer_x_moved},
    {1, 'O', &GameState::human_o_moved},
    {2, 'X', &GameState::computer_x_moved},
    {2, 'O', &GameState::computer_o_moved},
    {3, 'X', &GameState::computer_x_moved},
    {3, 'O', &GameState::random_o_moved},
    {4, 'X', &GameState::human_x_moved},
    {4, 'O', &GameState::human_o_moved},
}};

void raise_moved_flag(GameState& s) {
  for (const MovedFlag& entry : kMovedFlags) {
    if (s.game_type == entry.game_type && s.move_side.size() == 1 && s.move_side[0] == entry.side) {
      s.*entry.flag = 1;
    }
  }
}

}  // namespace

bool place_mark(GameState& state, const Text& cell, const Text& side) {
  const auto index = cell_index_of(cell);
  if (!index || state.board_cells[*index] != kBlank) return false;
  state.board_cells[*index] = side;
  return true;
}

// The windows are tested direction by direction, each against "OOOO" before
// "XXXX"; dead windows are "" and never match.
void test_four_in_a_row(GameState& state) {
  static constexpr std::array<std::pair<int, int>, 4> kDirections{{{0, 39}, {40, 79}, {80, 104}, {105, 129}}};
  for (const auto& [first, last] : kDirections) {
    for (int j = first; j <= last; ++j) {
      if (state.line_windows[j] == "OOOO") state.o_won = 1;
    }
    for (int j = first; j <= last; ++j) {
      if (state.line_windows[j] == "XXXX") state.x_won = 1;
    }
  }
}

void open_cells_above(GameState& state) {
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 1; row < kRows; ++row) {
      if (placed_in(state.board_cells[cell_index(column, row)])) {
        state.playable_marks[cell_index(column, row + 1)] = kBlank;
      }
    }
  }
}

void apply_move(Game& game) { apply_move_with_log(game, log_move_scores); }

// Every step runs whether or not a mark was placed, so a name that fills no
// cell is still counted, logged and handed on as a move.
void apply_move_with_log(Game& game, MoveLogger log) {
  const bool moving = !game.move_side.empty();
  if (moving) {
    place_mark(game, game.chosen_move, game.move_side);
    ++game.move_count;
    number_the_move(game);
    game.last_move_cell = game.chosen_move;
    game.last_move_side = game.move_side;
  }
  print_board_display(game);
  if (!moving) return;

  record_position(game);
  build_line_windows(game);
  test_four_in_a_row(game);
  open_cells_above(game);
  log(game);
  if (game.move_count > 41) game.board_full = 1;
  raise_moved_flag(game);
}

}  // namespace rowstack
