#pragma once
// A running game: its program-wide variables and the platform it stands on.
// Every routine of the game takes the Game it works on; a test builds a fresh
// one over a scripted platform.

#include "game/game_state.h"
#include "learning/learning_index.h"
#include "platform/platform.h"

namespace rowstack {

struct Game : GameState {
  explicit Game(platform::Platform& platform_) : platform(platform_) {}

  platform::Console& console() { return platform.console; }
  platform::FileTable& files() { return platform.files; }
  platform::Random& random() { return platform.random; }

  platform::Platform& platform;
  // What the game keeps in memory of its learning files (checked against
  // the files on every use; not a program-wide variable).
  LearningCache learning_cache;
};

// The main program: series after series from the title screen until the
// player ends it or closes the window. Returns the exit code.
int run_program(Game& game);

}  // namespace rowstack
