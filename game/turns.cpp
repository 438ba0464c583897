#include "game/turns.h"

#include <array>
#include <string>

#include "board/move_steps.h"
#include "board/new_game.h"
#include "game/computer_turn.h"
#include "game/move_routine.h"
#include "game/random_player.h"
#include "game/series_options.h"

namespace rowstack {

namespace {

std::string_view human_prompt(const Side& side) {
  return side.letter == 'X' ? " HUMAN(X) MOVE! ENTER (A-G) & (1-6) FOR YOUR MOVE "
                            : " HUMAN(O) MOVE! ENTER (A-G) & (1-6) FOR YOUR MOVE ";
}

std::string lower_case_name(int index) {
  std::string name = cell_name(index);
  name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

}  // namespace

bool begin_turn(Game& game, Mover mover) {
  if (game.x_won == 1 || game.o_won == 1 || game.board_full == 1) {
    return true;
  }
  const MoverBinding& binding = mover_binding(mover);
  clear_move_scores(game, *binding.side);
  game.*binding.moved = 0;
  return false;
}

std::optional<Mover> hand_over_turn(const GameState& s, Mover mover) {
  const GameType* type = find_game_type(s.game_type);
  if (type == nullptr || s.*mover_binding(mover).moved != 1) {
    return std::nullopt;
  }
  if (mover == type->x) {
    return type->o;
  }
  if (mover == type->o) {
    return type->x;
  }
  return std::nullopt;
}

void print_last_move_text(Game& game) {
  const std::string last = game.last_move_cell + game.last_move_side + game.move_number_text;
  game.console().print_statement({"  LAST MOVE = (", last, ")"}, false);
}

void print_thinking_line(Game& game, std::string_view head) {
  game.console().print_statement(
      {head, platform::Console::number_item(game.games_played + 1), ") LAST(GM) ", game.last_result});
}

TurnResult human_turn(Game& game, const Side& side) {
  const Mover mover = side.letter == 'X' ? Mover::human_x : Mover::human_o;
  if (begin_turn(game, mover)) {
    return std::nullopt;
  }
  const std::string_view prompt = human_prompt(side);
  for (;;) {
    print_last_move_text(game);
    game.chosen_move = "";
    game.move_side = std::string(side.name);
    game.console().prompt(prompt, game.chosen_move);
    // Row by row: the lower-case name of a cell is taken for its upper-case
    // name, and only an empty, playable cell is played.
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        if (game.chosen_move == lower_case_name(cell_index(column, row))) {
          game.chosen_move = cell_name(cell_index(column, row));
        }
      }
      for (int column = 0; column < kColumns; ++column) {
        const int index = cell_index(column, row);
        if (game.chosen_move == cell_name(index) && playable(game, index)) {
          apply_move(game);
        }
      }
    }
    if (const auto next = hand_over_turn(game, mover)) {
      return next;
    }
    game.chosen_move = " ";
    game.move_side = "";
    apply_move(game);
  }
}

TurnResult play_turn(Game& game, Mover mover) {
  switch (mover) {
    case Mover::human_x:
      return human_turn(game, side_x);
    case Mover::human_o:
      return human_turn(game, side_o);
    case Mover::computer_x:
      return computer_turn(game, side_x);
    case Mover::computer_o:
      return computer_turn(game, side_o);
    case Mover::random_o:
      return random_turn(game);
  }
  return std::nullopt;
}

Mover dispatch_first_turn(Game& game) {
  if (const GameType* type = find_game_type(game.game_type)) {
    apply_move(game);
    if (game.next_first_mover == "X") {
      return type->x;
    }
    if (game.next_first_mover == "O") {
      return type->o;
    }
  }
  return ask_series_options(game);
}

}  // namespace rowstack
