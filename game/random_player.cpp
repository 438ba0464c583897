/*
 * Draws cell numbers until one is playable, hands that cell to the move routine and returns the
 * mover that follows, or nothing when the turn opens on a finished game.
 */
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
  game.chosen_move = kNoCell;
  game.move_side = Mark::o;
  print_thinking_line(game, kThinkingHead);
  play_speed_delay(game);
  play_speed_delay(game);
  for (;;) {
    game.random_pick = 0;
    game.random_pick = game.random().random_draw(kCells);
    const int cell = game.random_pick - 1;
    if (cell >= 0 && cell < kCells && playable(game, cell)) {
      game.chosen_move = static_cast<Cell>(cell);
    }
    if (game.chosen_move != kNoCell) {
      apply_move(game);
    }
    // While the mover's moved flag is down this gives nothing, so an unplayable draw simply leads
    // to another draw.
    if (const auto next = hand_over_turn(game, Mover::random_o)) {
      return next;
    }
  }
}

}  // namespace rowstack
