/*
 * Makes a game's cache once; the cast relies on learning_memory holding no other type.
 */
#include "learning/learning_cache.h"

namespace rowstack {

LearningCache& learning_cache_of(Game& game) {
  if (!game.learning_memory) game.learning_memory = std::make_shared<LearningCache>();
  return *static_cast<LearningCache*>(game.learning_memory.get());
}

}  // namespace rowstack
