/*
 * Carries a game from turn to turn. play_turn picks the routine for a mover; the human turn opens
 * with begin_turn, sets chosen_move and move_side, runs the move routine and asks hand_over_turn
 * who is next. The mover's moved flag ties these steps together: it is lowered at the opening, and
 * while it stays down the hand-over gives nothing and the turn tries again.
 */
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

std::string_view human_prompt(Side side) {
  return side == side_x ? " HUMAN(X) MOVE! ENTER (A-G) & (1-6) FOR YOUR MOVE "
                            : " HUMAN(O) MOVE! ENTER (A-G) & (1-6) FOR YOUR MOVE ";
}

// The cell that an entry names in upper or lower case; kNoCell for any
// other entry.
Cell cell_entered(std::string_view entry) {
  // Only the letter is changed: "b3" is looked up as "B3", and the second character is passed on
  // as typed for cell_named to judge.
  if (entry.size() == 2 && entry[0] >= 'a' && entry[0] <= 'g') {
    const char upper[2] = {static_cast<char>(entry[0] - 'a' + 'A'), entry[1]};
    return cell_named(std::string_view(upper, 2));
  }
  return cell_named(entry);
}

}  // namespace

bool begin_turn(Game& game, Mover mover) {
  // Tested before anything is cleared, so a finished game keeps its scores and flags.
  if (game.won[side_x] == 1 || game.won[side_o] == 1 || game.board_full == 1) {
    return true;
  }
  const MoverBinding& binding = mover_binding(mover);
  clear_move_scores(game, binding.side);
  // A flag left at 1 from this mover's previous turn would make hand_over_turn pass the turn on
  // before a move was made.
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

LastMoveText last_move_text(const GameState& s) {
  LastMoveText text;
  // Appends without a size check, so all the parts together must fit the 8 characters of the
  // array.
  const auto add = [&text](std::string_view part) {
    for (char c : part) text.chars[text.size++] = c;
  };
  add(cell_name(s.last_move_cell));
  add(text_of(s.last_move_side));
  // Zero means that there is no move number yet, and the digits are left out.
  if (s.move_number_text != 0) {
    const std::array<char, 2> digits = move_number_digits(s.move_number_text);
    add(std::string_view(digits.data(), digits.size()));
  }
  return text;
}

void print_last_move_text(Game& game) {
  const LastMoveText last = last_move_text(game);
  game.console().print_statement({"  LAST MOVE = (", last.view(), ")"}, false);
}

void print_thinking_line(Game& game, std::string_view head) {
  game.console().print_statement(
      {head, platform::Console::number_item(game.games_played + 1), ") LAST(GM) ", text_of(game.last_result)});
}

TurnResult human_turn(Game& game, Side side) {
  const Mover mover = side == side_x ? Mover::human_x : Mover::human_o;
  if (begin_turn(game, mover)) {
    return std::nullopt;
  }
  const std::string_view prompt = human_prompt(side);
  std::string entry;
  for (;;) {
    print_last_move_text(game);
    game.chosen_move = kNoCell;
    // Set again on every pass, because the redraw after a refused entry leaves the side at none.
    game.move_side = mark_of(side);
    entry.clear();
    game.console().prompt(prompt, entry);
    // The lower-case name of a cell is taken for its upper-case name, and
    // only an empty, playable cell is played.
    game.chosen_move = cell_entered(entry);
    if (game.chosen_move != kNoCell && playable(game, game.chosen_move)) {
      apply_move(game);
    }
    if (const auto next = hand_over_turn(game, mover)) {
      return next;
    }
    // A refused entry: the board is shown again.
    game.chosen_move = kNoCell;
    // Without a side the move routine only redraws and makes no move.
    game.move_side = Mark::none;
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
    // When next_first_mover names neither side, control falls through to the options even though
    // the game type is known.
    if (game.next_first_mover == Mark::x) {
      return type->x;
    }
    if (game.next_first_mover == Mark::o) {
      return type->o;
    }
  }
  return ask_series_options(game);
}

}  // namespace rowstack
