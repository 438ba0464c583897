#include "game/random_player.h"

#include "board/move_steps.h"
#include "game/move_routine.h"
#include "game/play_speed.h"

namespace rowstack {

namespace {
constexpr std::string_view kThinkingHead = " RANDOM(O) THINKING!......GMS(";
}

TurnResult random_turn(Game& game) {
  if (begin_turn(game, Mover::random_o)) {
    return std::nullopt;
  }
  print_last_move_text(game);
  game.chosen_move = "";
  game.move_side = "O";
  print_thinking_line(game, kThinkingHead);
  play_speed_delay(game);
  play_speed_delay(game);
  for (;;) {
    game.random_pick = 0;
    game.random_pick = game.random().random_draw(kCells);
    for (int k = 1; k <= kCells; ++k) {
      const int index = k - 1;
      if (game.random_pick == k && playable(game, index)) {
        game.chosen_move = cell_name(index);
      }
    }
    if (game.chosen_move != "") {
      apply_move(game);
    }
    if (const auto next = hand_over_turn(game, Mover::random_o)) {
      return next;
    }
  }
}

}  // namespace rowstack
