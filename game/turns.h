#pragma once
// The turn machinery of one game: the five movers, the opening and closing of
// every turn, the last-move text, the first turn of a game and the human turn.
// A turn returns the mover whose turn follows, or nothing once the game is over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "board/game.h"
#include "game/game_types.h"

namespace rowstack {

// nullopt: the opening test of the turn found the game over.
using TurnResult = std::optional<Mover>;

// The opening of every turn: the game-over test (true when the game is over),
// then the side's scores and vetoes cleared and the mover's flag lowered.
bool begin_turn(Game& game, Mover mover);

// The closing of every turn: the mover of the other side in the game type,
// once this mover's moved flag is raised; nothing when it has to retry.
std::optional<Mover> hand_over_turn(const GameState& state, Mover mover);

// The last move's cell, side and number, as the last-move line shows them:
// nothing of what is not set yet.
struct LastMoveText {
  std::array<char, 8> chars{};
  std::size_t size = 0;
  std::string_view view() const { return std::string_view(chars.data(), size); }
};
LastMoveText last_move_text(const GameState& state);

// "  LAST MOVE = (", the last move's cell, side and number, and ")", on the
// current line without ending it.
void print_last_move_text(Game& game);

// The thinking line of a computer or random turn: its head, the number of
// the game in progress and the result of the game before; ends the line.
void print_thinking_line(Game& game, std::string_view head);

// The turn of a human side: reads cell names until one is empty and playable,
// redrawing the board after every refused entry.
TurnResult human_turn(Game& game, Side side);

// Runs the turn of any mover.
TurnResult play_turn(Game& game, Mover mover);

// The top of every game after the board set-up: the first game of a series
// asks for the options; later ones draw the board and start next_first_mover.
Mover dispatch_first_turn(Game& game);

}  // namespace rowstack
