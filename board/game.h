#pragma once
// A running game: its program-wide variables and the platform it stands on.
// Every routine of the game takes the Game it works on; a test builds a fresh
// one over a scripted platform.

#include <memory>

#include "board/board_evaluation.h"
#include "board/game_state.h"
#include "platform/platform.h"

namespace rowstack {

struct Game : GameState {
  explicit Game(platform::Platform& platform_) : platform(platform_) {}

  platform::Console& console() { return platform.console; }
  platform::FileTable& files() { return platform.files; }
  platform::Random& random() { return platform.random; }

  platform::Platform& platform;
  // What the learning files' reader keeps in memory of them between turns
  // (checked against the files on every use; not a program-wide variable).
  // Its type and its making belong to learning/ (see learning_cache_of).
  std::shared_ptr<void> learning_memory;
  // The evaluators' findings on the board of the last move, which the turn
  // on that board uses again (see logs/board_evaluation.h).
  BoardEvaluation evaluation;
};

}  // namespace rowstack
