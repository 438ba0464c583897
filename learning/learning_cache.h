#pragma once
// The in-memory index of the learning files that a game keeps between turns:
// made on the first use and held by the Game, whose floor does not know its
// type.

#include "board/game.h"
#include "learning/learning_index.h"

namespace rowstack {

LearningCache& learning_cache_of(Game& game);

}  // namespace rowstack
