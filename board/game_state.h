#pragma once
// Every program-wide variable of the game, each of the type of its values
// (board/types.h), with its start value. A default-constructed GameState is
// the state at program start and after a restart: no mark, cell, side or
// move named, every number 0, every text "". Texts are kept where the values
// are open: typed answers and the records read from a learning file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/numbered_table.h"
#include "board/types.h"

namespace rowstack {

using Text = std::string;
template <typename T>
using CellTable = std::array<T, kCells>;
using MoveScoreTable = CellTable<std::int64_t>;

inline constexpr int kLineWindowSlots = 130;
using LineWindows = std::array<WindowCode, kLineWindowSlots>;
// Every window not built.
inline constexpr LineWindows kNoLineWindows = [] {
  LineWindows windows{};
  windows.fill(kNoWindow);
  return windows;
}();

struct GameState {
  // Board: the marks, the open cells (a blank that may take a mark once it is
  // empty: row 1, or the cell below filled) and the number of the move that
  // filled each cell. Only the reset brings marks and numbers into play.
  Board board_cells;
  CellMask playable_marks = 0;
  CellTable<MoveNumber> cell_move_numbers{};

  // Move numbers and last move.
  std::int64_t move_count = 0;
  MoveNumber move_number_text = 0;
  Cell last_move_cell = kNoCell;
  Mark last_move_side = Mark::none;

  // Board copies and board strings.
  Board board_copy;
  Board board_copy_swapped;
  Board board_string;
  Board board_string_swapped;

  // Histories, numbered by move from 1.
  NumberedTable<Board, 1, 43> board_history{};
  NumberedTable<Board, 1, 42> board_history_swapped{};
  NumberedTable<Cell, 1, 42> move_history{};

  // Line windows 0..129; only the 69 inside the board are ever built.
  LineWindows line_windows = kNoLineWindows;

  // Move in progress.
  Cell chosen_move = kNoCell;
  Mark move_side = Mark::none;
  Mark opponent_side = Mark::none;

  // Game-over and moved flags.
  PerSide<std::int16_t> won{};
  std::int16_t board_full = 0;
  std::int16_t human_x_moved = 0;
  std::int16_t human_o_moved = 0;
  std::int16_t computer_x_moved = 0;
  std::int16_t computer_o_moved = 0;
  std::int16_t random_o_moved = 0;

  // Win/block flags.
  PerSide<std::int16_t> win_found{};
  PerSide<std::int16_t> block_found{};

  // Scores and vetoes.
  PerSide<MoveScoreTable> move_score{};
  PerSide<CellMask> veto_mark{};

  // Move choice and random draws.
  PerSide<std::int64_t> select_threshold{};
  std::int16_t random_pick = 0;

  // Series options (kept from game to game): the answers as typed, "" where
  // the question was not asked.
  std::int16_t game_type = 0;
  std::int64_t play_speed = 0;
  Text opening_mode;
  PerSide<Text> use_ai;
  PerSide<Text> use_learning;
  PerSide<Text> save_learning;
  Text first_mover_choice;

  // Series counters, statistics and first mover (kept).
  std::int64_t games_left = 0;
  std::int64_t games_played = 0;
  PerSide<std::int64_t> wins{};
  std::int64_t draws = 0;
  GameResult last_result = GameResult::none;
  Mark next_first_mover = Mark::none;
  Text start_answer;
  Text quit_answer;
  std::int64_t delay_counter = 0;

  // Working variables of the learning files and the logs (cleared per game).
  PerSide<std::string_view> learning_file_name;
  std::string_view games_file_name;
  std::string_view boards_file_name;
  PerSide<Text> record_board;
  PerSide<Text> record_cell;
  PerSide<std::int64_t> record_weight{};
  PerSide<std::int64_t> record_count{};
  std::int64_t run_weight = 0;
  std::int64_t record_count_value = 0;
  std::int64_t learn_total = 0;
  PerSide<float> total{};
  PerSide<float> percent{};
  double score_total = 0;

  // Penalty values of the winning-cell penalties (kept).
  PerSide<std::int16_t> own_win_penalty{};
  PerSide<std::int16_t> opponent_win_penalty{};
};

}  // namespace rowstack
